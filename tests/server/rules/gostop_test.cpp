// The GO or STOP decision, GO points, nagari and the settlement of a finished round.
#include <gtest/gtest.h>

#include <functional>

#include "tests/server/rules/round_fixture.hpp"

namespace drovik::rules {
namespace {

using namespace testing;
using namespace testing::id;
using Kinds = std::vector<std::string>;

TEST(GoStop, ReachingTheThresholdAsksGoOrStopAndAGoPaysAPointLater) {
  Round r = position_round(
      pos({{MOON, IRIS_JUNK_A, PHOENIX}, {DEER, IRIS_RIBBON}, {SWALLOW, CLOVER_RIBBON}},
          {PAMPAS_JUNK_A, PAUL_JUNK_A, MAPLE_JUNK_A},
          {CLOVER_JUNK_A, CLOVER_JUNK_B, PEONY_JUNK_A, PEONY_JUNK_B, CHRYS_JUNK_A, CHRYS_JUNK_B,
           WISTERIA_JUNK_A},
          {{PINE_CRANE, CHERRY_BRIGHT}, {}, {}}));
  auto ev = must_apply(r, 0, play(MOON));
  EXPECT_EQ(kinds(ev).back(), "drovik");
  EXPECT_EQ(view(r, 0).at("phase"), "drovik");
  EXPECT_EQ(legal_json(r, 0), (boost::json::array{{{"t", "go"}}, {{"t", "stop"}}}));
  EXPECT_EQ(r.turn, 0);

  ev = must_apply(r, 0, go());
  EXPECT_EQ(kinds(ev), (Kinds{"go"}));
  EXPECT_EQ(ev[0].at("n"), 1);
  EXPECT_EQ(r.turn, 1);
  EXPECT_EQ(view(r, 2).at("go"), (boost::json::array{1, 0, 0}));

  must_apply(r, 1, play(DEER));
  must_apply(r, 2, play(SWALLOW));
  // Two more junk leave the points at three: no new decision after the GO.
  ev = must_apply(r, 0, play(IRIS_JUNK_A));
  EXPECT_FALSE(has_kind(ev, "drovik"));
  EXPECT_EQ(r.turn, 1);
  must_apply(r, 1, play(IRIS_RIBBON));
  must_apply(r, 2, play(CLOVER_RIBBON));
  // The fourth bright raises the points with the hand empty: the seat stops by itself.
  ev = must_apply(r, 0, play(PHOENIX));
  const auto end = kinds(ev);
  EXPECT_EQ(Kinds(end.end() - 2, end.end()), (Kinds{"stop", "result"}));
  ASSERT_TRUE(r.over);
  const auto j = result_json(*r.result);
  EXPECT_EQ(j.at("winner"), 0);
  EXPECT_EQ(j.at("score"), 5);
  EXPECT_EQ(j.at("breakdown").at("parts"), (boost::json::object{{"gwang", 4}, {"GO", 1}}));
  EXPECT_EQ(r.result->coins, (std::vector<long long>{200, -100, -100}));
}

TEST(GoStop, StopEndsTheRoundForTheCaller) {
  Round r = position_round(pos({{MOON, IRIS_JUNK_A}, {DEER}, {SWALLOW}}, {PAMPAS_JUNK_A},
                               {CLOVER_JUNK_A, CLOVER_JUNK_B, PEONY_JUNK_A},
                               {{PINE_CRANE, CHERRY_BRIGHT}, {PHOENIX}, {RAIN_MAN}}));
  must_apply(r, 0, play(MOON));
  const auto ev = must_apply(r, 0, stop());
  EXPECT_EQ(kinds(ev), (Kinds{"stop", "result"}));
  EXPECT_EQ(ev[0].at("reason"), "stop");
  EXPECT_EQ(r.result->score, 3);
  EXPECT_EQ(r.result->coins, (std::vector<long long>{60, -30, -30}));
}

// A finished position: seat 0 holds the winning captures and is asked GO or STOP.
Round deciding(int seats, std::vector<std::vector<int>> captured,
               const std::function<void(Round&, RoundConfig&)>& tweak = {}) {
  RoundConfig cfg = config_for(seats);
  std::vector<std::vector<int>> hands = {{BONUS_2A}, {BONUS_2B}, {BONUS_3}};
  hands.resize(static_cast<std::size_t>(seats));
  // The tweak runs twice: first for the config (on a blank round, whose per-seat lists are
  // empty), then on the built round.
  Round probe;
  if (tweak) tweak(probe, cfg);
  Round r = position_round(pos(hands, {}, {}, std::move(captured)), cfg);
  if (tweak) tweak(r, cfg);
  r.phase = Phase::Drovik;
  r.turn = 0;
  return r;
}

TEST(GoStop, GoAddsAPointEachAndDoublesFromTheThirdOn) {
  const struct {
    int go;
    int score;
  } cases[] = {{0, 3}, {1, 4}, {2, 5}, {3, 12}, {4, 28}, {5, 64}};
  for (const auto& c : cases) {
    Round r = deciding(3, {{PINE_CRANE, CHERRY_BRIGHT, MOON}, {PHOENIX}, {RAIN_MAN}},
                       [&](Round& rr, RoundConfig&) {
                         if (!rr.go.empty()) rr.go[0] = c.go;
                       });
    must_apply(r, 0, stop());
    EXPECT_EQ(r.result->score, c.score) << c.go << " GO";
    const auto& b = r.result->breakdown;
    if (c.go >= 3) {
      // The doubling has a line of its own, so the lines add up to the total.
      ASSERT_GE(b.size(), 2u);
      EXPECT_EQ(b[b.size() - 2], (std::pair<std::string, int>{"GO", c.go}));
      EXPECT_EQ(b.back().first, "GO x" + std::to_string(1 << (c.go - 2)));
    } else if (c.go > 0) {
      EXPECT_EQ(b.back(), (std::pair<std::string, int>{"GO", c.go}));
    } else {
      EXPECT_EQ(b.back().first, "gwang");
    }
    int sum = 0;
    for (const auto& [key, points] : b) sum += points;
    EXPECT_EQ(sum, c.score) << c.go << " GO";
    EXPECT_EQ(r.result->coins[0], 2LL * c.score * 10);
  }
}

const std::vector<int> TEN_JUNK = {PINE_JUNK_A,   PINE_JUNK_B,   PLUM_JUNK_A,     PLUM_JUNK_B,
                                   CHERRY_JUNK_A, CHERRY_JUNK_B, WISTERIA_JUNK_A, WISTERIA_JUNK_B,
                                   IRIS_JUNK_A,   IRIS_JUNK_B};
const std::vector<int> BRIGHTS = {PINE_CRANE, CHERRY_BRIGHT, MOON};

// Three brights and ten junk: 4 points, pi-bak for a loser with five junk or fewer.
const std::vector<int> LOSING_JUNK_WIN = {
    PINE_CRANE,      CHERRY_BRIGHT, MOON,          PINE_JUNK_A,   PINE_JUNK_B,
    PLUM_JUNK_A,     PLUM_JUNK_B,   CHERRY_JUNK_A, CHERRY_JUNK_B, WISTERIA_JUNK_A,
    WISTERIA_JUNK_B, IRIS_JUNK_A,   IRIS_JUNK_B};
// Six animals, the sake cup and nine junk: 3 points with seven animals, or 4 with eleven junk.
const std::vector<int> WINNER_WITH_SAKE = {
    PLUM_BIRD,     WISTERIA_BIRD,   IRIS_ANIMAL,     PEONY_ANIMAL, CLOVER_ANIMAL, DEER,
    SAKE,          PINE_JUNK_A,     PINE_JUNK_B,     PLUM_JUNK_A,  PLUM_JUNK_B,   CHERRY_JUNK_A,
    CHERRY_JUNK_B, WISTERIA_JUNK_A, WISTERIA_JUNK_B, IRIS_JUNK_A};

struct PayCase {
  const char* name;
  int seats;
  std::vector<std::vector<int>> captured;  // seat 0 wins
  std::function<void(Round&, RoundConfig&)> tweak;
  std::vector<long long> coins;
  std::vector<std::string> lines;  // per loser: "seat: kind xN, ..."
};

std::string describe(const PayLine& line) {
  std::string s = std::to_string(line.seat) + ":";
  for (const auto& m : line.mults) s += " " + m.kind + " x" + std::to_string(m.x);
  return s;
}

class Payout : public ::testing::TestWithParam<PayCase> {};

TEST_P(Payout, MultipliesPointsAndStakePerLoser) {
  const auto& c = GetParam();
  Round r = deciding(c.seats, c.captured, c.tweak);
  must_apply(r, 0, stop());
  ASSERT_TRUE(r.result);
  EXPECT_EQ(r.result->coins, c.coins);
  std::vector<std::string> lines;
  for (const auto& l : r.result->lines) lines.push_back(describe(l));
  EXPECT_EQ(lines, c.lines);
}

void no_op(Round&, RoundConfig&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, Payout,
    ::testing::Values(
        // Junk win: 1 point x 10 stake. Five junk is pi-bak with three players, six is not.
        PayCase{
            "pibak_at_five_not_six",
            3,
            {TEN_JUNK,
             {PEONY_JUNK_A, PEONY_JUNK_B, CLOVER_JUNK_A, CLOVER_JUNK_B, PAMPAS_JUNK_A},
             {PAMPAS_JUNK_B, CHRYS_JUNK_A, CHRYS_JUNK_B, MAPLE_JUNK_A, MAPLE_JUNK_B, PAUL_JUNK_A}},
            no_op,
            {30, -20, -10},
            {"1: pibak x2", "2:"}},
        // Head-to-head draws the line at seven; the double junk counts two.
        PayCase{"matgo_pibak_at_seven",
                2,
                {TEN_JUNK,
                 {PAUL_DOUBLE, PEONY_JUNK_A, PEONY_JUNK_B, CLOVER_JUNK_A, CLOVER_JUNK_B,
                  PAMPAS_JUNK_A}},
                no_op,
                {20, -20},
                {"1: pibak x2"}},
        PayCase{"matgo_no_pibak_at_eight",
                2,
                {TEN_JUNK,
                 {PAUL_DOUBLE, PEONY_JUNK_A, PEONY_JUNK_B, CLOVER_JUNK_A, CLOVER_JUNK_B,
                  PAMPAS_JUNK_A, PAMPAS_JUNK_B}},
                no_op,
                {10, -10},
                {"1:"}},
        // A bright win against a seat without brights; no pi-bak since no junk was scored.
        PayCase{"gwangbak",
                3,
                {BRIGHTS, {}, {RAIN_MAN}},
                no_op,
                {90, -60, -30},
                {"1: gwangbak x2", "2:"}},
        PayCase{
            "meongbak",
            3,
            {{PLUM_BIRD, WISTERIA_BIRD, IRIS_ANIMAL, PEONY_ANIMAL, CLOVER_ANIMAL, DEER, SWALLOW},
             {PHOENIX},
             {RAIN_MAN}},
            no_op,
            {120, -60, -60},
            {"1: meongbak x2", "2: meongbak x2"}},
        PayCase{"shake_and_bomb_double_each",
                3,
                {BRIGHTS, {PHOENIX}, {RAIN_MAN}},
                [](Round& r, RoundConfig&) {
                  if (r.shakes.empty()) return;
                  r.shakes[0] = 1;
                  r.bombs[0] = 1;
                },
                {240, -120, -120},
                {"1: shake x4", "2: shake x4"}},
        PayCase{"mission_done",
                3,
                {BRIGHTS, {PHOENIX}, {RAIN_MAN}},
                [](Round& r, RoundConfig&) {
                  r.mission = Mission{3, {PINE_CRANE, MOON}, ""};
                },
                {180, -90, -90},
                {"1: mission x3", "2: mission x3"}},
        PayCase{"mission_missed",
                3,
                {BRIGHTS, {PHOENIX}, {RAIN_MAN}},
                [](Round& r, RoundConfig&) {
                  r.mission = Mission{3, {}, "godori"};
                },
                {60, -30, -30},
                {"1:", "2:"}},
        PayCase{"after_a_nagari",
                3,
                {BRIGHTS, {PHOENIX}, {RAIN_MAN}},
                [](Round&, RoundConfig& cfg) { cfg.mult = 2; },
                {120, -60, -60},
                {"1: nagari x2", "2: nagari x2"}},
        // A loser who called GO pays what both losers owe.
        PayCase{"gobak",
                3,
                {BRIGHTS, {PHOENIX}, {RAIN_MAN}},
                [](Round& r, RoundConfig&) {
                  if (r.go.empty()) return;
                  r.go[1] = 1;
                  r.last_go = 1;
                },
                {60, -60, 0},
                {"1: gobak x2", "2:"}},
        // In Matgo there is nobody else to pay for: the GO caller pays double.
        PayCase{"matgo_gobak_doubles",
                2,
                {BRIGHTS, {PHOENIX}},
                [](Round& r, RoundConfig&) {
                  if (r.go.empty()) return;
                  r.go[1] = 1;
                  r.last_go = 1;
                },
                {60, -60},
                {"1: gobak x2"}},
        // A losing holder reads the sake cup as double junk when that spares the pi-bak: four
        // junk and the cup make six.
        PayCase{"losing_sake_holder_reads_it_as_junk",
                3,
                {LOSING_JUNK_WIN,
                 {PHOENIX, SAKE, PEONY_JUNK_A, PEONY_JUNK_B, CLOVER_JUNK_A, CLOVER_JUNK_B},
                 {RAIN_MAN}},
                no_op,
                {120, -40, -80},
                {"1:", "2: pibak x2"}},
        // ... and as an animal when the junk reading would not spare it anyway.
        PayCase{
            "losing_sake_holder_keeps_it_an_animal",
            3,
            {{PLUM_BIRD, WISTERIA_BIRD, IRIS_ANIMAL, PEONY_ANIMAL, CLOVER_ANIMAL, DEER, SWALLOW},
             {PHOENIX, SAKE, PEONY_JUNK_A},
             {RAIN_MAN}},
            no_op,
            {120, -60, -60},
            {"1: meongbak x2", "2: meongbak x2"}},
        // A winning holder reads it the way that wins most: as the seventh animal (3 points,
        // meong-bak) rather than as junk (4 points, nobody on pi-bak).
        PayCase{"winning_sake_holder_reads_it_for_the_most_coins",
                3,
                {WINNER_WITH_SAKE,
                 {PHOENIX, IRIS_JUNK_B, PEONY_JUNK_A, PEONY_JUNK_B, CLOVER_JUNK_A, CLOVER_JUNK_B,
                  PAMPAS_JUNK_A},
                 {RAIN_MAN, PAMPAS_JUNK_B, CHRYS_JUNK_A, CHRYS_JUNK_B, MAPLE_JUNK_A, MAPLE_JUNK_B,
                  PAUL_JUNK_A}},
                no_op,
                {120, -60, -60},
                {"1: meongbak x2", "2: meongbak x2"}},
        // Nobody pays more than it has; the winner gets what was paid.
        PayCase{"loser_short_of_coins",
                3,
                {BRIGHTS, {PHOENIX}, {RAIN_MAN}},
                [](Round&, RoundConfig& cfg) {
                  cfg.balances = {1000, 25, 0};
                },
                {25, -25, 0},
                {"1:", "2:"}},
        PayCase{"free_table",
                3,
                {BRIGHTS, {}, {RAIN_MAN}},
                [](Round&, RoundConfig& cfg) { cfg.stake = 0; },
                {0, 0, 0},
                {"1: gwangbak x2", "2:"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GoStop, TheResultSaysHowTheSakeCupWasRead) {
  const struct {
    std::vector<std::vector<int>> captured;
    boost::json::value sake;  // null: no "sake" in the result
    int score;
  } cases[] = {
      {{LOSING_JUNK_WIN,
        {PHOENIX, SAKE, PEONY_JUNK_A, PEONY_JUNK_B, CLOVER_JUNK_A, CLOVER_JUNK_B},
        {RAIN_MAN}},
       {{"seat", 1}, {"asPi", true}},
       4},
      // Both readings cost the same: the cup stays an animal.
      {{LOSING_JUNK_WIN, {PHOENIX, SAKE, PEONY_JUNK_A}, {RAIN_MAN}},
       {{"seat", 1}, {"asPi", false}},
       4},
      {{WINNER_WITH_SAKE,
        {PHOENIX, IRIS_JUNK_B, PEONY_JUNK_A, PEONY_JUNK_B, CLOVER_JUNK_A, CLOVER_JUNK_B,
         PAMPAS_JUNK_A},
        {RAIN_MAN, PAMPAS_JUNK_B, CHRYS_JUNK_A, CHRYS_JUNK_B, MAPLE_JUNK_A, MAPLE_JUNK_B,
         PAUL_JUNK_A}},
       {{"seat", 0}, {"asPi", false}},
       3},
      // Against losers without junk the cup as junk wins more: 4 points, both on pi-bak.
      {{WINNER_WITH_SAKE, {PHOENIX}, {RAIN_MAN}}, {{"seat", 0}, {"asPi", true}}, 4},
      {{LOSING_JUNK_WIN, {PHOENIX}, {RAIN_MAN}}, nullptr, 4},
  };
  for (const auto& c : cases) {
    Round r = deciding(3, c.captured);
    must_apply(r, 0, stop());
    const auto j = result_json(*r.result);
    if (c.sake.is_null())
      EXPECT_FALSE(j.contains("sake"));
    else
      EXPECT_EQ(j.at("sake"), c.sake);
    EXPECT_EQ(j.at("score"), c.score);
  }
}

TEST(GoStop, AnEmptyPileWithNobodyStoppedIsANagariThatDoublesTheNext) {
  for (int mult : {1, 2}) {
    RoundConfig cfg = config_for(3);
    cfg.mult = mult;
    Round r = position_round(pos({{IRIS_JUNK_A}, {PEONY_JUNK_A}, {CLOVER_JUNK_A}}, {MAPLE_JUNK_A},
                                 {PAUL_JUNK_A, RAIN_RIBBON, SWALLOW}),
                             cfg);
    EXPECT_EQ(view(r, 0).at("mult"), mult);
    must_apply(r, 0, play(IRIS_JUNK_A));
    must_apply(r, 1, play(PEONY_JUNK_A));
    const auto end = kinds(must_apply(r, 2, play(CLOVER_JUNK_A)));
    EXPECT_EQ(Kinds(end.end() - 2, end.end()), (Kinds{"nagari", "result"}));
    ASSERT_TRUE(r.over);
    const auto j = result_json(*r.result);
    EXPECT_EQ(j.at("nagari"), true);
    EXPECT_EQ(j.at("winner"), -1);
    EXPECT_EQ(j.at("nextMult"), 2 * mult);
    EXPECT_FALSE(j.contains("score"));
    EXPECT_FALSE(j.contains("breakdown"));
    EXPECT_EQ(j.at("coins"), (boost::json::array{0, 0, 0}));
  }
}

TEST(GoStop, ResultJsonHasTheRecordShape) {
  Round r = deciding(3, {BRIGHTS, {}, {RAIN_MAN}}, [](Round& rr, RoundConfig&) {
    rr.mission = Mission{2, {PINE_CRANE, MOON}, ""};
  });
  must_apply(r, 0, stop());
  const auto j = result_json(*r.result);
  EXPECT_EQ(j.at("reason"), "stop");
  EXPECT_EQ(j.at("mission"),
            (boost::json::object{{"mult", 2}, {"cards", {PINE_CRANE, MOON}}, {"done", true}}));
  EXPECT_EQ(j.at("lines").as_array()[0],
            (boost::json::object{
                {"seat", 1},
                {"mults", {{{"kind", "gwangbak"}, {"x", 2}}, {{"kind", "mission"}, {"x", 2}}}}}));
  EXPECT_EQ(j.at("coins"), (boost::json::array{180, -120, -60}));
  EXPECT_FALSE(j.contains("levelUps"));
}

}  // namespace
}  // namespace drovik::rules
