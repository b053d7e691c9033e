#include <gtest/gtest.h>

#include <utility>

#include "platform/core/lifetime.hpp"

namespace drovik::core {
namespace {

TEST(Lifetime, TokensExpireWhenTheOwnerEndsOrGoes) {
  LifeToken kept;
  {
    Lifetime owner;
    kept = owner.token();
    EXPECT_TRUE(alive(kept));
  }
  EXPECT_FALSE(alive(kept));

  Lifetime early;
  LifeToken before = early.token();
  early.end();
  EXPECT_TRUE(early.ended());
  EXPECT_FALSE(alive(before));
  EXPECT_FALSE(alive(early.token()));  // handed out after the end: expired too
  EXPECT_FALSE(alive(LifeToken{}));    // an empty token counts as expired
  EXPECT_TRUE(alive(forever()));
}

TEST(Lifetime, ACopyOrMoveIsAnotherOwner) {
  Lifetime original;
  LifeToken token = original.token();
  Lifetime copy(original);
  Lifetime moved(std::move(original));
  copy.end();
  moved.end();
  EXPECT_TRUE(alive(token));  // the original still lives, its tokens with it
  Lifetime assigned;
  LifeToken assigned_token = assigned.token();
  assigned = Lifetime();
  EXPECT_TRUE(alive(assigned_token));
}

}  // namespace
}  // namespace drovik::core
