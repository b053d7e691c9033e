/*
 * Sends drags and a tap through the real screens and judges the scroll positions and screens that
 * result. The constructor prepares the store and spawns _run, which awaits the rules drag, the
 * room drag and the room tap in that order. The order matters because the tap uses the room list
 * that the drag check opened and filled. Each check prints its own line, and the joint result
 * becomes the app's exit code.
 */
#include "client/selfplay/scroll_check.hpp"

#include <memory>
#include <string>

#include "client/game/table_screen.hpp"
#include "client/main.hpp"
#include "client/selfplay/output.hpp"
#include "client/selfplay/pointer_script.hpp"
#include "client/services/net.hpp"
#include "client/services/store.hpp"
#include "client/ui/rooms_screen.hpp"
#include "client/ui/touch_scroll.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/app/app.hpp"

namespace drovik {
namespace {

const bool registered = register_driver(
    Main::SCROLLTEST, [](Main& main) { return std::make_unique<ScrollCheck>(main); });

anim::Task<> frames(int count) {
  for (int i = 0; i < count; ++i) co_await anim::next_frame();
}

std::string flag(bool value) {
  return value ? "true" : "false";
}

// Whole units as the list shows them.
std::string units(double value) {
  // The cast drops the fraction. A scroll of 100.4 prints as 100 yet still passes a limit of more
  // than 100, because the checks compare the uncut value.
  return std::to_string(static_cast<long long>(value));
}

}  // namespace

ScrollCheck::ScrollCheck(Main& main) : _main(main) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  store().data["autotest"] = true;
  store().me = rich_player();  // straight in: no `changed`, no copy into the save record
  // Bound to this control's life, so the run is dropped with the control and is not resumed on a
  // freed one.
  anim::spawn(life(), _run());
}

boost::json::array ScrollCheck::test_rooms() {
  const char* ids[] = {"dv-rookie", "dv-pro", "dv-master", "dv-legend", "dv-x", "dv-y", "dv-z"};
  boost::json::array rooms;
  char name[] = "A";
  for (const char* id : ids) {
    rooms.push_back(
        boost::json::object{{"id", id}, {"name", name}, {"mode", 3}, {"stake", 100}, {"min", 0}});
    // Steps the letter in place, giving the seven rooms the names A to G.
    ++name[0];
  }
  return rooms;
}

boost::json::object ScrollCheck::rich_player() {
  return {{"profile", {{"coins", 100000000}, {"name", "T"}, {"level", 1}}}};
}

anim::Task<> ScrollCheck::_run() {
  co_await anim::next_frame();  // Main has finished starting by then
  // Each result is awaited into its own name, so a failed check does not skip the later ones as a
  // chain of && would.
  const bool rules = co_await _check_rules();
  const bool drag = co_await _check_room_drag();
  const bool tap = co_await _check_room_tap();
  // A tap check that passed has left a table open.
  network().leave_table();
  const bool pass = rules && drag && tap;
  print_line(std::string("SCROLLTEST ") + (pass ? "PASS" : "FAIL"));
  if (app::App* running = app::App::current()) running->quit(pass ? 0 : 1);
}

anim::Task<bool> ScrollCheck::_check_rules() {
  _main.go_to("rules");
  co_await anim::wait(0.6);
  app::App* running = app::App::current();
  TouchScroll* list = _main.current() ? first_touch_scroll(*_main.current()) : nullptr;
  if (running && list) {
    PointerScript pointer(*running);
    // The pointer travels 200 units up, twice the scroll the check asks for.
    co_await pointer.drag({180, 400}, 20, -10);
    co_await frames(3);
  }
  // Looked up again because the screen or its list may have changed during the awaits.
  list = _main.current() ? first_touch_scroll(*_main.current()) : nullptr;
  const double scroll = list ? list->scroll() : 0.0;
  print_line("rules scroll_vertical=" + units(scroll));
  co_return scroll > RULES_MIN_SCROLL;
}

anim::Task<bool> ScrollCheck::_check_room_drag() {
  _main.go_to("rooms");
  co_await anim::wait(0.6);
  if (auto* rooms = dynamic_cast<RoomsScreen*>(_main.current())) {
    rooms->show_rooms(test_rooms());
  }
  co_await frames(4);
  app::App* running = app::App::current();
  TouchScroll* list = _main.current() ? first_touch_scroll(*_main.current()) : nullptr;
  if (running && list) {
    PointerScript pointer(*running);
    // 15 steps of 8 make 120 units of travel, against a required scroll of more than 50.
    co_await pointer.drag({180, 130}, 15, -8);
    co_await anim::wait(0.4);
  }
  // A drag mistaken for a tap would have left this screen. In that case list stays null and the
  // scroll is reported as 0.
  const bool on_rooms = dynamic_cast<RoomsScreen*>(_main.current()) != nullptr;
  list = on_rooms ? first_touch_scroll(*_main.current()) : nullptr;
  const double scroll = list ? list->scroll() : 0.0;
  print_line("rooms after drag: still on rooms=" + flag(on_rooms) + " scroll=" + units(scroll));
  co_return on_rooms&& scroll > ROOMS_MIN_SCROLL;
}

anim::Task<bool> ScrollCheck::_check_room_tap() {
  app::App* running = app::App::current();
  auto* rooms = dynamic_cast<RoomsScreen*>(_main.current());
  TouchScroll* list = rooms ? first_touch_scroll(*rooms) : nullptr;
  if (running && list) {
    // Undoes the scroll left by the drag check, so the tap starts from a known list position.
    list->set_scroll(0.0f);
    co_await frames(3);
    PointerScript pointer(*running);
    pointer.press({180, 130});
    co_await frames(2);
    pointer.release({180, 130});
    co_await anim::wait(0.4);
  }
  // Only a tap made on the room list counts.
  const bool opened = list && dynamic_cast<TableScreen*>(_main.current()) != nullptr;
  print_line("tap opens room: " + flag(opened));
  co_return opened;
}

}  // namespace drovik
