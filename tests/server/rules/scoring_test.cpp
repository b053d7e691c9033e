/*
 * Pins what a pile of captured cards is worth. Each table row goes through score_captures on the
 * test deck, and its parts, total and the place given to the sake cup are compared with the row.
 * The tests after the table cover what the rows leave out: the raw counts behind the points, the
 * order of the parts, and the JSON form.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "server/rules/scoring.hpp"
#include "tests/server/rules/round_fixture.hpp"

namespace drovik::rules {
namespace {

using namespace testing::id;

struct ScoreCase {
  // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<int> captured;
  // Lists only the parts that score. An empty map means the captures are worth nothing, and a part
  // the scorer adds beyond these fails the row.
  std::map<std::string, int> parts;
  // Rows may leave this out, which also asserts that the cup was not moved to the junk.
  bool sake_as_pi = false;
};

class ScoringRows : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoringRows, GivesTheTablePoints) {
  const auto& c = GetParam();
  const ScoreCard s = score_captures(*testing::test_deck(), c.captured);
  // Copying into a map drops the order of the parts, so a row checks names and points only; the
  // order has its own test below.
  std::map<std::string, int> got(s.parts.begin(), s.parts.end());
  EXPECT_EQ(got, c.parts);
  // Summed from the expected parts, not the returned ones, so a wrong total shows even when the
  // scorer agrees with itself.
  int sum = 0;
  for (const auto& [k, v] : c.parts) sum += v;
  EXPECT_EQ(s.total, sum);
  EXPECT_EQ(s.sake_as_pi, c.sake_as_pi);
}

// One short of the ten junk at which points begin, so a row can add a card or two and land exactly
// on a threshold.
const std::vector<int> NINE_JUNK = {PINE_JUNK_A,     PINE_JUNK_B,     PLUM_JUNK_A,
                                    PLUM_JUNK_B,     CHERRY_JUNK_A,   CHERRY_JUNK_B,
                                    WISTERIA_JUNK_A, WISTERIA_JUNK_B, IRIS_JUNK_A};

// Takes the list by value, so NINE_JUNK stays unchanged for the other rows.
std::vector<int> plus(std::vector<int> a, std::initializer_list<int> more) {
  a.insert(a.end(), more);
  return a;
}

// Many rows sit on either side of a limit. Junk scores its count less nine: nine give nothing, ten
// give 1, twelve give 3. Cards worth more move the count, so nine and PAUL_DOUBLE make eleven for
// 2 points, and seven and BONUS_3 make ten for 1. RAIN_MAN lowers three brights from 3 to 2 but
// leaves four at 4. Sets add to the ribbon count, so two sets in six ribbons give 2 + 3 + 3. In
// the tie row the cup scores nothing either way and stays an animal.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScoringRows,
    ::testing::Values(
        ScoreCase{"two_brights", {PINE_CRANE, MOON}, {}},
        ScoreCase{"three_brights", {PINE_CRANE, CHERRY_BRIGHT, MOON}, {{"gwang", 3}}},
        ScoreCase{"three_with_rain_man", {PINE_CRANE, CHERRY_BRIGHT, RAIN_MAN}, {{"gwang", 2}}},
        ScoreCase{
            "four_with_rain_man", {PINE_CRANE, CHERRY_BRIGHT, MOON, RAIN_MAN}, {{"gwang", 4}}},
        ScoreCase{
            "five_brights", {PINE_CRANE, CHERRY_BRIGHT, MOON, PHOENIX, RAIN_MAN}, {{"gwang", 15}}},
        ScoreCase{"four_animals", {IRIS_ANIMAL, PEONY_ANIMAL, CLOVER_ANIMAL, DEER}, {}},
        ScoreCase{"five_animals",
                  {IRIS_ANIMAL, PEONY_ANIMAL, CLOVER_ANIMAL, DEER, SWALLOW},
                  {{"yeol", 1}}},
        ScoreCase{"six_animals",
                  {IRIS_ANIMAL, PEONY_ANIMAL, CLOVER_ANIMAL, DEER, SWALLOW, GEESE},
                  {{"yeol", 2}}},
        ScoreCase{"godori", {PLUM_BIRD, WISTERIA_BIRD, GEESE}, {{"godori", 5}}},
        ScoreCase{"godori_in_five_animals",
                  {PLUM_BIRD, WISTERIA_BIRD, GEESE, DEER, SWALLOW},
                  {{"yeol", 1}, {"godori", 5}}},
        ScoreCase{"five_ribbons",
                  {WISTERIA_RIBBON, IRIS_RIBBON, PEONY_RIBBON, MAPLE_RIBBON, RAIN_RIBBON},
                  {{"tti", 1}}},
        ScoreCase{"red_poem", {PINE_RIBBON, PLUM_RIBBON, CHERRY_RIBBON}, {{"hongdan", 3}}},
        ScoreCase{"blue", {PEONY_RIBBON, CHRYS_RIBBON, MAPLE_RIBBON}, {{"cheongdan", 3}}},
        ScoreCase{"plain", {WISTERIA_RIBBON, IRIS_RIBBON, CLOVER_RIBBON}, {{"chodan", 3}}},
        ScoreCase{
            "two_sets_and_six_ribbons",
            {PINE_RIBBON, PLUM_RIBBON, CHERRY_RIBBON, PEONY_RIBBON, CHRYS_RIBBON, MAPLE_RIBBON},
            {{"tti", 2}, {"hongdan", 3}, {"cheongdan", 3}}},
        ScoreCase{"nine_junk", NINE_JUNK, {}},
        ScoreCase{"ten_junk", plus(NINE_JUNK, {IRIS_JUNK_B}), {{"pi", 1}}},
        ScoreCase{
            "twelve_junk", plus(NINE_JUNK, {IRIS_JUNK_B, PEONY_JUNK_A, PEONY_JUNK_B}), {{"pi", 3}}},
        ScoreCase{"double_junk_counts_two", plus(NINE_JUNK, {PAUL_DOUBLE}), {{"pi", 2}}},
        ScoreCase{"triple_bonus_counts_three",
                  {PINE_JUNK_A, PINE_JUNK_B, PLUM_JUNK_A, PLUM_JUNK_B, CHERRY_JUNK_A, CHERRY_JUNK_B,
                   WISTERIA_JUNK_A, BONUS_3},
                  {{"pi", 1}}},
        // The cup completes five animals: worth more there than as two junk of eight.
        ScoreCase{"sake_as_animal",
                  {SAKE, IRIS_ANIMAL, PEONY_ANIMAL, CLOVER_ANIMAL, DEER, PINE_JUNK_A},
                  {{"yeol", 1}}},
        // Eight junk and the cup make ten junk; as an animal it would score nothing.
        ScoreCase{"sake_as_junk",
                  {SAKE, PINE_JUNK_A, PINE_JUNK_B, PLUM_JUNK_A, PLUM_JUNK_B, CHERRY_JUNK_A,
                   CHERRY_JUNK_B, WISTERIA_JUNK_A, WISTERIA_JUNK_B},
                  {{"pi", 1}},
                  true},
        ScoreCase{"sake_tie_stays_animal", {SAKE, PINE_JUNK_A}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scoring, CountsFollowTheSakeCupsPlace) {
  const auto deck = testing::test_deck();
  // Eight junk and the cup as two reach ten and score 1, while two animals would score nothing.
  // The cup therefore leaves the animals, and DEER is the only one still counted.
  const ScoreCard as_pi =
      score_captures(*deck, {SAKE, PINE_JUNK_A, PINE_JUNK_B, PLUM_JUNK_A, PLUM_JUNK_B,
                             CHERRY_JUNK_A, CHERRY_JUNK_B, WISTERIA_JUNK_A, WISTERIA_JUNK_B, DEER});
  EXPECT_EQ(as_pi.pi, 10);
  EXPECT_EQ(as_pi.yeol, 1);
  // The two double cards make four junk, and the cup would lift that only to six, still short of
  // ten. Neither place scores, so it stays an animal beside DEER.
  const ScoreCard as_animal = score_captures(*deck, {SAKE, DEER, PAUL_DOUBLE, BONUS_2A});
  EXPECT_EQ(as_animal.pi, 4);
  EXPECT_EQ(as_animal.yeol, 2);
}

TEST(Scoring, PartsComeInBreakdownOrderAndJsonKeepsIt) {
  // Scores in seven parts at once: 3 for brights, 1 for five animals, 5 for godori, 2 for six
  // ribbons, 3 for each of two ribbon sets and 1 for ten junk, 18 in all. The junk is listed first
  // although its part comes last, so the order of the parts cannot simply follow the captures.
  const std::vector<int> caps = {PINE_JUNK_A,   PINE_JUNK_B,     PLUM_JUNK_A,   PLUM_JUNK_B,
                                 CHERRY_JUNK_A, CHERRY_JUNK_B,   IRIS_JUNK_A,   IRIS_JUNK_B,
                                 PEONY_JUNK_A,  PEONY_JUNK_B,    PINE_RIBBON,   PLUM_RIBBON,
                                 CHERRY_RIBBON, WISTERIA_RIBBON, IRIS_RIBBON,   CLOVER_RIBBON,
                                 PLUM_BIRD,     WISTERIA_BIRD,   GEESE,         DEER,
                                 SWALLOW,       PINE_CRANE,      CHERRY_BRIGHT, MOON};
  const ScoreCard s = score_captures(*testing::test_deck(), caps);
  std::vector<std::string> keys;
  for (const auto& [k, v] : s.parts) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"gwang", "yeol", "godori", "tti", "hongdan", "chodan",
                                            "pi"}));
  const auto j = score_json(s);
  std::vector<std::string> json_keys;
  // A Boost.JSON object iterates in insertion order, so this shows that score_json writes the
  // parts in the order it was given them.
  for (const auto& kv : j.at("parts").as_object()) json_keys.emplace_back(kv.key());
  EXPECT_EQ(json_keys, keys);
  EXPECT_EQ(j.at("counts").at("tti").as_int64(), 6);
  EXPECT_EQ(j.at("total").as_int64(), s.total);
}

}  // namespace
}  // namespace drovik::rules
