// What each seat is shown, and how actions are read from the wire.
#include <gtest/gtest.h>

#include <set>

#include "tests/server/rules/round_fixture.hpp"

namespace drovik::rules {
namespace {

using namespace testing;
using namespace testing::id;

// Every card id written anywhere in the view.
void collect_ids(const boost::json::value& v, const std::string& key, std::set<int>& out) {
  // Elements of an array keep the key of the member that holds it, so the lists nested under
  // "captured" are still recognised. An object replaces the key with that of each of its members.
  if (v.is_array()) {
    for (const auto& x : v.as_array()) collect_ids(x, key, out);
  } else if (v.is_object()) {
    for (const auto& kv : v.as_object()) collect_ids(kv.value(), std::string(kv.key()), out);
  } else if (v.is_int64() && (key == "floor" || key == "hand" || key == "captured" ||
                              key == "pick" || key == "cards")) {
    // Only numbers under card-bearing keys count. Scores, hand sizes and the pile count are
    // integers too and could equal a card id by chance.
    out.insert(static_cast<int>(v.as_int64()));
  }
}

// The seat -1 is a watcher without a hand. With three seats, each hand has 7 cards.
TEST(View, ASeatSeesItsOwnHandAndOnlyCountsOfWhatIsHidden) {
  const Round r = *deal_round(test_deck(), config_for(3), 7);
  for (int seat : {-1, 0, 1, 2}) {
    const auto v = view(r, seat);
    for (const char* key :
         {"turn", "dealer", "phase", "floor", "hand", "hands", "pile", "go", "shakes", "bombs",
          "passes", "scores", "captured", "threshold", "mission", "mult"})
      EXPECT_TRUE(v.contains(key)) << key;
    EXPECT_EQ(v.at("hands"), (boost::json::array{7, 7, 7}));
    EXPECT_EQ(v.at("pile").as_int64(), static_cast<std::int64_t>(r.pile.size()));
    // Hidden from a seat are the pile and the other hands; for the watcher all three hands are
    // added. No id found in the view may be in this set.
    std::set<int> hidden(r.pile.begin(), r.pile.end());
    for (int s = 0; s < 3; ++s)
      if (s != seat)
        hidden.insert(r.hands[static_cast<std::size_t>(s)].begin(),
                      r.hands[static_cast<std::size_t>(s)].end());
    std::set<int> shown;
    collect_ids(v, "", shown);
    for (int id : shown) EXPECT_EQ(hidden.count(id), 0u) << "seat " << seat << " sees " << id;
    if (seat >= 0) {
      EXPECT_EQ(v.at("hand").as_array().size(), 7u);
    } else {
      EXPECT_TRUE(v.at("hand").as_array().empty());
    }
    // Moves are listed only for the seat at turn, so the watcher gets none.
    EXPECT_EQ(legal_json(r, seat).empty(), seat != r.turn);
  }
}

TEST(View, AViewRefilledForAnotherSeatOrMoveEqualsAFreshOne) {
  for (int seats : {3, 2}) {
    Round r = *deal_round(test_deck(), config_for(seats), 5);
    // One view object is reused through the whole round, so anything left over from an earlier
    // seat or move would make it differ from a fresh view.
    SeatView kept;
    // The limit keeps a round that never ends from hanging the test; the check after the loop then
    // reports it.
    for (int move = 0; !r.over && move < 200; ++move) {
      // From a seat with a hand to a watcher and back, so every buffer shrinks and grows.
      for (int seat : {r.turn, -1, (r.turn + 1) % seats, r.turn}) {
        fill_seat_view(r, seat, kept);
        EXPECT_EQ(kept, seat_view(r, seat)) << "seats " << seats << ", move " << move;
      }
      // The last legal option is always taken. Since the list comes from the rules, this also
      // answers picks and other questions without the test knowing the phase.
      const auto options = legal(r, r.turn);
      ASSERT_FALSE(options.empty());
      ASSERT_TRUE(apply(r, r.turn, options.back()).ok());
    }
    EXPECT_TRUE(r.over);
  }
}

TEST(View, TheSeatAtTurnMayPlayEveryHandCard) {
  const Round r = *deal_round(test_deck(), config_for(2), 11);
  const auto offered = legal_json(r, r.turn);
  std::set<int> plays;
  // Bombs and other moves may stand in the same list, so only the plays are gathered. Both sides
  // are sets, so the order of the offers is not checked.
  for (const auto& a : offered)
    if (a.at("t") == "play") plays.insert(static_cast<int>(a.at("card").as_int64()));
  const auto& hand = r.hands[static_cast<std::size_t>(r.turn)];
  EXPECT_EQ(plays, std::set<int>(hand.begin(), hand.end()));
}

TEST(View, EverySeatSeesTheMonthsAnotherPlayedPastWithoutTakingThem) {
  // Seat 0 holds a pine, a cherry and a bonus card; cherry and maple lie on the floor.
  const Position p =
      pos({{PINE_JUNK_A, CHERRY_JUNK_A, BONUS_2A}, {DEER, IRIS_JUNK_A}},
          {CHERRY_JUNK_B, MAPLE_JUNK_A}, {GEESE, PAUL_JUNK_A, LIGHTNING, SWALLOW, CLOVER_JUNK_A});
  // One bit per month: cherry is bit 3 and maple bit 10, so the mask is 8 + 1024 = 1032. The pine
  // just played is not in it, though it now lies on the floor.
  const unsigned cherry_and_maple = (1u << 3) | (1u << 10);
  const struct {
    const char* what;
    std::vector<std::pair<int, Action>> moves;
    unsigned seat0;
  } cases[] = {
      {"a card that takes nothing", {{0, play(PINE_JUNK_A)}}, cherry_and_maple},
      {"a card that takes", {{0, play(CHERRY_JUNK_A)}}, 0},
      {"a bonus draw clears the sign",
       {{0, play(PINE_JUNK_A)}, {1, play(DEER)}, {0, play(BONUS_2A)}},
       0},
  };
  // In the first case seat 0 is marked as passing cherry although it holds one: the sign follows
  // from the play, not from the hand. The bonus draw clears it because the hand then has a card
  // that was not there when the seat passed.
  for (const auto& c : cases) {
    // Each case starts from the same position again. Seat 1's entry must stay 0 even in the case
    // where it plays too.
    Round r = position_round(p, 2);
    for (const auto& [seat, a] : c.moves) ASSERT_TRUE(apply(r, seat, a).ok()) << c.what;
    for (int seat : {-1, 0, 1})
      EXPECT_EQ(seat_view(r, seat).passed_months, (std::vector<unsigned>{c.seat0, 0})) << c.what;
  }
}

TEST(Actions, WireObjectsParseAndLegalEntriesComeBackUnchanged) {
  // Unknown members such as "extra" are ignored, and 3.0 counts as the whole number 3. "canShake"
  // only describes an offer and does not request a shake, so a client can send an offered entry
  // back as it is.
  const struct {
    const char* text;
    Action want;
  } good[] = {
      {R"({"t":"play","card":5})", play(5)},
      {R"({"t":"play","card":5,"shake":true})", play(5, true)},
      {R"({"t":"play","card":5,"canShake":true})", play(5)},
      {R"({"t":"bomb","month":3})", bomb(3)},
      {R"({"t":"bomb","month":3.0})", bomb(3)},
      {R"({"t":"flip"})", flip()},
      {R"({"t":"pick","card":12})", pick(12)},
      {R"({"t":"go"})", go()},
      {R"({"t":"stop","extra":1})", stop()},
  };
  for (const auto& c : good) {
    const auto a = parse_action(boost::json::parse(c.text));
    ASSERT_TRUE(a) << c.text << ": " << a.error;
    EXPECT_EQ(*a, c.want) << c.text;
  }
  // Whatever legal_json offers parses back to the same move.
  Round r = *deal_round(test_deck(), config_for(3), 3);
  const auto options = legal(r, r.turn);
  const auto offered = legal_json(r, r.turn);
  for (std::size_t i = 0; i < options.size(); ++i) {
    auto back = parse_action(offered[i]);
    ASSERT_TRUE(back);
    // The parser does not carry over the offer's shake mark, so it is copied before the full
    // comparison. Both lists run in the same order, which lets the index pair them.
    back->can_shake = options[i].can_shake;
    EXPECT_EQ(*back, options[i]);
  }
}

TEST(Actions, MalformedObjectsAreRefusedWithAReason) {
  // Each text is valid JSON, so the refusal comes from the action parser and not from
  // boost::json::parse. The numbers cover values far outside the range of int and one that is not
  // whole.
  for (const char* text :
       {R"([1])", R"("play")", R"({})", R"({"t":5})", R"({"t":"dance"})", R"({"t":"play"})",
        R"({"t":"play","card":"5"})", R"({"t":"play","card":5,"shake":"yes"})",
        R"({"t":"play","card":1e30})", R"({"t":"play","card":-1e300})",
        R"({"t":"play","card":2.5})", R"({"t":"bomb"})", R"({"t":"pick","card":null})"}) {
    const auto a = parse_action(boost::json::parse(text));
    EXPECT_FALSE(a) << text;
    EXPECT_FALSE(a.error.empty()) << text;
  }
}

}  // namespace
}  // namespace drovik::rules
