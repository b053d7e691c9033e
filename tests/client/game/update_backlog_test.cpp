// Messages parsed into arenas of their own (as the link parses them) keep them as they pass
// through the backlog and into the snapshot: nothing is copied into an older message's arena.

#include <gtest/gtest.h>

#include <string>

#include "client/game/table_snapshot.hpp"
#include "client/game/update_backlog.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

boost::json::object update(int round, bool result = false) {
  const std::string text = R"({"t":"update","st":{"round":)" + std::to_string(round) +
                           R"(,"result":{"winner":0}},"ev":[)" +
                           (result ? R"({"e":"result"})" : "") + "]}";
  auto message = json::parse_message(text);
  EXPECT_TRUE(message) << text;
  return message ? std::move(*message) : boost::json::object();
}

TEST(UpdateBacklog, WhatIsPassedOverKeepsTheNewestMessagesOwnArena) {
  UpdateBacklog backlog;
  const void* result_arena = nullptr;
  const void* newest_arena = nullptr;
  // Past MAX_WAITING the oldest are passed over as they come.
  const int count = static_cast<int>(UpdateBacklog::MAX_WAITING) + 6;
  for (int round = 1; round <= count; ++round) {
    boost::json::object message = update(round, round == 2);
    if (round == 2) result_arena = message.storage().get();
    if (round == count - static_cast<int>(UpdateBacklog::MAX_WAITING)) {
      newest_arena = message.storage().get();
    }
    backlog.push({std::move(message), static_cast<double>(round)});
  }
  EXPECT_EQ(backlog.size(), UpdateBacklog::MAX_WAITING);
  UpdateBacklog::Passed passed = backlog.take_passed();
  ASSERT_TRUE(passed.result_state);
  ASSERT_TRUE(passed.newest_state);
  EXPECT_EQ(json::get_int(passed.result_state->state, "round"), 2);
  EXPECT_EQ(passed.result_state->state.storage().get(), result_arena);
  EXPECT_EQ(json::get_int(passed.newest_state->state, "round"), 6);
  EXPECT_EQ(passed.newest_state->state.storage().get(), newest_arena);
  EXPECT_DOUBLE_EQ(passed.newest_state->received_at, 6.0);
  EXPECT_TRUE(backlog.take_passed().empty());
}

TEST(TableSnapshot, TakesAStateWithItsArenaAndReplacesItWhole) {
  TableSnapshot snapshot;
  for (int round : {1, 2}) {
    boost::json::object message = update(round);
    const void* arena = message.storage().get();
    snapshot.apply(UpdateBacklog::state_of(message));
    EXPECT_EQ(snapshot.state().storage().get(), arena);
    EXPECT_EQ(json::get_int(snapshot.state(), "round"), round);
  }
}

}  // namespace
}  // namespace drovik
