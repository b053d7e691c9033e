#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/services/ui_theme.hpp"
#include "platform/anim/task.hpp"
#include "platform/gui/control.hpp"
#include "platform/gui/texture.hpp"

namespace drovik {

namespace gui {
class Button;
class Label;
class LineEdit;
class Panel;
class TextureRect;
}  // namespace gui

class Main;

// One answer of a confirm dialog: its caption and button colour.
struct ConfirmOption {
  std::string caption;
  gui::Color color = UiTheme::ACCENT;
};

// The base of every screen. It covers the safe band of the canvas (its y = 0 is the safe top)
// and gives each screen the same frame: metrics, the night-sky backdrop, a short input guard, the
// top bar, overlays, the navigation dock and factories for the common controls.
class Screen : public gui::Control {
 public:
  static constexpr double NAV_H = 72.0;
  // A press this close to the canvas's left edge never starts a list drag.
  static constexpr double EDGE = 12.0;
  static constexpr double GUARD_SECONDS = 0.25;
  static constexpr int DIM_DEPTH = 40;
  static constexpr int TOAST_DEPTH = 60;
  static constexpr int GUARD_DEPTH = 100;

  struct NavTab {
    const char* caption;
    const char* target;
    const char* icon_key;
  };
  static const std::array<NavTab, 5> NAV;

  Screen();
  ~Screen() override;
  const char* kind() const override { return "Screen"; }

  // Set by the router before the screen is added.
  Main* main = nullptr;
  boost::json::object args;

  // Metrics read once when the screen is shown: safe top, safe height, centring offset.
  double T = 0.0;
  double H = 640.0;
  double mid = 0.0;

  // Runs once, right after the screen was added to the display: metrics, backdrop, build, the
  // subscription to store changes, the input guard.
  void enter();
  // Added and not on its way out.
  bool shown() const;

  virtual bool wants_backdrop() const { return true; }
  virtual void build() {}
  // Updates the top bar from the player snapshot.
  virtual void refresh_top();

  // ---- factories (sizes in canvas units; `parent` none = the screen)
  // The interface icon "assets/ui/<name>.png"; none when there is no such image.
  static gui::TexturePtr icon(const std::string& name);
  // An image stretched over `rect`, ignoring the pointer.
  gui::TextureRect* tex_rect(gui::TexturePtr texture, gui::Rect2 rect,
                             gui::Control* parent = nullptr);
  // The top bar: titled when `title` is set, else the profile form; a "<" back button when
  // `back` names a screen.
  void top_bar(const std::string& title = "", const std::string& back = "");
  // A themed button whose every press plays "click" at 0.6 first; not yet added.
  std::unique_ptr<gui::Button> button(const std::string& caption,
                                      gui::Color color = UiTheme::ACCENT, int font_size = 16);
  // A size-8 button in the small font with its caption clipped; not yet added.
  std::unique_ptr<gui::Button> small_button(const std::string& caption,
                                            gui::Color color = UiTheme::PANEL_HI);
  gui::Panel* panel(gui::Rect2 rect, gui::Color fill = UiTheme::PANEL,
                    gui::Color border = UiTheme::INK, gui::Control* parent = nullptr);
  gui::Label* add_label(const std::string& text, gui::Vec2 position, int size = 16,
                        gui::Color color = UiTheme::TEXT, bool small = false,
                        gui::Control* parent = nullptr);

  // ---- overlays
  // A message at (30, y + mid) for 1.8 s, then fading out over 0.3 s.
  void toast(const std::string& text, gui::Color color = UiTheme::TEXT, double y = 290.0);
  // A black sheet over the whole canvas that swallows the pointer; dialogs go inside it.
  gui::Control* dim_layer(float opacity = 0.6f);
  // A modal question: the index of the chosen option, or -1 when the layer vanished first (its
  // screen was replaced). Awaiting it does not touch the screen after the layer is gone. With
  // `still_asked`, checked every frame, the question closes unanswered (-1) once its moment has
  // passed.
  anim::Task<int> confirm(std::string text, std::vector<ConfirmOption> options,
                          std::function<bool()> still_asked = {});
  // A modal card celebrating "+amount" coins; ends on OK or when the layer vanishes.
  anim::Task<> reward_popup(std::string title, std::int64_t amount, std::string sub = "");

  // The daily login calendar over a dimmed screen; ends when it closes (after a successful claim
  // the reward popup is still showing). Lives in login_calendar.cpp.
  anim::Task<> login_calendar();

  // ---- keys (screen_keys.cpp)
  // Escape when no dialog is open: what the screen's "<" back button does; nothing without one.
  virtual void back();
  // A key that no dialog, text field or input guard took (the table's number keys, G and S).
  virtual void key_command(const gui::KeyEvent& event) { (void)event; }
  // Enter in `field` presses `submit` (when it can be pressed), as a tap on it would.
  static void submit_on_enter(gui::LineEdit& field, gui::Button& submit);

  // ---- navigation
  // The bottom dock with its five tabs; `active` is the target name of this screen's tab.
  void nav_dock(const std::string& active);

  // A live control of the top bar: "avatar", "name", "xp" or "coins"; none when this screen's
  // bar has no such part.
  gui::Control* top_part(const std::string& key) const;

 private:
  void _watch_keys();
  void _gate_key(gui::KeyEvent& event);
  bool _guarded() const;
  gui::Control* _open_dialog() const;

  bool _entered = false;
  std::map<std::string, gui::Control*> _top;
};

}  // namespace drovik
