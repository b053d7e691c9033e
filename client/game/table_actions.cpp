// What the player does at the table: hand taps with the bomb and shake questions, the flip,
// sending a move, auto-play, emotes with their bubbles, and the captured-cards popup.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/game/floating_text.hpp"
#include "client/game/hand_row.hpp"
#include "client/game/opponent_panels.hpp"
#include "client/game/prompt_layer.hpp"
#include "client/game/table_screen.hpp"
#include "client/game/table_text.hpp"
#include "client/services/cards.hpp"
#include "client/services/layout.hpp"
#include "client/services/net.hpp"
#include "client/services/sfx.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/core/clock.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;

constexpr double SENT_TIMEOUT = 4.0;
constexpr float OWN_BUBBLE_X = 20.0f;
constexpr float OWN_BUBBLE_GAP = 2.0f;
// The legal plays of one hand card and the legal bombs of its month.
struct HandChoices {
  const object* play = nullptr;
  bool bomb = false;
};

HandChoices choices_for(const array& legal, int card, int month) {
  HandChoices out;
  for (const auto& entry : legal) {
    const object& action = json::to_object(entry);
    const std::string t = json::get_text(action, "t");
    if (t == "bomb" && json::get_int(action, "month", -1) == month) out.bomb = true;
    if (t == "play" && !out.play && json::get_int(action, "card", -2) == card) out.play = &action;
  }
  return out;
}

bool flip_is_legal(const array& legal) {
  for (const auto& entry : legal) {
    if (json::get_text(json::to_object(entry), "t") == "flip") return true;
  }
  return false;
}

// The theme's buttons grow to their caption plus padding, which for the body font is taller
// than a 30-high emote row; these keep only the border and drop edge around the caption.
void fit_rows(gui::Button& button) {
  for (const char* look : {"normal", "hover", "pressed", "disabled"}) {
    gui::StyleBox box = button.get_style(look);
    box.margin_top = 0.0f;
    box.margin_bottom = 0.0f;
    button.add_style_override(look, box);
  }
}

// The bomb question first when a bomb is legal, then the shake question when the play allows
// one. Runs bound to the screen; the answer goes out only if the turn is still the player's.
// Each question closes unanswered once `still_asked` says its turn has passed.
anim::Task<> ask_hand_play(TableScreen& screen, int card, int month, bool bomb_legal, object play,
                           std::function<bool()> still_asked) {
  const std::string month_name = cards().month_name(month);
  const bool play_legal = !play.empty();
  // The options are built outside the awaited calls: braced lists inside co_await trip GCC.
  if (bomb_legal) {
    std::vector<ConfirmOption> options{
        {"BOMB!", UiTheme::BAD}, {"Play one card", UiTheme::PANEL_HI}, {"Cancel", UiTheme::PANEL}};
    auto question = screen.confirm("You hold 3 " + month_name +
                                       " cards and the 4th is on the floor.\n"
                                       "BOMB takes all four, steals junk and doubles your payout.",
                                   std::move(options), still_asked);
    const int answer = co_await question;
    if (answer == 0) {
      screen.send_move(object{{"t", "bomb"}, {"month", month}});
      co_return;
    }
    if (answer != 1 || !play_legal) co_return;
  }
  if (json::get_flag(play, "canShake")) {
    std::vector<ConfirmOption> options{{"SHAKE (x2)", UiTheme::ACCENT},
                                       {"Just play", UiTheme::PANEL_HI}};
    auto question = screen.confirm(
        "Shake? Show your 3 " + month_name + " cards to everyone. If you win, your payout doubles.",
        std::move(options), still_asked);
    const int answer = co_await question;
    if (answer < 0) co_return;
    object shaken{{"t", "play"}, {"card", card}, {"shake", answer == 0}};
    screen.send_move(std::move(shaken));
    co_return;
  }
  object plain{{"t", "play"}, {"card", card}};
  screen.send_move(std::move(plain));
}

}  // namespace

// ---- hand, pile and sending

void TableScreen::_on_hand_tap(CardView& card) {
  if (_sent || !my_turn()) return;
  const int id = card.id;
  const int month = cards().month(id);
  const HandChoices choices = choices_for(legal(), id, month);
  if (!choices.bomb && !choices.play) return;
  sfx().play("select", 0.6);
  const object play = choices.play ? *choices.play : object();
  if (choices.bomb || json::get_flag(play, "canShake")) {
    // A question left open while the turn passed (the server played for the player) closes: its
    // answer would reach the server a turn later as a move nobody chose then.
    const unsigned turn = _turn_serial;
    auto still_asked = [this, turn, id, month] {
      if (_turn_serial != turn || !my_turn()) return false;
      const HandChoices now = choices_for(legal(), id, month);
      return now.bomb || now.play != nullptr;
    };
    anim::spawn(life(), ask_hand_play(*this, id, month, choices.bomb, play, still_asked));
    return;
  }
  send_move(object{{"t", "play"}, {"card", id}});
}

void TableScreen::key_command(const gui::KeyEvent& event) {
  const char c = event.character;
  if (c >= '1' && c <= '9') {
    // The n-th card that takes a tap now, in the order the hand is laid.
    int left = c - '0';
    for (CardView* card : _hand->laid()) {
      if (!card->interactive() || card->is_being_freed()) continue;
      if (--left == 0) {
        _on_hand_tap(*card);
        return;
      }
    }
    return;
  }
  if (c == 'g' || c == 's') _prompts->answer_go_or_stop(c == 'g');
}

void TableScreen::_try_flip() {
  if (my_turn() && flip_is_legal(legal())) send_move(object{{"t", "flip"}});
}

void TableScreen::send_move(object action) {
  // A replay offers no move; it sends nothing anywhere.
  if (replaying() || !my_turn()) return;
  _sent = true;
  _sent_after = _received;
  const unsigned serial = ++_send_serial;
  network().send(object{{"t", "act"}, {"a", std::move(action)}});
  // A lost answer never holds the hand for longer than this; an older send's timer leaves a
  // newer send alone.
  anim::after(life(), SENT_TIMEOUT, [this, serial] {
    if (serial == _send_serial && _sent) _release_hand();
  });
}

void TableScreen::_release_hand() {
  _sent = false;
  if (!_hand_held) return;
  _hand_held = false;
  if (!_busy) _hand->show(_snapshot, false);
}

// ---- auto-play, emotes and bubbles

void TableScreen::_toggle_auto() {
  if (replaying()) return;
  network().send(object{{"t", "auto"}, {"on", !json::get_flag(_snapshot.my_seat(), "auto")}});
}

void TableScreen::_emote_menu() {
  gui::Control* layer = dim_layer(0.3f);
  // A release on the sheet itself (beside the panel) closes the menu; the panel keeps its own.
  layer->on_pointer = [layer](gui::PointerEvent& event) {
    event.handled = true;
    if (event.is_left_release()) layer->queue_free();
  };
  const float height = 4.0f + 34.0f * static_cast<float>(EMOTES.size());
  const float top = static_cast<float>(_geometry.CTRL_Y - 2.0 + T) - height;
  gui::Panel* box = panel({150.0f, top, 204.0f, height}, UiTheme::PANEL, UiTheme::EDGE, layer);
  box->on_pointer = [](gui::PointerEvent& event) { event.handled = true; };
  for (std::size_t i = 0; i < EMOTES.size(); ++i) {
    auto choice = button(EMOTES[i], UiTheme::PANEL_HI, 16);
    fit_rows(*choice);
    choice->set_rect({4.0f, 4.0f + 34.0f * static_cast<float>(i), 196.0f, 30.0f});
    const int index = static_cast<int>(i);
    choice->pressed.connect(choice->life(), [layer, index] {
      network().send(object{{"t", "emote"}, {"id", index}});
      layer->queue_free();
    });
    box->add_child(std::move(choice));
  }
}

void TableScreen::_bubble(int seat, const std::string& text) {
  const bool own = seat == _snapshot.bottom_seat();
  gui::Vec2 at;
  if (own) {
    at = {OWN_BUBBLE_X, static_cast<float>(_geometry.CTRL_Y)};
  } else if (const gui::Control* panel = _opponents->panel(seat)) {
    at = panel->position() + gui::Vec2{36.0f, 70.0f};
  } else {
    return;
  }
  sfx().play("select", 0.5);
  gui::Control* bubble = speech_bubble(*_effects, at, text);
  // The player's own bubble stands clear above their info panel, whose name it would cover.
  if (own) bubble->set_position({at.x, at.y - OWN_BUBBLE_GAP - bubble->size().y});
}

// ---- the captured-cards popup

void TableScreen::_captured_popup(int seat) {
  if (!_snapshot.has_view()) return;
  const object& view = _snapshot.view();
  const object& score = seat_entry(view, "scores", seat);

  gui::Control* layer = dim_layer(0.6f);
  // Any release closes it, on the panel as well as beside it.
  layer->on_pointer = [layer](gui::PointerEvent& event) {
    event.handled = true;
    if (event.is_left_release()) layer->queue_free();
  };
  gui::Panel* box = panel({10.0f, static_cast<float>(150.0 + mid + T), 340.0f, 300.0f},
                          UiTheme::PANEL, UiTheme::EDGE, layer);
  box->set_mouse_filter(gui::MouseFilter::IGNORE);
  add_label(_snapshot.seat_name(seat) + " \xC2\xB7 " +
                std::to_string(json::get_int(score, "total")) + " PTS",
            {12.0f, 10.0f}, 8, UiTheme::GOLD, true, box);

  const auto groups =
      TableSnapshot::groups(seat_list(view, "captured", seat), json::get_flag(score, "sakeAsPi"));
  const object& counts = json::get_object(score, "counts");
  for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
    const std::string kind = TableGeometry::KINDS[k];
    const float row = 26.0f + 66.0f * static_cast<float>(k);
    add_label(std::string(table_text::KIND_LABEL.at(k)) + " " +
                  std::to_string(json::get_int(counts, kind)),
              {12.0f, row + 18.0f}, 8, table_text::kind_color(k), true, box);
    const auto found = groups.find(kind);
    if (found == groups.end()) continue;
    const std::vector<int>& ids = found->second;
    const float step =
        ids.size() < 2 ? 0.0f : std::min(34.0f, 238.0f / static_cast<float>(ids.size() - 1));
    for (std::size_t i = 0; i < ids.size(); ++i) {
      auto card = CardView::make(ids[i], 1.0);
      card->set_position({60.0f + step * static_cast<float>(i), row});
      box->add_child(std::move(card));
    }
  }
  auto footer = ui_theme().label("tap anywhere to close", 8, UiTheme::MUTED, true);
  footer->set_horizontal_alignment(gui::HAlign::CENTER);
  footer->set_rect({0.0f, 282.0f, 340.0f, 0.0f});
  box->add_child(std::move(footer));
}

}  // namespace drovik
