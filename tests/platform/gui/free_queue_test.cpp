/*
 * Checks what Root does with controls marked by queue_free(): they stay in the tree until
 * free_queued() runs and are then destroyed once. Logged controls write their names to a Log from
 * the destructor, so a test can read which ones died, in what order and how often. Each test
 * declares its Log before its Root, so that the Log is destroyed after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/root.hpp"

namespace drovik::gui {
namespace {

using Log = std::vector<std::string>;

// A control that writes its name to the log when it is destroyed.
class Logged : public Control {
 public:
  Logged(std::string name, Log& log) : _name(std::move(name)), _log(log) {}
  ~Logged() override { _log.push_back(_name); }

 private:
  std::string _name;
  Log& _log;
};

Logged* logged(Control& holder, const std::string& name, Log& log) {
  return holder.make<Logged>(name, log);
}

TEST(FreeQueue, MarkedSiblingsGoTogetherAndTheRestKeepTheirOrder) {
  Log freed;  // outlives the root, whose last children log as it goes
  Root root;
  std::vector<Logged*> row;
  for (int i = 0; i < 6; ++i) row.push_back(logged(root, "c" + std::to_string(i), freed));
  // Marked in the order 4, 1, 3 but freed as 1, 3, 4: the order among siblings decides, not the
  // order of the calls.
  row[4]->queue_free();
  row[1]->queue_free();
  row[3]->queue_free();
  EXPECT_EQ(root.child_count(), 6u);  // nothing goes before the frame ends
  root.free_queued();
  EXPECT_EQ(freed, (Log{"c1", "c3", "c4"}));
  ASSERT_EQ(root.child_count(), 3u);
  EXPECT_EQ(root.child(0), row[0]);
  EXPECT_EQ(root.child(1), row[2]);
  EXPECT_EQ(root.child(2), row[5]);
}

TEST(FreeQueue, AControlInsideAMarkedHolderIsFreedOnceWhicheverWasMarkedFirst) {
  for (bool inner_first : {true, false}) {
    Log freed;
    Root root;
    auto* holder = logged(root, "holder", freed);
    auto* inner = logged(*holder, "inner", freed);
    if (inner_first) inner->queue_free();
    holder->queue_free();
    if (!inner_first) inner->queue_free();
    root.free_queued();
    // A second destruction of either control would log a name again and raise this above 2.
    EXPECT_EQ(freed.size(), 2u) << inner_first;
    EXPECT_EQ(root.child_count(), 0u);
    root.free_queued();  // nothing left behind in the queue
    EXPECT_EQ(freed.size(), 2u);
  }
}

TEST(FreeQueue, AMarkedControlTakenOutOfTheTreeBelongsToWhoeverTookIt) {
  Log freed;
  Root root;
  auto* holder = root.make<Control>();
  auto* kept = logged(*holder, "kept", freed);
  kept->queue_free();
  // Ownership passes to taken, so the mark must have no further effect; only the reset below
  // destroys the control.
  std::unique_ptr<Control> taken = holder->remove_child(*kept);
  root.free_queued();
  EXPECT_TRUE(freed.empty());
  taken.reset();
  EXPECT_EQ(freed, (Log{"kept"}));
}

TEST(FreeQueue, WhatAFreedControlMarksOnItsWayOutGoesInTheSameFrame) {
  Log freed;
  Root root;
  auto* first = logged(root, "first", freed);
  auto* second = logged(root, "second", freed);
  // The signal fires while free_queued() is at work, so second joins the queue during the pass and
  // must still go in it.
  first->tree_exiting.connect(second->life(), [second] { second->queue_free(); });
  first->queue_free();
  root.free_queued();
  EXPECT_EQ(freed, (Log{"first", "second"}));
  EXPECT_EQ(root.child_count(), 0u);
}

TEST(FreeQueue, FreeingTheHoveredControlLetsGoOfIt) {
  Log freed;
  Root root;
  auto* target = logged(root, "target", freed);
  target->set_rect({{0, 0}, {50, 50}});
  PointerEvent motion;
  motion.type = PointerType::MOTION;
  motion.position = {10, 10};
  root.push_pointer(motion);
  ASSERT_EQ(root.hovered(), target);
  target->queue_free();
  root.free_queued();
  // The root has to drop its pointer, which would otherwise refer to a destroyed control.
  EXPECT_EQ(root.hovered(), nullptr);
}

TEST(FreeQueue, ThousandsOfMarkedSiblingsAmongKeptOnesAllGo) {
  Log freed;
  Root root;
  auto* hand = root.make<Control>();
  constexpr int COUNT = 20000;
  for (int i = 0; i < COUNT; ++i) {
    auto* card = logged(*hand, "", freed);
    // Every fourth card is kept, so 15000 of the 20000 go and 5000 stay.
    if (i % 4 != 0) card->queue_free();
  }
  root.free_queued();
  EXPECT_EQ(freed.size(), static_cast<std::size_t>(COUNT / 4 * 3));
  EXPECT_EQ(hand->child_count(), static_cast<std::size_t>(COUNT / 4));
}

}  // namespace
}  // namespace drovik::gui
