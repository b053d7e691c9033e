/*
 * Builds a fixed board once and afterwards changes just its code text and what is visible. The
 * buttons run the callbacks given by the caller; the board itself neither copies a link nor starts
 * a game. show reads the invite object of the snapshot's state, and awaiting_host decides from its
 * code and started flag whether the board appears. START and the waiting caption share one place,
 * and show makes one of them visible and hides the other.
 */
#include "client/game/invite_board.hpp"

#include <memory>
#include <utility>

#include "client/game/table_controls.hpp"
#include "client/game/table_snapshot.hpp"
#include "client/ui/screen.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

constexpr float BOARD_W = 300.0f;
constexpr float BOARD_H = 168.0f;
constexpr float PAD = 12.0f;
constexpr float INNER_W = BOARD_W - 2.0f * PAD;
constexpr float BUTTON_H = 32.0f;
// Two buttons and the gap of 8 fill the inner width: (276 - 8) / 2 = 134 each.
constexpr float BUTTON_W = (INNER_W - 8.0f) / 2.0f;

// The label spans the inner width from PAD on, so centring the text within it centres it on the
// board.
gui::Label* centred(Screen& screen, gui::Control& holder, const std::string& text, float y, float h,
                    int size, gui::Color color, bool small) {
  gui::Label* label = screen.add_label(text, {PAD, y}, size, color, small, &holder);
  label->set_size({INNER_W, h});
  label->set_horizontal_alignment(gui::HAlign::CENTER);
  return label;
}

}  // namespace

InviteBoard::InviteBoard(Screen& screen, const TableGeometry& geometry, std::function<void()> copy,
                         std::function<void()> start) {
  // Twice the felt's left edge plus its width, halved, is the felt's middle; taking BOARD_W off
  // before halving moves the board left by half its own width.
  set_rect({(static_cast<float>(TableGeometry::FELT_X) * 2.0f +
             static_cast<float>(TableGeometry::FELT_W) - BOARD_W) /
                2.0f,
            static_cast<float>(geometry.felt_mid()) - BOARD_H / 2.0f, BOARD_W, BOARD_H});
  flat_box(*this, {0.0f, 0.0f, BOARD_W, BOARD_H}, UiTheme::PANEL, UiTheme::INK, 2, 3);
  centred(screen, *this, "TABLE FOR FRIENDS", PAD, 10.0f, 8, UiTheme::GOLD, true);
  // The blocky small font at three times its size, characters spaced apart: no character of the
  // alphabet looks like another there (the body font's Q reads as an O).
  _code_label = centred(screen, *this, "", 34.0f, 26.0f, 24, UiTheme::TEXT, true);
  centred(screen, *this, "Friends enter it on ROOMS > FRIENDS,", 78.0f, 10.0f, 8, UiTheme::MUTED,
          true);
  centred(screen, *this, "or open the link you copy.", 92.0f, 10.0f, 8, UiTheme::MUTED, true);

  auto copy_button = screen.small_button("COPY LINK");
  copy_button->set_rect({PAD, BOARD_H - PAD - BUTTON_H, BUTTON_W, BUTTON_H});
  // The callback is moved into the connection, so `copy` must not be used after this.
  copy_button->pressed.connect(copy_button->life(), std::move(copy));
  add_child(std::move(copy_button));

  auto start_button = screen.small_button("START", UiTheme::ACCENT);
  start_button->set_rect({PAD + BUTTON_W + 8.0f, BOARD_H - PAD - BUTTON_H, BUTTON_W, BUTTON_H});
  start_button->pressed.connect(start_button->life(), std::move(start));
  _start = add_child(std::move(start_button));

  // Lies over START's place. A caption 10 high set 11 down is centred in the button's height: 11 +
  // 10 + 11 = 32.
  _waiting = screen.add_label("WAITING FOR HOST",
                              {PAD + BUTTON_W + 8.0f, BOARD_H - PAD - BUTTON_H + 11.0f}, 8,
                              UiTheme::TEXT, true, this);
  _waiting->set_size({BUTTON_W, 10.0f});
  _waiting->set_horizontal_alignment(gui::HAlign::CENTER);
  // Stays hidden until show finds a table that waits for its host.
  set_visible(false);
}

// "AB7" becomes "A B 7", and an empty code stays empty. It works byte by byte, so a code must hold
// single-byte characters.
std::string InviteBoard::spaced(const std::string& code) {
  std::string out;
  for (char c : code) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(c);
  }
  return out;
}

bool InviteBoard::awaiting_host(const TableSnapshot& snapshot) {
  const boost::json::object& invite = json::get_object(snapshot.state(), "invite");
  return !json::get_text(invite, "code").empty() && !json::get_flag(invite, "started");
}

void InviteBoard::show(const TableSnapshot& snapshot) {
  const boost::json::object& invite = json::get_object(snapshot.state(), "invite");
  // Stored before the early return, so code() still answers once the host has started and the
  // board is hidden.
  _code = json::get_text(invite, "code");
  const bool waiting = awaiting_host(snapshot);
  set_visible(waiting);
  if (!waiting) return;
  _code_label->set_text(spaced(_code));
  // A missing host reads as -1, so the test for a seat of 0 or more keeps a watcher from matching
  // it.
  const bool host = snapshot.me() >= 0 && json::get_int(invite, "host", -1) == snapshot.me();
  _start->set_visible(host);
  _waiting->set_visible(!host);
}

}  // namespace drovik
