/*
 * Builds a screen's top bar and fills it from the store. An empty title selects the player layout
 * with avatar, name and experience bar; otherwise the title takes that place, and the purse
 * appears in both. Widgets whose content changes are filed in _top under string keys, where the
 * refresh looks them up and passes over those the layout left out. Building ends with a refresh,
 * because the labels start out blank.
 */
#include <algorithm>

#include "client/main.hpp"
#include "client/services/layout.hpp"
#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "client/ui/screen.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/range.hpp"
#include "platform/gui/texture_rect.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

constexpr float BAR_H = 40.0f;
const gui::Color XP_BACK = gui::Color::hex("#2a2f4a");
const gui::Color XP_BORDER = gui::Color::hex("#4a5070");

// A flat framed box that lets taps through to nothing: the bar's boxes are decoration.
gui::Panel* framed_box(gui::Control& holder, gui::Rect2 rect, gui::Color fill, gui::Color border) {
  // The holder owns the box; the returned pointer is for hanging children on it.
  auto box = std::make_unique<gui::Panel>();
  box->add_style_override("panel", UiTheme::box(fill, border, 2, 0, 0));
  box->set_rect(rect);
  box->set_mouse_filter(gui::MouseFilter::IGNORE);
  return holder.add_child(std::move(box));
}

}  // namespace

void Screen::top_bar(const std::string& title, const std::string& back) {
  auto fill = std::make_unique<gui::Panel>();
  fill->add_style_override("panel", UiTheme::box(UiTheme::INK, UiTheme::INK, 0, 0, 0));
  // Starting at -T with a height of T + BAR_H keeps the lower edge at BAR_H whatever T is.
  fill->set_rect({0.0f, static_cast<float>(-T), CANVAS_W, static_cast<float>(T) + BAR_H});
  add_child(std::move(fill));

  float x = 6.0f;
  if (!back.empty()) {
    auto arrow = button("<", UiTheme::PANEL_HI, 12);
    arrow->set_rect({4.0f, 5.0f, 32.0f, 30.0f});
    // The string is captured by copy, since the parameter it refers to may be gone when the arrow
    // is pressed. Without a main object the tap only plays its sound.
    arrow->pressed.connect(arrow->life(), [this, back] {
      sfx().play("back");
      if (main) main->go_to(back);
    });
    add_child(std::move(arrow));
    // The arrow ends at 36, so what follows starts 6 units after it.
    x = 42.0f;
  }

  const UiTheme& theme = ui_theme();
  if (!title.empty()) {
    add_label(title, {x, 14.0f}, 8, UiTheme::GOLD, true);
  } else {
    gui::Panel* frame = framed_box(*this, {x, 6.0f, 28.0f, 28.0f}, UiTheme::INK,
                                   UiTheme::darken(UiTheme::GOLD, 0.3f));
    _top["avatar"] = tex_rect(nullptr, {2.0f, 2.0f, 24.0f, 24.0f}, frame);

    // With the arrow present this box runs from 74 to 224, clear of the purse at 244.
    gui::Panel* level = framed_box(*this, {x + 32.0f, 8.0f, 150.0f, 24.0f}, UiTheme::FIELD,
                                   UiTheme::darken(UiTheme::GEM, 0.35f));
    auto name = theme.label("", 8, UiTheme::TEXT, true);
    name->set_clip_text(true);
    name->set_rect({6.0f, 3.0f, 138.0f, 10.0f});
    _top["name"] = level->add_child(std::move(name));

    auto xp = std::make_unique<gui::ProgressBar>();
    xp->set_show_percentage(false);
    xp->add_style_override("fill", UiTheme::box(UiTheme::GEM, UiTheme::GEM, 0, 0, 0));
    xp->add_style_override("background", UiTheme::box(XP_BACK, XP_BORDER, 1, 0, 0));
    xp->set_mouse_filter(gui::MouseFilter::IGNORE);
    xp->set_rect({6.0f, 14.0f, 138.0f, 6.0f});
    _top["xp"] = level->add_child(std::move(xp));
  }

  gui::Panel* purse = framed_box(*this, {244.0f, 8.0f, 110.0f, 24.0f}, UiTheme::FIELD,
                                 UiTheme::darken(UiTheme::GOLD, 0.35f));
  tex_rect(icon("coin"), {4.0f, 6.0f, 12.0f, 12.0f}, purse);
  auto coins = theme.label("", 8, UiTheme::TEXT, true);
  coins->set_clip_text(true);
  coins->set_horizontal_alignment(gui::HAlign::RIGHT);
  coins->set_rect({18.0f, 8.0f, 86.0f, 10.0f});
  _top["coins"] = purse->add_child(std::move(coins));

  refresh_top();
}

gui::Control* Screen::top_part(const std::string& key) const {
  auto found = _top.find(key);
  return found == _top.end() ? nullptr : found->second;
}

// The casts rely on top_bar storing a Label under "coins" and "name", a ProgressBar under "xp" and
// a TextureRect under "avatar". Change both methods together.
void Screen::refresh_top() {
  if (!shown()) return;
  const Store& saved = store();
  const boost::json::object profile = saved.profile();

  if (auto found = _top.find("coins"); found != _top.end()) {
    auto* coins = static_cast<gui::Label*>(found->second);
    // Dots stand for a profile that is still empty, so it can't be mistaken for a purse of 0.
    coins->set_text(profile.empty() ? "..." : UiTheme::num(json::get_int(profile, "coins")));
  }
  auto name_entry = _top.find("name");
  // No name entry means the title layout, which has no experience bar or avatar either.
  if (name_entry == _top.end()) return;

  const std::string name = json::get_text(profile, "name", json::get_text(saved.data, "name"));
  const std::int64_t level = json::get_int(profile, "level", 1);
  static_cast<gui::Label*>(name_entry->second)->set_text("LV" + std::to_string(level) + " " + name);

  if (auto found = _top.find("xp"); found != _top.end()) {
    auto* xp = static_cast<gui::ProgressBar*>(found->second);
    xp->set_min(0.0);
    // The maximum is held at 1 or more, so an xp_next of 0 still leaves the bar a range.
    xp->set_max(
        static_cast<double>(std::max<std::int64_t>(json::get_int(profile, "xp_next", 100), 1)));
    xp->set_value(static_cast<double>(json::get_int(profile, "xp")));
  }
  if (auto found = _top.find("avatar"); found != _top.end()) {
    const std::int64_t avatar =
        json::get_int(profile, "avatar", json::get_int(saved.data, "avatar"));
    // The remainder keeps the sign of its left side in C++, hence the second step: -1 becomes 11,
    // 13 becomes 1, and the index stays within 0 to 11.
    const std::int64_t index = ((avatar % 12) + 12) % 12;
    static_cast<gui::TextureRect*>(found->second)
        ->set_texture(icon("avatar_" + std::to_string(index)));
  }
}

}  // namespace drovik
