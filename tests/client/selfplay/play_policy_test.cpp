/*
 * Runs choose_move over a table of positions. The view and the legal moves are parsed from JSON
 * text, passed in with the seat and a month function, and the chosen move is written back to text
 * for comparison. The view's phase decides what counts: the seat's own GO calls and hand size, the
 * offered ids, or the floor cards against the legal moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/selfplay/play_policy.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

// A month for test card ids: the tens digit (12 -> 1, 57 -> 5).
int month_of(int card) {
  return card / 10;
}

// The result is used without a check, so a row's view must be a valid JSON object.
boost::json::object object_of(const std::string& text) {
  return json::parse_object(text).value();
}

boost::json::array list_of(const std::string& text) {
  return json::parse(text).value().as_array();
}

struct MoveCase {
  const char* label;
  const char* view;
  // Order matters: the first matching play wins, or the first entry if none matches.
  const char* legal;
  // Index into the go array. With [2,0], seat 1 has called nothing, so it may still say GO.
  int seat;
  const char* move;  // "" = no move
};

TEST(PlayPolicy, ChoosesOneMoveByTheViewPhase) {
  // In the first matching row the floor cards 11 and 52 are months 1 and 5. Card 30 (month 3)
  // fails, 57 (month 5) matches and is taken before 12 is looked at.
  const std::vector<MoveCase> cases = {
      {"GO with no GO yet and more than 2 cards",
       R"({"phase":"drovik","go":[0,0,0],"hand":[1,2,3]})", "[]", 1, R"({"t":"go"})"},
      {"STOP with exactly 2 cards", R"({"phase":"drovik","go":[0,0,0],"hand":[1,2]})", "[]", 1,
       R"({"t":"stop"})"},
      {"STOP once GO was called", R"({"phase":"drovik","go":[0,1,0],"hand":[1,2,3,4]})", "[]", 1,
       R"({"t":"stop"})"},
      {"another seat's GO does not count", R"({"phase":"drovik","go":[2,0],"hand":[1,2,3]})", "[]",
       1, R"({"t":"go"})"},
      {"pick takes the first id", R"({"phase":"pick","pick":[47,45]})", "[]", 0,
       R"({"t":"pick","card":47})"},
      {"pick without choices makes no move", R"({"phase":"pick"})", "[]", 0, ""},
      {"play matches a floor month", R"({"phase":"play","floor":[11,52]})",
       R"([{"t":"play","card":30},{"t":"play","card":57,"canShake":true},{"t":"play","card":12}])",
       0, R"({"t":"play","card":57})"},
      {"no match plays the first legal move", R"({"phase":"play","floor":[91]})",
       R"([{"t":"play","card":30,"canShake":true},{"t":"play","card":57}])", 0,
       R"({"t":"play","card":30})"},
      {"a first bomb goes out as offered", R"({"phase":"play","floor":[91]})",
       R"([{"t":"bomb","month":4},{"t":"play","card":30}])", 0, R"({"t":"bomb","month":4})"},
      {"a flip goes out as offered", R"({"phase":"play","floor":[]})", R"([{"t":"flip"}])", 0,
       R"({"t":"flip"})"},
      {"a bomb does not count as a matching play", R"({"phase":"play","floor":[41]})",
       R"([{"t":"bomb","month":4},{"t":"play","card":42}])", 0, R"({"t":"play","card":42})"},
      {"no legal move makes no move", R"({"phase":"play","floor":[41]})", "[]", 0, ""},
  };
  for (const auto& c : cases) {
    const auto move = choose_move(object_of(c.view), list_of(c.legal), c.seat, month_of);
    if (std::string(c.move).empty()) {
      EXPECT_FALSE(move.has_value()) << c.label;
    } else {
      ASSERT_TRUE(move.has_value()) << c.label;
      // Comparing text also checks the fields: a play keeps only t and card, so canShake must be
      // gone.
      EXPECT_EQ(json::write(*move), c.move) << c.label;
    }
  }
}

}  // namespace
}  // namespace drovik
