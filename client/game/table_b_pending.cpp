// Minimal bodies for the table's actions, animations and result panel until their own files
// (table_actions.cpp, table_animations.cpp, result_panel.cpp) define them. Whoever defines one of
// these in its own file deletes it here in the same edit, and deletes this file once it is empty.

#include "client/game/card_view.hpp"
#include "client/game/table_screen.hpp"
#include "platform/core/clock.hpp"

namespace drovik {

void TableScreen::_on_hand_tap(CardView& /*card*/) {}

void TableScreen::_try_flip() {}

void TableScreen::_render_prompts(const boost::json::object& /*view*/) {
  _sent = false;
  _state_time = core::now_seconds();
}

void TableScreen::_toggle_auto() {}

void TableScreen::_emote_menu() {}

void TableScreen::_bubble(int /*seat*/, const std::string& /*text*/) {}

void TableScreen::_captured_popup(int /*seat*/) {}

anim::Task<> TableScreen::_animate(const boost::json::object& /*event*/) {
  co_return;
}

void TableScreen::_show_result(const boost::json::object& /*result*/) {}

}  // namespace drovik
