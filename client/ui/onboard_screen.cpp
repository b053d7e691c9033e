/*
 * Builds the sign-up form of a new player and turns it into an account. build() lays out the
 * title, the form and START, then picks a random avatar; _build_form fills _name and _tiles, which
 * _pick and start() rely on, so it has to run before them. START, or Enter in the name field,
 * leads to start(), which reads the form, asks for the account, refreshes the snapshot and moves
 * on to the rooms or home screen. A failed request leaves the player on the form with START usable
 * again.
 */
#include "client/ui/onboard_screen.hpp"

#include <array>
#include <memory>
#include <string>

#include "client/main.hpp"
#include "client/services/layout.hpp"
#include "client/services/net.hpp"
#include "client/services/sfx.hpp"
#include "client/widgets/card_fan.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/core/random.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/line_edit.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

// The initialiser is run for its side effect, which ties the name to the factory. Nothing reads
// the value, hence maybe_unused.
[[maybe_unused]] const bool registered =
    register_screen("onboard", [] { return std::make_unique<OnboardScreen>(); });

constexpr std::array<const char*, 5> NAME_WORDS = {"Lucky", "Ace", "Tiger", "Crane", "Plum"};

// Positions on the 640-unit band: the head moves by half of `mid`, the rest by all of it.
constexpr float LOGO_Y = 48.0f;
constexpr float SUBTITLE_Y = 92.0f;
constexpr float FAN_Y = 172.0f;
constexpr float FORM_X = 24.0f;
constexpr float FORM_Y = 252.0f;
constexpr float FORM_W = 312.0f;
constexpr float FORM_H = 196.0f;
constexpr float GO_W = 220.0f;
constexpr float GO_Y = 464.0f;
constexpr float GO_H = 54.0f;
constexpr float LINK_Y = 530.0f;
constexpr float LINK_H = 33.0f;
constexpr float FIELD_H = 38.0f;

gui::Label* centred_label(gui::Control& holder, const std::string& text, float y, int size,
                          gui::Color color, bool small) {
  // Centring uses the holder's width at the time of the call, so the holder must already have its
  // size.
  auto out = ui_theme().label(text, size, color, small);
  out->set_horizontal_alignment(gui::HAlign::CENTER);
  out->set_rect({0.0f, y, holder.size().x, 0.0f});
  return holder.add_child(std::move(out));
}

// One look for all states of an avatar tile: no hover or press change, no focus frame.
void style_tile(gui::Button& tile, bool selected) {
  const gui::StyleBox look = selected ? UiTheme::box(UiTheme::INK, UiTheme::GOLD, 3, 0, 0)
                                      : UiTheme::box(UiTheme::INK, UiTheme::INK, 2, 0, 0);
  for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
    tile.add_style_override(state, look);
  }
  tile.add_style_override("focus", gui::StyleBox{});
}

}  // namespace

std::string random_player_name() {
  // Both bounds can come up, hence the - 1: with five words the index runs from 0 to 4. The
  // longest result, such as Lucky999, has 8 characters and stays under NAME_LIMIT.
  const int word = core::random_int(0, static_cast<int>(NAME_WORDS.size()) - 1);
  return NAME_WORDS[static_cast<std::size_t>(word)] + std::to_string(core::random_int(100, 999));
}

void OnboardScreen::build() {
  sfx().bgm("title");
  const float head = static_cast<float>(mid * 0.5);
  centred_label(*this, "DROVIK", LOGO_Y + head, 32, UiTheme::ACCENT, true);
  centred_label(*this, "Korean flower cards, online", SUBTITLE_Y + head, 8, UiTheme::MUTED, true);
  CardFan::add_to(*this, {CANVAS_W / 2.0f, FAN_Y + head});

  const float body = static_cast<float>(mid);
  _build_form(FORM_Y + body);

  auto go = button("START", UiTheme::ACCENT, 24);
  go->set_rect({(CANVAS_W - GO_W) / 2.0f, GO_Y + body, GO_W, GO_H});
  _go = add_child(std::move(go));
  _go->pressed.connect(_go->life(), [this] { anim::spawn(life(), start()); });
  if (_name) submit_on_enter(*_name, *_go);

  auto link = small_button("I have a transfer code");
  link->set_rect({(CANVAS_W - GO_W) / 2.0f, LINK_Y + body, GO_W, LINK_H});
  gui::Button* placed = add_child(std::move(link));
  placed->pressed.connect(placed->life(), [this] {
    if (main) main->go_to("more", {{"transfer", true}});
  });

  // Runs last because it styles the tiles that _build_form has put into _tiles; any earlier it
  // would only store the number.
  _pick(core::random_int(0, AVATARS - 1));
}

void OnboardScreen::_build_form(float top) {
  gui::Panel* form = panel({FORM_X, top, FORM_W, FORM_H});
  const float inner = FORM_W - 24.0f;
  add_label("YOUR NAME", {12.0f, 12.0f}, 8, UiTheme::GOLD, true, form);

  auto name = std::make_unique<gui::LineEdit>(random_player_name());
  name->set_max_length(NAME_LIMIT);
  name->set_placeholder("Player");
  name->add_font_size_override("font_size", 16);
  name->set_rect({12.0f, 26.0f, inner, FIELD_H});
  _name = form->add_child(std::move(name));

  add_label("AVATAR", {12.0f, 74.0f}, 8, UiTheme::GOLD, true, form);
  // Six tiles span 5 * 49 + 44 = 289 units, which leaves (312 - 289) / 2 = 11.5 on either side.
  const float grid_x = (FORM_W - (5.0f * TILE_PITCH + TILE)) / 2.0f;
  const float grid_y = 90.0f;
  for (int i = 0; i < AVATARS; ++i) {
    auto tile = std::make_unique<gui::Button>();
    // Row by row, six to a row: tile 7 lands in column 1 of row 1, at x = 11.5 + 49 = 60.5 and y =
    // 90 + 49 = 139.
    tile->set_rect({grid_x + static_cast<float>(i % 6) * TILE_PITCH,
                    grid_y + static_cast<float>(i / 6) * TILE_PITCH, TILE, TILE});
    tex_rect(icon("avatar_" + std::to_string(i)), {2.0f, 2.0f, 40.0f, 40.0f}, tile.get());
    gui::Button* placed = form->add_child(std::move(tile));
    placed->pressed.connect(placed->life(), [this, i] {
      sfx().play("select", 0.6);
      _pick(i);
    });
    // The position in _tiles is the avatar number, which _pick compares against.
    _tiles.push_back(placed);
  }
}

void OnboardScreen::_pick(int i) {
  _avatar = i;
  for (std::size_t t = 0; t < _tiles.size(); ++t) {
    style_tile(*_tiles[t], static_cast<int>(t) == i);
  }
}

anim::Task<> OnboardScreen::start() {
  std::string name = _name->text();
  const auto first = name.find_first_not_of(" \t\r\n\f\v");
  // Trims both ends: two spaces, "Ace" and one space give first = 2 and last = 4, so 3 characters
  // are kept. A name of nothing but blanks becomes empty and then "Player".
  name = first == std::string::npos
             ? std::string()
             : name.substr(first, name.find_last_not_of(" \t\r\n\f\v") - first + 1);
  if (name.empty()) name = "Player";

  // Locked before the request is awaited, so a second press cannot ask for another account. Only
  // the failure branch unlocks it, since success goes on to another screen.
  _go->set_disabled(true);
  _go->set_text("...");
  const ApiResult created = co_await network().create_account(name, _avatar);
  if (!created.ok) {
    _go->set_disabled(false);
    _go->set_text("START");
    toast(Net::error_text(created), UiTheme::BAD);
    co_return;
  }
  // Not examined: home refreshes again by itself.
  co_await network().refresh();
  sfx().play("confirm");
  // Came to join a friends' table: on to it now that there is an account.
  const std::string join = json::get_text(args, "join");
  if (main && !join.empty()) {
    main->go_to("rooms", {{"tab", "friends"}, {"join", join}});
  } else if (main) {
    main->go_to("home", {{"first", true}});
  }
}

}  // namespace drovik
