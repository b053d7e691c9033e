// Single moves on hand-made positions: captures, picks, special plays and their steals.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/server/rules/round_fixture.hpp"

namespace drovik::rules {
namespace {

using namespace testing;
using namespace testing::id;
using Kinds = std::vector<std::string>;

// Takes its argument by value, so the round's own piles keep their order. Tests wrap both sides in
// it where only the set of cards matters and compare unsorted where the order is part of the
// expectation.
std::vector<int> sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Returns a reference into the round, not a copy, so it must not outlive the round and it shows
// the pile as it stands after the latest move.
const std::vector<int>& caps(const Round& r, int seat) {
  return r.captured[static_cast<std::size_t>(seat)];
}

// Opponents holding junk worth stealing: a plain one and a double one each.
const std::vector<std::vector<int>> JUNK_HOLDERS = {
    {}, {PLUM_JUNK_A, PAUL_DOUBLE}, {PLUM_JUNK_B, LIGHTNING}};

// The pile is drawn from the front: CHERRY_JUNK_A is turned and CHERRY_JUNK_B stays in the pile.
// The capture is reported after the flip, although the played card had its match before it,
// because the turned card can still change what the played one takes.
TEST(Turn, APlayedCardTakesItsMonthAndTheFlipStaysWithoutMatch) {
  Round r = position_round(pos({{PINE_CRANE, IRIS_JUNK_A}, {IRIS_JUNK_B}, {PEONY_JUNK_A}},
                               {PINE_JUNK_A, MAPLE_JUNK_A}, {CHERRY_JUNK_A, CHERRY_JUNK_B}));
  const auto ev = must_apply(r, 0, play(PINE_CRANE));
  EXPECT_EQ(kinds(ev), (Kinds{"play", "flip", "capture"}));
  EXPECT_EQ(ev[2].at("cards"), (boost::json::array{PINE_CRANE, PINE_JUNK_A}));
  EXPECT_EQ(caps(r, 0), (std::vector<int>{PINE_CRANE, PINE_JUNK_A}));
  // The floor is compared unsorted: the maple that already lay there keeps its place and the
  // turned cherry is appended behind it.
  EXPECT_EQ(r.floor, (std::vector<int>{MAPLE_JUNK_A, CHERRY_JUNK_A}));
  EXPECT_EQ(r.turn, 1);
}

TEST(Turn, TwoMatchesAskForAPickForThePlayedAndTheFlippedCard) {
  // The played crane meets a pine junk and a ribbon; the flipped cherry junk meets two cherry
  // cards.
  Round r = position_round(pos({{PINE_CRANE, IRIS_JUNK_A}, {IRIS_JUNK_B}, {PEONY_JUNK_A}},
                               {PINE_JUNK_A, PINE_RIBBON, CHERRY_BRIGHT, CHERRY_RIBBON},
                               {CHERRY_JUNK_A, MAPLE_JUNK_A}));
  // The flip is reported before any question is asked, so the cherry junk is already turned while
  // the seat still chooses a pine. The maple junk behind it in the pile is not reached in this
  // turn.
  auto ev = must_apply(r, 0, play(PINE_CRANE));
  EXPECT_EQ(kinds(ev), (Kinds{"play", "flip"}));
  EXPECT_EQ(r.phase, Phase::Pick);
  EXPECT_EQ(view(r, 0).at("pick"), (boost::json::array{PINE_JUNK_A, PINE_RIBBON}));
  EXPECT_EQ(legal_json(r, 0), (boost::json::array{{{"t", "pick"}, {"card", PINE_JUNK_A}},
                                                  {{"t", "pick"}, {"card", PINE_RIBBON}}}));
  // The cherry bright lies on the floor but belongs to the later question. Only the cards now in
  // the pick list are accepted, and the refusal leaves the first question open for the next call.
  EXPECT_FALSE(apply(r, 0, pick(CHERRY_BRIGHT)).ok());

  // Answering the first question settles the played card and raises the second one within the same
  // turn, so the phase stays at Pick, now with the two cherry cards. Only the second answer ends
  // the turn.
  ev = must_apply(r, 0, pick(PINE_RIBBON));
  EXPECT_EQ(kinds(ev), (Kinds{"capture"}));
  EXPECT_EQ(r.phase, Phase::Pick);
  EXPECT_EQ(r.pick, (std::vector<int>{CHERRY_BRIGHT, CHERRY_RIBBON}));
  ev = must_apply(r, 0, pick(CHERRY_BRIGHT));
  EXPECT_EQ(kinds(ev), (Kinds{"capture"}));
  EXPECT_EQ(sorted(caps(r, 0)), sorted({PINE_CRANE, PINE_RIBBON, CHERRY_JUNK_A, CHERRY_BRIGHT}));
  EXPECT_EQ(sorted(r.floor), sorted({PINE_JUNK_A, CHERRY_RIBBON}));
  EXPECT_EQ(r.phase, Phase::Play);
  // The view leaves the member out altogether when no choice is pending, rather than sending an
  // empty list.
  EXPECT_FALSE(view(r, 0).contains("pick"));
  EXPECT_EQ(r.turn, 1);
}

// One position where the played card meets two cards of its month. The test reads the floor by
// index: entries 0 and 1 are the candidates and entry 2 must be of another month, so a new case
// has to keep that order.
struct SameCardsCase {
  const char* name;
  int played;
  std::vector<int> floor;  // two cards of the played month, then another
  Mission mission;
  bool asks;
};

class PickBetweenTwo : public ::testing::TestWithParam<SameCardsCase> {};

// A question is expected when the two candidates differ in kind or worth, or when the mission
// names one of them. The pile's cherry junk finds no match on these floors, so any pick comes from
// the played card.
TEST_P(PickBetweenTwo, AsksOnlyWhenTheChoiceMatters) {
  const auto& c = GetParam();
  Position p = pos({{c.played, IRIS_JUNK_A}, {IRIS_JUNK_B}, {PEONY_JUNK_A}}, c.floor,
                   {CHERRY_JUNK_A, CHERRY_JUNK_B});
  p.mission = c.mission;
  Round r = position_round(p);
  const auto ev = must_apply(r, 0, play(c.played));
  // With a question open the turn is unfinished: nothing has been captured yet, so the checks
  // below would not hold and the case ends here.
  if (c.asks) {
    EXPECT_EQ(r.phase, Phase::Pick);
    EXPECT_EQ(r.pick, (std::vector<int>{c.floor[0], c.floor[1]}));
    return;
  }
  // The first of the two laid goes without a question; the other stays.
  EXPECT_EQ(kinds(ev), (Kinds{"play", "flip", "capture"}));
  // The first card laid is the one taken. In the paulownia case the floor lists PAUL_JUNK_B before
  // PAUL_JUNK_A, so B must go with the played double and A must stay.
  EXPECT_EQ(ev[2].at("cards"), (boost::json::array{c.played, c.floor[0]}));
  EXPECT_EQ(sorted(r.floor), sorted({c.floor[1], c.floor[2], CHERRY_JUNK_A}));
  EXPECT_EQ(r.phase, Phase::Play);
  EXPECT_EQ(r.turn, 1);
}

// The last case uses two plain junk cards, which alone would go without a question as in the first
// two cases. Its mission lists PAUL_JUNK_B but not PAUL_JUNK_A, so the choice matters and the seat
// is asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickBetweenTwo,
    ::testing::Values(
        SameCardsCase{
            "two_plain_junk", PINE_CRANE, {PINE_JUNK_A, PINE_JUNK_B, MAPLE_JUNK_A}, {}, false},
        SameCardsCase{"two_plain_junk_of_paulownia",
                      PAUL_DOUBLE,
                      {PAUL_JUNK_B, PAUL_JUNK_A, MAPLE_JUNK_A},
                      {},
                      false},
        SameCardsCase{"plain_and_double_junk",
                      PAUL_JUNK_A,
                      {PAUL_JUNK_B, PAUL_DOUBLE, MAPLE_JUNK_A},
                      {},
                      true},
        SameCardsCase{"bright_and_animal", PAMPAS_JUNK_A, {MOON, GEESE, MAPLE_JUNK_A}, {}, true},
        SameCardsCase{
            "junk_and_animal", PAMPAS_JUNK_A, {PAMPAS_JUNK_B, GEESE, MAPLE_JUNK_A}, {}, true},
        SameCardsCase{"a_junk_the_mission_names",
                      PAUL_DOUBLE,
                      {PAUL_JUNK_A, PAUL_JUNK_B, MAPLE_JUNK_A},
                      Mission{2, {PAUL_JUNK_B, DEER}, ""},
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// One turn of seat 0 from a given floor, with the card it plays and the card the pile then turns.
// The events are compared in order, while the taken and lying cards are compared as sets.
struct SpecialCase {
  const char* name;
  std::vector<int> floor;
  int played;
  int flipped;
  Kinds events;
  std::vector<int> taken;  // what seat 0 holds afterwards, steals included
  std::vector<int> lying;  // the floor afterwards
};

class SpecialPlays : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialPlays, TakeAndStealAsTheRulesSay) {
  const auto& c = GetParam();
  // The flipped card goes on top of the pile, with a maple junk behind it so that the pile does
  // not run out in this turn. Each opponent starts with one plain and one double junk, so a steal
  // has a real choice to make.
  Round r = position_round(pos({{c.played, IRIS_JUNK_A}, {IRIS_JUNK_B}, {PEONY_JUNK_A}}, c.floor,
                               {c.flipped, MAPLE_JUNK_B}, JUNK_HOLDERS));
  const auto ev = must_apply(r, 0, play(c.played));
  EXPECT_EQ(kinds(ev), c.events);
  EXPECT_EQ(sorted(caps(r, 0)), sorted(c.taken));
  EXPECT_EQ(sorted(r.floor), sorted(c.lying));
  // This checks only who receives a stolen card and which card it is; the number of steals is
  // fixed by the event list above. The ppeok case has no steal events, so the loop finds nothing
  // there.
  for (const auto& e : ev) {
    if (e.at("e") != "steal") continue;
    EXPECT_EQ(e.at("to"), 0);
    // The cheapest junk goes: never the double while a plain one is there.
    EXPECT_TRUE(e.at("card") == PLUM_JUNK_A || e.at("card") == PLUM_JUNK_B) << e;
  }
}

// In jjok the turned card takes the card just played. In ppeok the played, the lying and the
// turned card make three of a month, and all stay. In ttadak two lie there, so the four go
// together and no pick is asked. In sseul two separate captures empty the floor. Each of these
// except ppeok steals one junk from each of the two opponents, hence two steal events.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialPlays,
    ::testing::Values(
        SpecialCase{"jjok",
                    {MAPLE_JUNK_A},
                    PINE_CRANE,
                    PINE_JUNK_A,
                    {"play", "flip", "capture", "special:jjok", "steal", "steal"},
                    {PINE_CRANE, PINE_JUNK_A, PLUM_JUNK_A, PLUM_JUNK_B},
                    {MAPLE_JUNK_A}},
        SpecialCase{"ppeok_on_the_first_turn",
                    {PINE_JUNK_A, MAPLE_JUNK_A},
                    PINE_CRANE,
                    PINE_JUNK_B,
                    {"play", "flip", "special:ppeok", "special:firstppeok"},
                    {},
                    {PINE_JUNK_A, PINE_CRANE, PINE_JUNK_B, MAPLE_JUNK_A}},
        SpecialCase{"ttadak",
                    {PINE_JUNK_A, PINE_JUNK_B, MAPLE_JUNK_A},
                    PINE_CRANE,
                    PINE_RIBBON,
                    {"play", "flip", "capture", "special:ttadak", "steal", "steal"},
                    {PINE_CRANE, PINE_JUNK_A, PINE_JUNK_B, PINE_RIBBON, PLUM_JUNK_A, PLUM_JUNK_B},
                    {MAPLE_JUNK_A}},
        SpecialCase{
            "sseul",
            {PINE_JUNK_A, CHERRY_JUNK_A},
            PINE_CRANE,
            CHERRY_JUNK_B,
            {"play", "flip", "capture", "capture", "special:sseul", "steal", "steal"},
            {PINE_CRANE, PINE_JUNK_A, CHERRY_JUNK_A, CHERRY_JUNK_B, PLUM_JUNK_A, PLUM_JUNK_B},
            {}},
        // Three of a month dealt to the floor: the fourth takes all four at once, a ttadak,
        // though nobody made a ppeok.
        SpecialCase{"dealt_stack_taken_by_the_played_card",
                    {PINE_JUNK_A, PINE_JUNK_B, PINE_RIBBON, MAPLE_JUNK_A},
                    PINE_CRANE,
                    CHERRY_JUNK_A,
                    {"play", "flip", "capture", "special:ttadak", "steal", "steal"},
                    {PINE_CRANE, PINE_JUNK_A, PINE_JUNK_B, PINE_RIBBON, PLUM_JUNK_A, PLUM_JUNK_B},
                    {MAPLE_JUNK_A, CHERRY_JUNK_A}},
        SpecialCase{"dealt_stack_taken_by_the_turned_card",
                    {PINE_JUNK_A, PINE_JUNK_B, PINE_RIBBON, MAPLE_JUNK_A},
                    CHERRY_JUNK_A,
                    PINE_CRANE,
                    {"play", "flip", "capture", "special:ttadak", "steal", "steal"},
                    {PINE_CRANE, PINE_JUNK_A, PINE_JUNK_B, PINE_RIBBON, PLUM_JUNK_A, PLUM_JUNK_B},
                    {MAPLE_JUNK_A, CHERRY_JUNK_A}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Turn, TakingSomeoneElsesPpeokEatsItAndStealsFromEachOpponent) {
  Round r =
      position_round(pos({{PINE_CRANE, IRIS_JUNK_A}, {PINE_RIBBON, IRIS_JUNK_B}, {PEONY_JUNK_A}},
                         {PINE_JUNK_A, MAPLE_JUNK_A}, {PINE_JUNK_B, CHERRY_JUNK_A, CHERRY_JUNK_B},
                         {{PLUM_JUNK_A}, {}, {PLUM_JUNK_B}}));
  // Seat 0's crane meets one pine junk and the pile turns the other, so three pines stay as a
  // stack. Seat 0 captures nothing and still has its plum junk for seat 1 to steal.
  must_apply(r, 0, play(PINE_CRANE));
  // The fourth pine takes the whole stack, and the turned cherry junk stays on the floor. One junk
  // comes from seat 0, who made the stack, and one from seat 2, who had no part in it.
  const auto ev = must_apply(r, 1, play(PINE_RIBBON));
  EXPECT_EQ(kinds(ev), (Kinds{"play", "flip", "capture", "special:ppeok_eat", "steal", "steal"}));
  EXPECT_EQ(sorted(caps(r, 1)),
            sorted({PINE_CRANE, PINE_RIBBON, PINE_JUNK_A, PINE_JUNK_B, PLUM_JUNK_A, PLUM_JUNK_B}));
  EXPECT_TRUE(caps(r, 0).empty());
  EXPECT_TRUE(caps(r, 2).empty());
}

// Played with two seats, so both stolen cards come from the same opponent. Seat 1 owns two plain
// junk and a double, and the double must be what is left.
TEST(Turn, TakingOnesOwnPpeokIsJappeokAndStealsTwoFromEachOpponent) {
  Round r = position_round(
      pos({{PINE_CRANE, PINE_RIBBON}, {IRIS_JUNK_B, IRIS_JUNK_A}}, {PINE_JUNK_A, MAPLE_JUNK_A},
          {PINE_JUNK_B, CHERRY_JUNK_A, CHERRY_JUNK_B, PEONY_JUNK_A},
          {{}, {PLUM_JUNK_A, PLUM_JUNK_B, PAUL_DOUBLE}}),
      2);
  must_apply(r, 0, play(PINE_CRANE));
  // Seat 1 has to leave the stack alone. Its iris finds no match and the pile turns CHERRY_JUNK_A,
  // which stays as the target for the flip of seat 0's next turn.
  must_apply(r, 1, play(IRIS_JUNK_B));
  // The ribbon takes the stack, then the turned CHERRY_JUNK_B takes the cherry lying there, which
  // is the second capture event. The steals are reported after both captures. The maple and seat
  // 1's iris remain, so the floor is not swept.
  const auto ev = must_apply(r, 0, play(PINE_RIBBON));
  // Once for the stack, not again as a ttadak: two junk, the cheapest first.
  EXPECT_EQ(kinds(ev),
            (Kinds{"play", "flip", "capture", "special:jappeok", "capture", "steal", "steal"}));
  EXPECT_EQ(caps(r, 1), (std::vector<int>{PAUL_DOUBLE}));
}

// The pile alternates between the seats: its first, third and fifth cards complete a three-card
// stack for seat 0, while the second and fourth are seat 1's flips. Reordering it would break all
// three ppeoks.
TEST(Turn, ThreePpeoksEndTheRoundAndTwoInARowAreNamed) {
  Round r = position_round(
      pos({{PINE_CRANE, PLUM_BIRD, CHERRY_BRIGHT, DEER},
           {IRIS_JUNK_A, PEONY_JUNK_A, CLOVER_JUNK_A, SWALLOW}},
          {PINE_JUNK_A, PLUM_JUNK_A, CHERRY_JUNK_A},
          {PINE_JUNK_B, MAPLE_JUNK_A, PLUM_JUNK_B, MAPLE_JUNK_B, CHERRY_JUNK_B, PAUL_JUNK_A}),
      2);
  EXPECT_EQ(kinds(must_apply(r, 0, play(PINE_CRANE))),
            (Kinds{"play", "flip", "special:ppeok", "special:firstppeok"}));
  must_apply(r, 1, play(IRIS_JUNK_A));
  // Seat 1's turn in between does not break the row; it is counted over seat 0's own turns. The
  // first-turn special is not repeated here.
  EXPECT_EQ(kinds(must_apply(r, 0, play(PLUM_BIRD))),
            (Kinds{"play", "flip", "special:ppeok", "special:twoppeok"}));
  must_apply(r, 1, play(PEONY_JUNK_A));
  // The third ppeok follows another one, so it is named twoppeok again, and then the round ends at
  // once, without asking for go or stop.
  const auto ev = must_apply(r, 0, play(CHERRY_BRIGHT));
  EXPECT_EQ(kinds(ev),
            (Kinds{"play", "flip", "special:ppeok", "special:twoppeok", "stop", "result"}));
  EXPECT_EQ(ev[4].at("reason"), "3ppeok");
  ASSERT_TRUE(r.over);
  EXPECT_EQ(r.result->winner, 0);
  EXPECT_EQ(r.result->reason, "3ppeok");
  EXPECT_EQ(r.result->score, 10);
  EXPECT_EQ(r.result->coins, (std::vector<long long>{100, -100}));
  // It would have been seat 1's turn next, but a finished round offers no moves.
  EXPECT_TRUE(legal(r, 1).empty());
}

// Seat 0 holds three pines and the fourth lies on the floor. The bomb spends three hand cards in
// one turn, and the two passes let the seat take later turns without playing from its shorter
// hand.
TEST(Turn, BombTakesAllFourStealsAndGivesTwoPasses) {
  Round r = position_round(
      pos({{PINE_CRANE, PINE_RIBBON, PINE_JUNK_A, IRIS_JUNK_A},
           {IRIS_JUNK_B, DEER},
           {PEONY_JUNK_A, SWALLOW}},
          {PINE_JUNK_B, MAPLE_JUNK_A},
          {CHERRY_JUNK_A, CLOVER_JUNK_A, CLOVER_JUNK_B, PAUL_JUNK_A, PAUL_JUNK_B}, JUNK_HOLDERS));
  const auto options = legal(r, 0);
  EXPECT_NE(std::find(options.begin(), options.end(), bomb(1)), options.end());
  // Three of a month in hand allow a shake only while the fourth is not on the floor. Here it is,
  // so the bomb is offered and no option may carry the shake mark.
  for (const auto& a : options) EXPECT_FALSE(a.can_shake) << "the fourth lies on the floor";
  const auto ev = must_apply(r, 0, bomb(1));
  // The steals, one from each opponent, come without a special event of their own. The pile still
  // turns a card, the cherry junk, which finds no match and stays.
  EXPECT_EQ(kinds(ev), (Kinds{"bomb", "flip", "capture", "steal", "steal"}));
  EXPECT_EQ(ev[0].at("cards"), (boost::json::array{PINE_CRANE, PINE_RIBBON, PINE_JUNK_A}));
  EXPECT_EQ(sorted(caps(r, 0)),
            sorted({PINE_CRANE, PINE_RIBBON, PINE_JUNK_A, PINE_JUNK_B, PLUM_JUNK_A, PLUM_JUNK_B}));
  EXPECT_EQ(r.bombs[0], 1);
  EXPECT_EQ(r.passes[0], 2);
  EXPECT_EQ(r.hands[0], (std::vector<int>{IRIS_JUNK_A}));

  // The other two seats move only to bring the turn back to seat 0.
  must_apply(r, 1, play(DEER));
  must_apply(r, 2, play(SWALLOW));
  // The pass is offered beside the plays of the remaining hand card, as the last entry. Using it
  // costs one pass and turns a pile card while the hand stays as it was.
  EXPECT_EQ(legal_json(r, 0).back(), (boost::json::object{{"t", "flip"}}));
  EXPECT_EQ(kinds(must_apply(r, 0, flip())), (Kinds{"pass", "flip"}));
  EXPECT_EQ(r.passes[0], 1);
  EXPECT_EQ(r.hands[0], (std::vector<int>{IRIS_JUNK_A}));
}

TEST(Turn, ShakeShowsTheThreeCardsAndIsOnlyOfferedForThem) {
  Round r = position_round(
      pos({{PINE_CRANE, PINE_RIBBON, PINE_JUNK_A, IRIS_JUNK_A}, {IRIS_JUNK_B}, {PEONY_JUNK_A}},
          {MAPLE_JUNK_A}, {CHERRY_JUNK_A, CHERRY_JUNK_B}));
  const auto offered = legal_json(r, 0);
  // Entries follow the hand order, so index 0 is a card of the triple and index 3 is the single
  // iris. No pine lies on the floor, so no bomb is offered.
  EXPECT_EQ(offered[0],
            (boost::json::object{{"t", "play"}, {"card", PINE_CRANE}, {"canShake", true}}));
  EXPECT_EQ(offered[3],
            (boost::json::object{{"t", "play"}, {"card", IRIS_JUNK_A}, {"canShake", false}}));
  const Round before = r;
  // The seat does hold a triple, but the iris is not part of it, so the shake is refused together
  // with the play.
  const auto refused = apply(r, 0, play(IRIS_JUNK_A, true));
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(view(r, 0), view(before, 0));

  // Any card of the triple may carry the shake, here the middle one. The event shows all three
  // cards, not just the played one, and comes before the play.
  const auto ev = must_apply(r, 0, play(PINE_RIBBON, true));
  EXPECT_EQ(kinds(ev), (Kinds{"shake", "play", "flip"}));
  EXPECT_EQ(ev[0].at("cards"), (boost::json::array{PINE_CRANE, PINE_RIBBON, PINE_JUNK_A}));
  EXPECT_EQ(r.shakes[0], 1);
  // Shake counts are public: seat 2 sees the one made by seat 0.
  EXPECT_EQ(view(r, 2).at("shakes"), (boost::json::array{1, 0, 0}));
}

// The drawn iris goes into the hand in place of the bonus card. It is not turned onto the floor,
// so no flip is reported, and the seat still has two cards and the turn.
TEST(Turn, BonusFromTheHandIsCapturedAndTheSeatDrawsAndPlaysAgain) {
  Round r = position_round(pos({{BONUS_3, PINE_CRANE}, {IRIS_JUNK_B}, {PEONY_JUNK_A}},
                               {MAPLE_JUNK_A}, {IRIS_JUNK_A, CHERRY_JUNK_B}));
  const auto ev = must_apply(r, 0, play(BONUS_3));
  EXPECT_EQ(kinds(ev), (Kinds{"play", "bonus"}));
  EXPECT_EQ(caps(r, 0), (std::vector<int>{BONUS_3}));
  EXPECT_EQ(r.hands[0], (std::vector<int>{PINE_CRANE, IRIS_JUNK_A}));
  EXPECT_EQ(r.pile, (std::vector<int>{CHERRY_JUNK_B}));
  EXPECT_EQ(r.turn, 0);
  EXPECT_EQ(r.phase, Phase::Play);
}

// A bonus card has no month to match, so it goes straight to the seat whose turn it is and a
// second card is turned in its place. The crane and the turned cherry find no match, so the bonus
// is the only capture.
TEST(Turn, BonusFromThePileGoesToTheFlipperAndThePileFlipsAgain) {
  Round r = position_round(pos({{PINE_CRANE, IRIS_JUNK_A}, {IRIS_JUNK_B}, {PEONY_JUNK_A}},
                               {MAPLE_JUNK_A}, {BONUS_2A, CHERRY_JUNK_A, CHERRY_JUNK_B}));
  const auto ev = must_apply(r, 0, play(PINE_CRANE));
  EXPECT_EQ(kinds(ev), (Kinds{"play", "flip", "bonus", "flip"}));
  EXPECT_EQ(ev[1].at("card"), BONUS_2A);
  EXPECT_EQ(caps(r, 0), (std::vector<int>{BONUS_2A}));
  EXPECT_EQ(sorted(r.floor), sorted({MAPLE_JUNK_A, PINE_CRANE, CHERRY_JUNK_A}));
}

TEST(Turn, IllegalMovesAreRefusedAndChangeNothing) {
  Round r = position_round(pos({{PINE_CRANE, IRIS_JUNK_A}, {IRIS_JUNK_B}, {PEONY_JUNK_A}},
                               {PINE_JUNK_A}, {CHERRY_JUNK_A, CHERRY_JUNK_B}));
  // The cases cover the wrong seat, cards not in the hand, moves of another phase, a flip without
  // a pass, and a bomb and a shake without a triple. They share one round, which works only
  // because each refusal leaves it unchanged.
  const struct {
    int seat;
    Action action;
  } cases[] = {{1, play(IRIS_JUNK_B)},
               {0, play(IRIS_JUNK_B)},
               {0, play(99)},
               {0, pick(PINE_JUNK_A)},
               {0, go()},
               {0, stop()},
               {0, flip()},
               {0, bomb(1)},
               {-1, play(PINE_CRANE)},
               {0, play(PINE_CRANE, true)}};
  // Taken once, before the first case, so a change made by any refused move would show in its own
  // case and in the following ones.
  const auto before = view(r, 0);
  for (const auto& c : cases) {
    const auto res = apply(r, c.seat, c.action);
    EXPECT_FALSE(res.ok()) << boost::json::serialize(action_json(c.action));
    EXPECT_TRUE(res.events.empty());
    EXPECT_EQ(view(r, 0), before);
  }
}

}  // namespace
}  // namespace drovik::rules
