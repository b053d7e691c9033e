/*
 * Builds the settings and account page as a single scrolling column of sections and runs the
 * requests its buttons start. build() first settles whether there is an account, and that answer
 * decides which sections are made, whether a code can be asked for and how the player leaves the
 * page. The control tree owns the widgets; the members are plain pointers into it, and those of
 * skipped sections stay null. Sliders and the kind marks switch write to the store at once, while
 * profile and transfer actions wait for the network as coroutines, with the button concerned
 * disabled meanwhile.
 */
#include "client/ui/more_screen.hpp"

#include <cmath>
#include <memory>
#include <utility>

#include "client/main.hpp"
#include "client/services/net.hpp"
#include "client/services/net_text.hpp"
#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "client/ui/my_rounds.hpp"
#include "client/ui/touch_scroll.hpp"
#include "client/widgets/kind_mark.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/core/platform_info.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/line_edit.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/range.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

constexpr float LIST_X = 8.0f;
constexpr float LIST_W = 344.0f;
constexpr float LIST_Y = 44.0f;
constexpr float GAP = 6.0f;
constexpr int SECTION_GAP = 8;
// Inside a section: the left margin and the width left for its content.
constexpr float IN_X = 10.0f;
constexpr float IN_W = LIST_W - 2.0f * IN_X;
constexpr float TITLE_Y = 10.0f;

constexpr float TILE = 48.0f;
// Tiles of 48 at a pitch of 54 leave 6 between them; a row of six spans 5 * 54 + 48 = 318 and so
// fits the 324 of IN_W.
constexpr float TILE_PITCH = 54.0f;
constexpr float TILE_ICON_INSET = 6.0f;
constexpr int TILES_PER_ROW = 6;
// Two rows of six. The second ends at 70 + 54 + 48 = 172, clear of the stats line at 184; a third
// row would need a taller profile section.
constexpr int AVATARS = 12;
constexpr float KIND_MARKS_BUTTON_W = 72.0f;

const bool registered = register_screen("more", [] { return std::make_unique<MoreScreen>(); });

const gui::Color CONFIRM = UiTheme::darken(UiTheme::GOOD, 0.2f);

std::string stats_text(const boost::json::object& profile) {
  return "Rounds " + std::to_string(json::get_int(profile, "rounds")) + "   Wins " +
         std::to_string(json::get_int(profile, "wins")) + "   Best win " +
         UiTheme::short_num(json::get_int(profile, "best_win"));
}

// Slider values are kept on whole steps, free of the float noise of repeated adding.
double on_step(double value) {
  // 0.33 / 0.05 is about 6.6, which rounds to step 7 and comes back as about 0.35.
  return std::round(value / MoreScreen::VOLUME_STEP) * MoreScreen::VOLUME_STEP;
}

}  // namespace

std::string MoreScreen::credits_text() {
  const std::string dot = " \xC2\xB7 ";
  return "Drovik v" + core::app_version() + dot +
         "Card art and icons: made for Drovik by the Drovik team, CC BY-SA 4.0" + dot +
         "Music and sound: made for Drovik by the Drovik team, CC0" + dot +
         "Fonts: Press Start 2P and Pixelify Sans, OFL";
}

std::string MoreScreen::trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(blanks);
  // Empty and all-blank text both end here; going on would hand npos to substr as a start, which
  // throws.
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(blanks);
  // Both ends are inclusive, hence the + 1: "  ab " has first 2 and last 3, so two characters are
  // kept.
  return text.substr(first, last - first + 1);
}

void MoreScreen::build() {
  _has_account = network().has_account();
  top_bar();

  const float bottom = static_cast<float>(_has_account ? H - NAV_H : H) - GAP;
  auto scroll = std::make_unique<TouchScroll>();
  scroll->set_rect({LIST_X, LIST_Y, LIST_W, bottom - LIST_Y});
  auto holder = std::make_unique<gui::VBoxContainer>();
  holder->set_separation(SECTION_GAP);
  gui::VBoxContainer* list = scroll->add_child(std::move(holder));
  _scroll = add_child(std::move(scroll));

  if (_has_account) _profile_section(*list);
  _sound_section(*list);
  _display_section(*list);
  if (_has_account) _rounds_section(*list);
  _help_section(*list);
  _transfer_section(*list);
  auto credits = ui_theme().label(credits_text(), 8, UiTheme::MUTED, true);
  credits->set_autowrap(true);
  credits->set_size({LIST_W, 0.0f});
  list->add_child(std::move(credits));

  if (_has_account) {
    nav_dock("more");
  } else {
    auto back = small_button("< BACK");
    back->set_rect({LIST_X, static_cast<float>(H) - GAP - 32.0f, 96.0f, 32.0f});
    back->pressed.connect(back->life(), [this] {
      if (main) main->go_to("onboard");
    });
    add_child(std::move(back));
  }
  // Has to follow _transfer_section, which creates _code.
  if (json::get_flag(args, "transfer")) _code->grab_focus();
}

gui::Control* MoreScreen::_section(gui::Control& list, const std::string& title, float height) {
  gui::Panel* section = panel({0.0f, 0.0f, LIST_W, height}, UiTheme::PANEL, UiTheme::INK, &list);
  // The container stacks its children by their minimum size, so the height is given here as well
  // as in the rectangle.
  section->set_custom_minimum_size({0.0f, height});
  section->set_mouse_filter(gui::MouseFilter::IGNORE);
  add_label(title, {IN_X, TITLE_Y}, 8, UiTheme::GOLD, true, section);
  return section;
}

void MoreScreen::_profile_section(gui::Control& list) {
  gui::Control* section = _section(list, "PROFILE", 202.0f);
  const boost::json::object profile = store().profile();
  // The profile's avatar wins over the one in the store. The remainder is taken before the cast,
  // so a huge number is not cut first: 14 becomes 2. A negative remainder keeps its sign in C++,
  // so -1 gets 12 added and becomes 11.
  _avatar = static_cast<int>(
      json::get_int(profile, "avatar", json::get_int(store().data, "avatar")) % AVATARS);
  if (_avatar < 0) _avatar += AVATARS;

  auto name = std::make_unique<gui::LineEdit>();
  name->set_max_length(NAME_LIMIT);
  name->set_text(json::get_text(profile, "name", json::get_text(store().data, "name")));
  name->set_rect({IN_X, 26.0f, 250.0f, 36.0f});
  _name = section->add_child(std::move(name));

  auto save = small_button("SAVE", CONFIRM);
  save->set_rect({IN_X + 256.0f, 26.0f, IN_W - 256.0f, 36.0f});
  // Tied to the screen's life, as the coroutine uses the screen's members after its awaits.
  save->pressed.connect(save->life(), [this] { anim::spawn(life(), _save_profile()); });
  _save = section->add_child(std::move(save));
  submit_on_enter(*_name, *_save);

  // Position in _tiles is the avatar number, which _mark() relies on.
  _tiles.clear();
  for (int i = 0; i < AVATARS; ++i) {
    // A plain button: choosing an avatar makes no sound.
    auto tile = std::make_unique<gui::Button>();
    // Tile 7, for example, is column 1 of row 1: x = 10 + 54 = 64 and y = 70 + 54 = 124.
    const float x = IN_X + static_cast<float>(i % TILES_PER_ROW) * TILE_PITCH;
    const float y = 70.0f + static_cast<float>(i / TILES_PER_ROW) * TILE_PITCH;
    tile->set_rect({x, y, TILE, TILE});
    tex_rect(
        icon("avatar_" + std::to_string(i)),
        {TILE_ICON_INSET, TILE_ICON_INSET, TILE - 2 * TILE_ICON_INSET, TILE - 2 * TILE_ICON_INSET},
        tile.get());
    // A tap changes the choice on this screen only; nothing is sent until SAVE reads _avatar.
    tile->pressed.connect(tile->life(), [this, i] {
      _avatar = i;
      _mark();
    });
    _tiles.push_back(section->add_child(std::move(tile)));
  }
  _mark();

  add_label(stats_text(profile), {IN_X, 184.0f}, 8, UiTheme::MUTED, true, section);
}

// Restyles every tile and not just the chosen one, so the previous choice loses its gold frame
// without being remembered.
void MoreScreen::_mark() {
  gui::StyleBox none;
  none.draw_center = false;
  none.bg = gui::TRANSPARENT;
  for (std::size_t i = 0; i < _tiles.size(); ++i) {
    const bool chosen = static_cast<int>(i) == _avatar;
    const gui::StyleBox look =
        UiTheme::box(UiTheme::INK, chosen ? UiTheme::GOLD : UiTheme::INK, chosen ? 3 : 2, 0, 0);
    for (const char* state : {"normal", "hover", "pressed"})
      _tiles[i]->add_style_override(state, look);
    _tiles[i]->add_style_override("focus", none);
  }
}

void MoreScreen::_sound_section(gui::Control& list) {
  gui::Control* section = _section(list, "SOUND", 88.0f);
  _effects = _volume_row(*section, "Effects", 26.0f, json::get_float(store().data, "sfx", 0.8));
  _music = _volume_row(*section, "Music", 54.0f, json::get_float(store().data, "music", 0.5));
  // Connected after the initial values, so building changes and saves nothing.
  _effects->value_changed.connect(_effects->life(), [](double value) {
    // The handlers capture nothing and go through the global services. Each change takes effect
    // and is saved at once, so dragging a slider saves at every change it reports.
    store().data["sfx"] = on_step(value);
    sfx().sfx_volume = on_step(value);
    store().save();
  });
  _music->value_changed.connect(_music->life(), [](double value) {
    store().data["music"] = on_step(value);
    sfx().set_music_volume(on_step(value));
    store().save();
  });
}

void MoreScreen::_display_section(gui::Control& list) {
  gui::Control* section = _section(list, "DISPLAY", 84.0f);
  add_label("Kind marks", {IN_X, 30.0f}, 16, UiTheme::TEXT, false, section);
  auto toggle = small_button("OFF");
  toggle->set_rect({IN_X + IN_W - KIND_MARKS_BUTTON_W, 26.0f, KIND_MARKS_BUTTON_W, 30.0f});
  toggle->pressed.connect(toggle->life(), [this] {
    // The new value is the opposite of what kind_marks_shown() reports, not of the button's text.
    // It has to be stored before the switch is redrawn, because the redraw asks that function
    // again.
    store().data["kind_marks"] = !kind_marks_shown();
    store().save();
    _show_kind_marks_switch();
  });
  _kind_marks = section->add_child(std::move(toggle));
  _show_kind_marks_switch();
  auto note = ui_theme().label("A shape on every card tells its kind; the card guide shows them.",
                               8, UiTheme::MUTED, true);
  note->set_autowrap(true);
  note->set_rect({IN_X, 62.0f, IN_W, 16.0f});
  section->add_child(std::move(note));
}

void MoreScreen::_show_kind_marks_switch() {
  const bool on = kind_marks_shown();
  _kind_marks->set_text(on ? "ON" : "OFF");
  ui_theme().style_button(*_kind_marks, on ? UiTheme::ACCENT : UiTheme::PANEL_HI, 8);
}

gui::HSlider* MoreScreen::_volume_row(gui::Control& section, const std::string& caption, float y,
                                      double value) {
  add_label(caption, {IN_X, y}, 16, UiTheme::TEXT, false, &section);
  auto slider = std::make_unique<gui::HSlider>();
  // Range and step are set before the value, so that the value meets the final limits and not
  // those a new slider starts with.
  slider->set_min(0.0);
  slider->set_max(1.0);
  slider->set_step(VOLUME_STEP);
  slider->set_value(value);
  slider->set_rect({IN_X + 90.0f, y + 2.0f, IN_W - 90.0f, 16.0f});
  return section.add_child(std::move(slider));
}

void MoreScreen::_rounds_section(gui::Control& list) {
  // The 60 units are only a start: MyRounds resizes this section each time its content is stacked.
  gui::Control* section = _section(list, "MY ROUNDS", 60.0f);
  auto rounds = std::make_unique<MyRounds>(*this, IN_W);
  rounds->set_position({IN_X, rounds->position().y});
  _rounds = section->add_child(std::move(rounds));
  // Back from a replay: the list is in sight again once it is loaded.
  if (json::get_flag(args, "rounds")) {
    // Connected before load() is spawned, so the signal cannot be missed. The layout is brought up
    // to date first, since the scroll offset is read from the section's position.
    _rounds->loaded.connect(life(), [this, section] {
      update_layout();
      _scroll->set_scroll(section->position().y);
    });
  }
  anim::spawn(_rounds->life(), _rounds->load());
}

void MoreScreen::_help_section(gui::Control& list) {
  gui::Control* section = _section(list, "HELP", 70.0f);
  const float w = (IN_W - 8.0f) / 2.0f;
  auto rules = small_button("HOW TO PLAY", UiTheme::ACCENT);
  rules->set_rect({IN_X, 28.0f, w, 30.0f});
  rules->pressed.connect(rules->life(), [this] {
    if (main) main->go_to("rules");
  });
  section->add_child(std::move(rules));
  auto guide = small_button("CARD GUIDE");
  guide->set_rect({IN_X + w + 8.0f, 28.0f, w, 30.0f});
  guide->pressed.connect(guide->life(), [this] {
    boost::json::object cards;
    cards["cards"] = true;
    if (main) main->go_to("rules", std::move(cards));
  });
  section->add_child(std::move(guide));
}

void MoreScreen::_transfer_section(gui::Control& list) {
  gui::Control* section = _section(list, "MOVE TO ANOTHER DEVICE", 148.0f);
  auto note = ui_theme().label("Get a code here, then enter it on the new device within 24 hours.",
                               8, UiTheme::MUTED, true);
  note->set_autowrap(true);
  note->set_rect({IN_X, 26.0f, IN_W, 20.0f});
  section->add_child(std::move(note));

  auto get = small_button("GET MY CODE");
  get->set_rect({IN_X, 56.0f, 130.0f, 30.0f});
  // Without an account there is nothing to hand over, while RESTORE below stays usable.
  get->set_disabled(!_has_account);
  get->pressed.connect(get->life(), [this] { anim::spawn(life(), _get_code()); });
  _get_code_button = section->add_child(std::move(get));
  _code_label = add_label("", {IN_X + 142.0f, 60.0f}, 16, UiTheme::GOLD, true, section);

  auto code = std::make_unique<gui::LineEdit>();
  code->set_placeholder("ENTER CODE");
  code->set_rect({IN_X, 98.0f, 230.0f, 36.0f});
  _code = section->add_child(std::move(code));

  auto restore = small_button("RESTORE", CONFIRM);
  restore->set_rect({IN_X + 236.0f, 98.0f, IN_W - 236.0f, 36.0f});
  restore->pressed.connect(restore->life(), [this] { anim::spawn(life(), _restore()); });
  _restore_button = section->add_child(std::move(restore));
  submit_on_enter(*_code, *_restore_button);
}

anim::Task<> MoreScreen::_save_profile() {
  // Held until the reply is handled, so two renames never race each other.
  _save->set_disabled(true);
  // Name and avatar are read here, before the wait, so edits made while it lasts are not part of
  // this request.
  auto call = network().rename(trimmed(_name->text()), _avatar);
  ApiResult result = co_await call;
  if (result.ok) {
    auto again = network().refresh();
    co_await again;
    toast("Saved", UiTheme::GOOD);
    refresh_top();
  } else {
    toast(Net::error_text(result), UiTheme::BAD);
  }
  _save->set_disabled(false);
}

anim::Task<> MoreScreen::_get_code() {
  _get_code_button->set_disabled(true);
  auto call = network().post("/api/transfer");
  ApiResult result = co_await call;
  if (result.ok) {
    // The code may be any JSON value, number or string, and is turned to text; a reply without one
    // empties the label.
    const boost::json::value* code = result.data.if_contains("code");
    _code_label->set_text(code ? json_as_text(*code) : std::string());
  } else {
    _code_label->set_text("");
    toast(Net::error_text(result), UiTheme::BAD);
  }
  _get_code_button->set_disabled(false);
}

anim::Task<> MoreScreen::_restore() {
  const std::string code = trimmed(_code->text());
  // Blank input is ignored without a request or a message.
  if (code.empty()) co_return;
  _restore_button->set_disabled(true);
  auto call = network().claim_transfer(code);
  ApiResult result = co_await call;
  // Only a failure gives the button back. After a success it stays disabled while the snapshot is
  // fetched and the screen is left.
  if (!result.ok) {
    toast(Net::error_text(result), UiTheme::BAD);
    _restore_button->set_disabled(false);
    co_return;
  }
  // Awaited before going home, so that home is built from the restored account's data.
  auto again = network().refresh();
  co_await again;
  toast("Account restored!", UiTheme::GOOD);
  if (main) main->go_to("home");
}

}  // namespace drovik
