/*
 * Pushes pointer events and frame steps into a Root and checks which controls get them, in what
 * order, and what happens when controls are freed, moved or disabled on the way. An event passes
 * the input hooks first; unless they leave it handled, it goes to the topmost control under the
 * pointer and, through MouseFilter::PASS, on to the holders. A press binds the pointer to the
 * control that took it until the release. Controls made by recording() write what they receive to
 * a Log, whose lines are then compared in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/button.hpp"
#include "platform/gui/root.hpp"

namespace drovik::gui {
namespace {

using Log = std::vector<std::string>;

// A control that writes "<name> <event>" for every pointer event it gets.
Control* recording(Control& holder, const std::string& name, Rect2 rect, Log& log,
                   MouseFilter filter = MouseFilter::STOP) {
  // The callback keeps a reference to log and its own copy of name, so the log has to exist for as
  // long as events are pushed.
  auto* c = holder.make<Control>();
  c->set_rect(rect);
  c->set_mouse_filter(filter);
  c->on_pointer = [&log, name](PointerEvent& e) {
    // Indexed by the enum value, so the order must match PointerType: a new or moved enumerator
    // needs the same change here.
    const char* kinds[] = {"press", "release", "motion", "enter", "leave", "wheel"};
    log.push_back(name + " " + kinds[static_cast<int>(e.type)]);
  };
  return c;
}

PointerEvent pointer(PointerType type, Vec2 at) {
  PointerEvent e;
  e.type = type;
  e.position = at;
  if (type == PointerType::PRESS || type == PointerType::RELEASE) e.button = BUTTON_LEFT;
  return e;
}

// Only presses and releases, without the enter and leave notices that come with them.
Log presses(const Log& log) {
  Log out;
  for (const auto& line : log) {
    // The leading space ties the match to the event word, whatever the control is called.
    if (line.ends_with(" press") || line.ends_with(" release")) out.push_back(line);
  }
  return out;
}

TEST(InputRouting, FiltersDecideWhoTakesAPress) {
  struct Case {
    const char* name;
    MouseFilter holder, child;
    bool child_marks_handled;
    Log expected;
  };
  const auto STOP = MouseFilter::STOP, PASS = MouseFilter::PASS, IGNORE = MouseFilter::IGNORE;
  const Case cases[] = {
      {"stop ends it", STOP, STOP, false, {"child press"}},
      {"pass hands it to the holder", STOP, PASS, false, {"child press", "holder press"}},
      {"pass that handled it keeps it", STOP, PASS, true, {"child press"}},
      {"ignored child lets the holder have it", STOP, IGNORE, false, {"holder press"}},
      {"both ignored: what lies beneath", IGNORE, IGNORE, false, {"back press"}},
      {"pass skips an ignoring holder", IGNORE, PASS, false, {"child press"}},
  };
  for (const Case& c : cases) {
    Root root;
    root.set_size({360, 640});
    Log log;
    recording(root, "back", {0, 0, 360, 640}, log);
    Control* holder = recording(root, "holder", {50, 50, 200, 200}, log, c.holder);
    // Positions are relative to the holder, so the child covers 60..110 on both axes and the press
    // at (70, 70) lies over all three controls.
    Control* child = recording(*holder, "child", {10, 10, 50, 50}, log, c.child);
    if (c.child_marks_handled) {
      // The old callback is copied first because the assignment below replaces it. The new one
      // still logs, then keeps the event from going on to the holder.
      auto record = child->on_pointer;
      child->on_pointer = [record](PointerEvent& e) {
        record(e);
        e.handled = true;
      };
    }
    root.push_pointer(pointer(PointerType::PRESS, {70, 70}));
    // In the last case back gets nothing although it lies beneath: a passed event climbs to the
    // holders, not to the siblings behind them.
    EXPECT_EQ(presses(log), c.expected) << c.name;
  }
}

TEST(InputRouting, TopmostByDepthThenByTreeOrder) {
  Root root;
  root.set_size({360, 640});
  Log log;
  Control* first = recording(root, "first", {0, 0, 100, 100}, log);
  Control* inner = recording(*first, "inner", {0, 0, 100, 100}, log);
  Control* second = recording(root, "second", {0, 0, 100, 100}, log);
  const Vec2 at{50, 50};
  EXPECT_EQ(root.control_at(at), second) << "equal depths: the later in the tree is on top";
  first->set_depth(1);
  // first and inner are both at 1 now, and at equal depth the child lies over its holder.
  EXPECT_EQ(root.control_at(at), inner) << "a depth adds to everything inside";
  inner->set_depth(-1);
  EXPECT_EQ(root.control_at(at), first) << "inner is back at 0, below its holder at 1";
  second->set_depth(5);
  EXPECT_EQ(root.control_at(at), second);
  second->hide();
  EXPECT_EQ(root.control_at(at), first) << "hidden controls take nothing";
}

TEST(InputRouting, ScaleAndRotationAboutThePivotMoveTheHitArea) {
  Root root;
  root.set_size({360, 640});
  Log log;
  Control* box = recording(root, "box", {100, 100, 40, 20}, log);
  box->set_pivot({20, 10});
  box->set_scale({2, 2});  // now covers 80..160 x 90..130
  EXPECT_EQ(root.control_at({85, 95}), box);
  EXPECT_EQ(root.control_at({165, 95}), nullptr);
  box->set_scale({1, 1});
  box->set_rotation(3.14159265f / 2);  // standing up: 110..130 x 90..130
  // (120, 92) lies above the unturned box, which starts at y = 100, and (105, 110) lies inside it;
  // the turn reverses both answers.
  EXPECT_EQ(root.control_at({120, 92}), box);
  EXPECT_EQ(root.control_at({105, 110}), nullptr);
  root.push_pointer(pointer(PointerType::PRESS, {120, 92}));
  ASSERT_EQ(presses(log), Log{"box press"});
}

TEST(InputRouting, HooksSeeEveryEventFirstAndMayKeepItFromTheControls) {
  Root root;
  root.set_size({360, 640});
  Log log;
  recording(root, "button", {0, 0, 100, 100}, log);
  core::Lifetime first_owner, second_owner;
  bool swallow = false;
  root.add_input_hook(first_owner.token(), [&](PointerEvent& e) {
    log.push_back(std::string("hook1") + (e.handled ? " handled" : ""));
    // With swallow false this leaves the event unhandled, and it goes on to the controls.
    e.handled = swallow;
  });
  root.add_input_hook(second_owner.token(), [&](PointerEvent& e) {
    log.push_back(std::string("hook2") + (e.handled ? " handled" : ""));
  });
  root.push_pointer(pointer(PointerType::PRESS, {10, 10}));
  EXPECT_EQ(log, (Log{"hook1", "hook2", "button enter", "button press"}));

  log.clear();
  swallow = true;
  root.push_pointer(pointer(PointerType::RELEASE, {10, 10}));
  EXPECT_EQ(log, (Log{"hook1", "hook2 handled"})) << "later hooks still see it, controls not";
  EXPECT_EQ(root.pointer_capture(), nullptr) << "a swallowed release still ends the press";

  log.clear();
  first_owner.end();
  root.push_pointer(pointer(PointerType::PRESS, {10, 10}));
  // There is no enter this time, because the button was still hovered from the first press.
  EXPECT_EQ(log, (Log{"hook2", "button press"})) << "a hook goes with its owner";
}

TEST(InputRouting, APressHoldsThePointerUntilTheRelease) {
  Root root;
  root.set_size({360, 640});
  Log log;
  recording(root, "a", {0, 0, 100, 100}, log);
  recording(root, "b", {200, 0, 100, 100}, log);
  root.push_pointer(pointer(PointerType::MOTION, {10, 10}));
  root.push_pointer(pointer(PointerType::PRESS, {10, 10}));
  PointerEvent move = pointer(PointerType::MOTION, {250, 10});
  root.push_pointer(move);
  root.push_pointer(pointer(PointerType::RELEASE, {250, 10}));
  // While a holds the pointer, b hears nothing although the pointer is over it. a is told of the
  // leave but still gets the motion and the release; the enter for b waits until the hold ends.
  EXPECT_EQ(log,
            (Log{"a enter", "a motion", "a press", "a leave", "a motion", "a release", "b enter"}));
}

TEST(InputRouting, MotionCarriesTheMovementSinceTheLastPosition) {
  Root root;
  root.set_size({360, 640});
  std::vector<Vec2> moves;
  auto* area = root.make<Control>();
  area->set_rect({0, 0, 360, 640});
  area->on_pointer = [&](PointerEvent& e) {
    if (e.type == PointerType::MOTION) moves.push_back(e.relative);
  };
  // The press sets the position that the first motion is measured from: (100, 130) - (100, 100) is
  // (0, 30), then (90, 125) - (100, 130) is (-10, -5).
  root.push_pointer(pointer(PointerType::PRESS, {100, 100}));
  root.push_pointer(pointer(PointerType::MOTION, {100, 130}));
  root.push_pointer(pointer(PointerType::MOTION, {90, 125}));
  EXPECT_EQ(moves, (std::vector<Vec2>{{0, 30}, {-10, -5}}));
  EXPECT_TRUE(root.left_down());
}

TEST(InputRouting, FreeingDuringInputWaitsForTheEndOfTheFrame) {
  Root root;
  root.set_size({360, 640});
  Log log;
  recording(root, "back", {0, 0, 360, 640}, log);
  Control* dialog = recording(root, "dialog", {0, 0, 200, 200}, log, MouseFilter::PASS);
  Control* ok = recording(*dialog, "ok", {10, 10, 50, 50}, log, MouseFilter::PASS);
  // The token tells whether ok still exists without touching the control itself, which is gone by
  // the last checks.
  const core::LifeToken ok_life = ok->life();
  // Like a dialog whose button closes it.
  auto record = ok->on_pointer;
  ok->on_pointer = [record, dialog](PointerEvent& e) {
    record(e);
    if (e.is_left_press()) dialog->queue_free();
  };
  root.push_pointer(pointer(PointerType::PRESS, {20, 20}));
  // ok passes its events on, so dialog would normally log the press next; being marked for freeing
  // cuts it off.
  EXPECT_EQ(presses(log), Log{"ok press"}) << "the holder being freed gets no more";
  EXPECT_EQ(root.child_count(), 2u) << "still there until the frame ends";
  EXPECT_FALSE(ok_life.expired());

  log.clear();
  root.push_pointer(pointer(PointerType::RELEASE, {20, 20}));
  root.push_pointer(pointer(PointerType::PRESS, {20, 20}));
  // The release is logged by no one: ok had taken the press, but it now sits in a marked holder.
  EXPECT_EQ(presses(log), Log{"back press"}) << "nothing inside a freed control takes input";

  root.free_queued();
  EXPECT_EQ(root.child_count(), 1u);
  EXPECT_TRUE(ok_life.expired());
  EXPECT_EQ(root.control_at({20, 20}), root.child(0));
}

TEST(Button, PressFiresOnAReleaseOverTheButtonOnly) {
  struct Case {
    const char* name;
    Vec2 release_at;
    bool cancel, disable;
    int expected;
  };
  const Case cases[] = {
      {"released over it", {50, 20}, false, false, 1},
      {"released elsewhere", {250, 20}, false, false, 0},
      {"cancelled while held", {50, 20}, true, false, 0},
      {"disabled", {50, 20}, false, true, 0},
  };
  for (const Case& c : cases) {
    Root root;
    root.set_size({360, 640});
    auto* button = root.make<Button>("OK");
    button->set_rect({0, 0, 100, 40});
    int fired = 0;
    button->pressed.connect(button->life(), [&] { ++fired; });
    if (c.disable) button->set_disabled(true);
    // The pointer moves in first, so the button is hovered and has the HOVER look to fall back to
    // when its press is cancelled.
    root.push_pointer(pointer(PointerType::MOTION, {50, 20}));
    root.push_pointer(pointer(PointerType::PRESS, {50, 20}));
    if (!c.disable) {
      EXPECT_EQ(button->draw_mode(), Button::DrawMode::PRESSED) << c.name;
    }
    if (c.cancel) {
      // Ends the press without disabling the button. The release that follows at the same spot
      // must then not count as a click.
      root.cancel_presses_at({50, 20});
      EXPECT_EQ(button->draw_mode(), Button::DrawMode::HOVER) << c.name;
      EXPECT_FALSE(button->disabled()) << c.name;
    }
    root.push_pointer(pointer(PointerType::RELEASE, c.release_at));
    EXPECT_EQ(fired, c.expected) << c.name;
  }
}

TEST(Button, AListenerMayFreeTheButton) {
  Root root;
  root.set_size({360, 640});
  auto* button = root.make<Button>("CLOSE");
  button->set_rect({0, 0, 100, 40});
  // The button frees itself from within its own signal. queue_free() only marks it, so it is still
  // alive while the emit and the release handling finish.
  button->pressed.connect(button->life(), [button] { button->queue_free(); });
  root.push_pointer(pointer(PointerType::PRESS, {10, 10}));
  root.push_pointer(pointer(PointerType::RELEASE, {10, 10}));
  root.free_queued();
  EXPECT_EQ(root.child_count(), 0u);
  root.push_pointer(pointer(PointerType::MOTION, {20, 10}));
  // The motion crosses the place where the button was, so a stale pointer to it would show up
  // here.
  EXPECT_EQ(root.hovered(), nullptr);
}

TEST(ControlTree, MovingToAnotherHolderKeepsLifeAndConnections) {
  Root root;
  auto* left = root.make<Control>();
  left->set_position({100, 0});
  auto* right = root.make<Control>();
  right->set_position({0, 200});
  auto* moving = left->make<Control>();
  moving->set_position({5, 5});
  const core::LifeToken life = moving->life();
  int heard = 0;
  core::Signal<> ping;
  ping.connect(life, [&] { ++heard; });

  // The local position (5, 5) is kept, so the canvas position jumps from (105, 5) to (5, 205).
  ASSERT_TRUE(moving->reparent(*right));
  EXPECT_EQ(moving->parent(), right);
  EXPECT_EQ(left->child_count(), 0u);
  EXPECT_EQ(moving->to_canvas({0, 0}), Vec2(5, 205)) << "the position is now the new holder's";
  ping.emit();
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(life.expired());
  // moving is a child of right by now, so this would close a loop in the tree. A refused move
  // returns false.
  EXPECT_FALSE(right->reparent(*moving)) << "not into its own inside";
  EXPECT_FALSE(root.reparent(*left));
}

TEST(ControlTree, OpacityAndDepthAddUpThroughTheHolders) {
  Root root;
  auto* outer = root.make<Control>();
  outer->set_opacity(0.5f);
  outer->set_depth(40);
  auto* inner = outer->make<Control>();
  inner->set_opacity(0.5f);
  inner->set_depth(-10);
  // Opacities multiply, 0.5 * 0.5, while depths add, 40 - 10.
  EXPECT_FLOAT_EQ(inner->effective_opacity(), 0.25f);
  EXPECT_EQ(inner->effective_depth(), 30);
}

TEST(FrameStep, EveryControlStepsOnceAFrameAndNewcomersStartNextFrame) {
  Root root;
  Log log;
  auto* a = root.make<Control>();
  a->hide();  // hidden controls step too
  a->on_process = [&](double) {
    // frame_count() already gives the number of the running frame here, starting at 1.
    log.push_back("a " + std::to_string(root.frame_count()));
    if (root.frame_count() == 1) {
      auto* b = root.make<Control>();
      b->on_process = [&log, &root](double) {
        log.push_back("b " + std::to_string(root.frame_count()));
      };
    }
    // a is marked in frame 2 but goes only at free_queued(), so b steps after it in that frame and
    // alone in frame 3.
    if (root.frame_count() == 2) a->queue_free();
  };
  root.process_frame(0.1);
  root.free_queued();
  root.process_frame(0.1);
  root.free_queued();
  root.process_frame(0.1);
  EXPECT_EQ(log, (Log{"a 1", "a 2", "b 2", "b 3"}));
  EXPECT_EQ(root.frame_count(), 3u);
}

}  // namespace
}  // namespace drovik::gui
