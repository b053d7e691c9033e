/*
 * Lays the navigation bar along the bottom of a screen, with one tab for each NAV entry, and marks
 * the tab of the current screen. Bar and tabs are all children of the screen, the bar added first
 * so that the tabs lie on it. The quests badge is settled once, from the store at hand or, if that
 * is still empty, from the first filled snapshot.
 */
#include <memory>

#include "client/main.hpp"
#include "client/services/layout.hpp"
#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "client/ui/dock.hpp"
#include "client/ui/nav_button.hpp"
#include "client/ui/screen.hpp"

namespace drovik {

void Screen::nav_dock(const std::string& active) {
  const Layout& metrics = drovik::layout();
  const float top = static_cast<float>(H - NAV_H);
  auto bar = std::make_unique<Dock>();
  // The bar reaches below the canvas by the bottom inset; the tabs do not.
  bar->set_rect({0.0f, top, CANVAS_W, static_cast<float>(NAV_H + metrics.insets().bottom)});
  add_child(std::move(bar));

  const float m = static_cast<float>(metrics.corner_margin());
  const float w = (CANVAS_W - 2.0f * m) / 5.0f;
  // Decided once: claiming on this screen leaves the badge until the next screen's dock.
  const bool claimable = store().claimable() > 0;
  NavButton* quests = nullptr;
  for (std::size_t i = 0; i < NAV.size(); ++i) {
    const NavTab& tab = NAV[i];
    auto tab_button =
        std::make_unique<NavButton>(tab.caption, icon(std::string("nav_") + tab.icon_key));
    tab_button->set_rect({m + static_cast<float>(i) * w, top + 4.0f, w, 66.0f});
    tab_button->active = active == tab.target;
    tab_button->badge = std::string(tab.target) == "quests" && claimable;
    const std::string target = tab.target;
    tab_button->pressed.connect(tab_button->life(), [this, target, active] {
      // A tap on the current tab makes no sound and does not open the screen again.
      if (target == active) return;
      sfx().play("click", 0.6);
      if (main) main->go_to(target);
    });
    NavButton* placed = add_child(std::move(tab_button));
    if (target == "quests") quests = placed;
  }
  // A dock built before the first snapshot (the first home after start) decides when it comes.
  if (quests && store().me.empty()) {
    // Held through a shared pointer, since the handler's captures are const and it must still
    // record that it has decided.
    auto decided = std::make_shared<bool>(false);
    store().changed.connect(quests->life(), [quests, decided] {
      if (*decided || store().me.empty()) return;
      *decided = true;
      quests->badge = store().claimable() > 0;
    });
  }
}

}  // namespace drovik
