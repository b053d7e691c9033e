// The redraw from hand-made snapshots: the top lines, the opponents' tags and points, the floor's
// badges, the capture strips and their spacing, the hand's tappability, the watcher's view, the
// turn timer and the waiting countdown.

#include <gtest/gtest.h>

#include <cmath>

#include "client/game/table_text.hpp"
#include "client/game/timer_bar.hpp"
#include "client/services/store.hpp"
#include "client/widgets/card_view.hpp"
#include "client/widgets/kind_mark.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/watched_table.hpp"

namespace drovik::test {
namespace {

using boost::json::array;
using boost::json::object;

// Takes the base Control so it serves both the pointers a label search returns and the address of
// a known label.
gui::Color colour_of(const gui::Control* label) {
  return label->get_color("font_color");
}

// More or fewer than one match is a non-fatal failure, so the test goes on. With no match the
// caller gets a shared blank label, which lets a chained colour_of() run instead of reading
// through null; with several it gets the first.
const gui::Label& only_label(const gui::Control& holder, const std::string& text) {
  const auto found = WatchedTableHarness::labels_with(holder, text);
  EXPECT_EQ(found.size(), 1u) << text;
  static gui::Label none("");
  return found.empty() ? none : *static_cast<gui::Label*>(found.front());
}

// The cards the redraw placed on the capture layer, by their x, for one strip's kind.
std::vector<float> xs_in_strip(TableScreen& screen, float from, float to) {
  std::vector<float> out;
  for (const CardView* child : find_all<CardView>(part<CaptureStrips>(screen))) {
    // A card replaced by a later redraw can still hang in the tree until it is freed, and would be
    // counted beside its successor.
    if (child->is_queued_for_deletion()) continue;
    const float x = child->position().x;
    // Half-open on x, so a card at the left edge of the next strip belongs to that strip alone.
    // The values keep tree order, which callers rely on when they take the last minus the first as
    // the spread.
    if (x >= from && x < to) out.push_back(x);
  }
  return out;
}

TEST(TableRedraw, TopLinesShowStakeRoundAndMultiplier) {
  struct Case {
    int stake;
    int mult;
    const char* status;
    const char* round;
    gui::Color colour;
  };
  // A stake of 0 reads FREE and 12000 shortens to 12.0K. A multiplier of 1 adds nothing to the
  // round line and leaves it muted, while 2 adds the NAGARI part and turns it to the warning
  // colour.
  const Case cases[] = {
      {0, 1, "Rookie · FREE", "ROUND 1", UiTheme::MUTED},
      {12000, 2, "Rookie · 12.0K/PT", "ROUND 1  ·  NAGARI x2", UiTheme::BAD},
  };
  // One table serves both cases, so the second also proves that a redraw replaces the text and
  // colour left by the first.
  WatchedTableHarness t;
  for (const Case& c : cases) {
    object st = playing(view({}, {5}));
    st["room"].as_object()["stake"] = c.stake;
    st["view"].as_object()["mult"] = c.mult;
    t.update(st);
    EXPECT_EQ(part<TopBand>(t.screen()).status().text(), c.status);
    EXPECT_EQ(part<TopBand>(t.screen()).round().text(), c.round);
    EXPECT_EQ(colour_of(&part<TopBand>(t.screen()).round()), c.colour);
  }
  EXPECT_EQ(part<TopBand>(t.screen()).coins().text(), "1,000");
}

TEST(TableRedraw, OpponentTagsPointsAndCounts) {
  WatchedTableHarness t;
  object v = view({}, {5});
  v["dealer"] = 1;
  // These arrays are indexed by seat. Seat 1 is the dealer with two GOs, one shake and one bomb,
  // which its tag shows as "1ST  2 GO  x4".
  v["go"] = array{0, 2, 0};
  v["shakes"] = array{0, 1, 0};
  v["bombs"] = array{0, 1, 0};
  v["hands"] = array{1, 6, 5};
  // The arguments are the total, then the counts of brights, animals, ribbons and junk: a total of
  // 3 with B1, A0, R2 and J7 in the panel.
  v["scores"].as_array()[1] = score(3, 1, 0, 2, 7);
  v["scores"].as_array()[2] = score(2);
  object st = playing(v);
  // Seat 2 is set up as a person who is offline with the auto flag on, so both words appear in its
  // tag and its name is muted.
  st["seats"].as_array()[2].as_object()["bot"] = false;
  st["seats"].as_array()[2].as_object()["online"] = false;
  st["seats"].as_array()[2].as_object()["auto"] = true;
  t.update(st);

  const gui::Control& bori = *part<OpponentPanels>(t.screen()).panel(1);
  const gui::Control& chul = *part<OpponentPanels>(t.screen()).panel(2);
  only_label(bori, "1ST  2 GO  x4");
  only_label(chul, "AUTO  AWAY");
  // The pair pins the boundary: a total of 3 is already gold, a total of 2 keeps the normal text
  // colour.
  EXPECT_EQ(colour_of(&only_label(bori, "3")), UiTheme::GOLD);  // at the threshold
  EXPECT_EQ(colour_of(&only_label(chul, "2")), UiTheme::TEXT);
  EXPECT_EQ(colour_of(&only_label(chul, "Chul")), UiTheme::MUTED);  // away
  // This is the size of the hand, from the 6 at seat 1 in "hands", not a multiplier like the x4 in
  // the tag.
  only_label(bori, "x6");
  for (const char* count : {"B1", "A0", "R2", "J7"}) only_label(bori, count);
}

TEST(TableRedraw, EmptySeatShowsOnlyItsLabelAndIsNotRecorded) {
  WatchedTableHarness t;
  object st = playing(view({}, {5}));
  // A null seat still gets its label on the layer, but panel() gives null for it, so code that
  // looks up a panel must check before using it.
  st["seats"].as_array()[2] = nullptr;
  t.update(st);
  EXPECT_EQ((part<OpponentPanels>(t.screen()).panel(2) != nullptr), 0u);
  EXPECT_EQ(WatchedTableHarness::labels_with(part<OpponentPanels>(t.screen()), "Empty seat").size(),
            1u);
}

TEST(TableRedraw, FloorStacksCarryACountFromThreeCards) {
  WatchedTableHarness t;
  // Four ids make a month, so 12, 13 and 14 share one and 0 and 1 another. Card 12 comes first and
  // claims slot 5, then 0 claims slot 6; the later cards join the stack of their month wherever
  // they stand in the list.
  t.update(playing(view({12, 0, 13, 14, 1}, {5})));
  const FloorView& floor = part<FloorView>(t.screen());
  // The count sits on the last card laid, the one on top. The first card of the same stack stays
  // blank, and a stack of two has no count at all.
  EXPECT_EQ(floor.card(14)->badge, "3");
  EXPECT_EQ(floor.card(12)->badge, "");
  EXPECT_EQ(floor.card(1)->badge, "");  // two pine cards
  // Stacked 5 right and 2 down per card, the month's slot claimed in floor order.
  const gui::Vec2 first = part<FloorView>(t.screen()).slot_pos(5);
  EXPECT_EQ(floor.card(12)->position(), first);
  // Card 14 is the third of its stack, so it is two steps from the slot: 2 x 5 right and 2 x 2
  // down.
  EXPECT_EQ(floor.card(14)->position(), first + gui::Vec2(10.0f, 4.0f));
  EXPECT_EQ(floor.card(1)->position(),
            part<FloorView>(t.screen()).slot_pos(6) + gui::Vec2(5.0f, 2.0f));
}

TEST(TableRedraw, StripsCountPartsAndSpaceTheirCards) {
  WatchedTableHarness t;
  object v = view({}, {5});
  // Five brights, eight animals, eleven junk.
  v["captured"].as_array()[0] = ids(
      {0, 8, 28, 40, 44, 4, 12, 16, 20, 24, 29, 36, 45, 2, 3, 6, 7, 10, 11, 14, 15, 18, 19, 22});
  // Points come from the named parts, not from the card counts. Animals add godori 5 and yeol 0 to
  // give "+5", junk has pi 1, and the five brights show no points because no part is given for
  // them.
  v["scores"].as_array()[0] = score(6, 5, 8, 0, 11, object{{"pi", 1}, {"godori", 5}, {"yeol", 0}});
  t.update(playing(v));
  for (const char* line : {"BRT 5", "ANI 8 +5", "RIB 0", "JNK 11 +1"}) {
    EXPECT_EQ(WatchedTableHarness::labels_with(t.screen(), line).size(), 1u) << line;
  }
  struct Strip {
    // The strip's left edge and width, the cards expected in it, and the distance between
    // neighbouring cards.
    float x, w;
    std::size_t cards;
    double step;
  };
  // Each step spreads the cards over the strip's width less 30: (56 - 30) / 4 = 6.5, (82 - 30) / 7
  // = 52/7 and (106 - 30) / 10 = 7.6. The more cards a strip holds, the closer they lie, and the
  // last one still starts 30 short of the right edge.
  for (const Strip& s :
       {Strip{8, 56, 5, 6.5}, Strip{70, 82, 8, 52.0 / 7.0}, Strip{246, 106, 11, 7.6}}) {
    const std::vector<float> xs = xs_in_strip(t.screen(), s.x, s.x + s.w);
    ASSERT_EQ(xs.size(), s.cards) << s.x;
    EXPECT_FLOAT_EQ(xs.back() - xs.front(), static_cast<float>(s.step * (s.cards - 1))) << s.x;
  }
  EXPECT_EQ(part<ControlRow>(t.screen()).info().text(), "Mina\n6 PTS");
}

// Every strip label stays inside its strip, closing up its spaces when it must.
TEST(TableRedraw, StripLabelsFitTheirStrips) {
  struct Case {
    const char* label;
    std::int64_t count, points;
    std::size_t chars;
    const char* text;
  };
  // The last number is the room in characters. "BRT 3 +3" needs 8 and has 7, so the space after
  // the name goes; "BRT 5 +15" needs 9, so both spaces go. "ANI 12 +10" is exactly 10 and stays
  // whole. Zero points drop the second part, while a zero count is still written.
  const Case cases[] = {
      {"BRT", 3, 0, 7, "BRT 3"},         {"BRT", 3, 3, 7, "BRT3 +3"},
      {"BRT", 5, 15, 7, "BRT5+15"},      {"ANI", 12, 10, 10, "ANI 12 +10"},
      {"JNK", 24, 14, 13, "JNK 24 +14"}, {"RIB", 0, 0, 10, "RIB 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table_text::strip(c.label, c.count, c.points, c.chars), c.text) << c.text;
  }

  // With kind marks on, the kind's mark stands before the count in place of its name.
  struct Shown {
    bool marks;
    const char* bright;
    float text_dx;
  };
  for (const Shown& s : {Shown{false, "BRT3 +3", 0.0f}, Shown{true, "3 +3", 11.0f}}) {
    WatchedTableHarness t;
    // The setting is changed on a table that already exists, so the update that follows has to
    // pick it up. Writing false as well keeps the first case independent of the default.
    store().data["kind_marks"] = s.marks;
    object v = view({}, {5});
    v["captured"].as_array()[0] = ids({0, 8, 28});
    v["scores"].as_array()[0] = score(3, 3, 0, 0, 0, object{{"gwang", 3}});
    t.update(playing(v));
    const CaptureStrips& strips = part<CaptureStrips>(t.screen());
    EXPECT_EQ(strips.label("gwang").text(), s.bright);
    for (const char* kind : TableGeometry::KINDS) {
      const gui::Label& label = strips.label(kind);
      const auto x = static_cast<float>(TableGeometry::cap_x(kind));
      EXPECT_EQ(strips.mark(kind).visible(), s.marks) << kind;
      // The mark's kind must be right even while it is hidden; the setting changes its visibility
      // and the label's offset.
      EXPECT_EQ(strips.mark(kind).mark(), kind_mark_of_group(kind)) << kind;
      EXPECT_FLOAT_EQ(label.position().x, x + s.text_dx) << kind;
      // Measured with the label's own font at size 8, since a limit in characters does not prove a
      // fit in pixels. The offset made for the mark counts towards the width.
      EXPECT_LE(s.text_dx + label.get_font()->string_size(label.text(), 8).x,
                TableGeometry::cap_w(kind))
          << label.text();
    }
  }
}

TEST(TableRedraw, InfoLineAddsGoesMultiplierAndPasses) {
  WatchedTableHarness t;
  object v = view({}, {5});
  v["go"] = array{2, 0, 0};
  v["shakes"] = array{1, 0, 0};
  v["bombs"] = array{1, 0, 0};
  v["passes"] = array{1, 0, 0};
  v["scores"].as_array()[0] = score(4);
  t.update(playing(v));
  // The order is points, GOs, multiplier, then the passes as FREE. Parts that are zero are left
  // out, as in the plain "Mina\n6 PTS" of a seat with points alone.
  EXPECT_EQ(part<ControlRow>(t.screen()).info().text(), "Mina\n4 PTS  2 GO  x4  1 FREE");
}

TEST(TableRedraw, HandTappabilityFollowsTheTurnThePhaseAndTheActionInFlight) {
  WatchedTableHarness t;
  // Card 33 is in the hand but left out of the legal list, so it must be locked and dimmed
  // although it is the player's turn.
  const array legal{object{{"t", "play"}, {"card", 5}}, object{{"t", "play"}, {"card", 20}}};
  const object st = playing(view({4}, {5, 20, 33}), legal);
  t.update(st);
  const HandRow& hand = part<HandRow>(t.screen());
  EXPECT_TRUE(hand.card(5)->interactive());
  // Cards 4 and 5 are of one month, so both the hand card and its match on the floor glow. Card 20
  // is legal but matches nothing there, so it can be tapped without glowing.
  EXPECT_TRUE(hand.card(5)->glow);  // plum on the floor
  EXPECT_TRUE(hand.card(20)->interactive());
  EXPECT_FALSE(hand.card(20)->glow);
  EXPECT_FALSE(hand.card(33)->interactive());
  EXPECT_TRUE(hand.card(33)->dimmed);
  EXPECT_FALSE(hand.card(5)->dimmed);
  EXPECT_TRUE(part<FloorView>(t.screen()).card(4)->glow);

  // An action in flight: an update that came before it is laid out locked and dimmed; the
  // answer, even one that leaves the turn with the player (a bonus card), restores the hand.
  t.update(st, array{event("play")});
  // The order matters. The update is already playing when the move goes out, so the redraw at the
  // end of its animation finds the move pending and is not taken for its answer. The next update
  // arrives after the move and does count as one.
  t.screen().send_move(object{{"t", "play"}, {"card", 5}});
  t.h().run_for(t.screen().anim_seconds + 0.1);
  for (const CardView* card : hand.laid()) {
    EXPECT_FALSE(card->interactive()) << card->id;
    EXPECT_TRUE(card->dimmed) << card->id;
  }
  EXPECT_TRUE(t.screen().move_pending());
  t.update(st);
  EXPECT_TRUE(hand.card(5)->interactive());
  EXPECT_FALSE(t.screen().move_pending());

  // Another seat's turn: nothing tappable, nothing dimmed, nothing glowing on the floor.
  object theirs = st;
  // The copy keeps the legal list, so the turn alone has to lock the hand. The cards stay undimmed
  // here, unlike those held for a move in flight.
  theirs["view"].as_object()["turn"] = 1;
  t.update(theirs);
  for (const CardView* card : hand.laid()) {
    EXPECT_FALSE(card->interactive()) << card->id;
    EXPECT_FALSE(card->dimmed) << card->id;
  }
  EXPECT_FALSE(part<FloorView>(t.screen()).card(4)->glow);
}

// However the action in flight ends, a hand laid out locked for it takes taps again: nothing
// else would lay it out while the player's turn waits.
TEST(TableRedraw, AHandHeldForAnActionInFlightTakesTapsAgainWhenTheActionEnds) {
  struct Case {
    const char* ending;
    bool answer;    // an update that keeps the turn with the player
    bool refusal;   // a non-fatal "error"
    double silent;  // seconds without either
  };
  const Case cases[] = {
      {"answered", true, false, 0.0},
      {"refused", false, true, 0.0},
      {"no answer", false, false, 4.1},
  };
  const array legal{object{{"t", "play"}, {"card", 5}}, object{{"t", "play"}, {"card", 20}}};
  const object st = playing(view({4}, {5, 20, 33}), legal);
  for (const Case& c : cases) {
    WatchedTableHarness t;
    // The first update animates nothing but a deal, so this one is spent on drawing the table.
    // Without it the "play" event below would be skipped, and no redraw would fall while the move
    // is pending.
    t.update(st);
    t.update(st, array{event("play")});
    t.screen().send_move(object{{"t", "play"}, {"card", 5}});
    t.h().run_for(t.screen().anim_seconds + 0.1);
    const HandRow& hand = part<HandRow>(t.screen());
    // Makes sure the hand really was locked; otherwise the checks below would pass without proving
    // that anything was restored.
    ASSERT_FALSE(hand.card(5)->interactive()) << c.ending;
    if (c.answer) t.update(st);
    if (c.refusal) t.push(object{{"t", "error"}, {"msg", "Not now."}});
    // The short run gives a pushed refusal the frames it needs to be handled. In the refused and
    // silent cases no new snapshot comes, so the hand has to be released without one.
    t.h().run_for(c.silent > 0.0 ? c.silent : 0.05);
    EXPECT_FALSE(t.screen().move_pending()) << c.ending;
    EXPECT_TRUE(hand.card(5)->interactive()) << c.ending;
    EXPECT_TRUE(hand.card(20)->interactive()) << c.ending;
    EXPECT_FALSE(hand.card(5)->dimmed) << c.ending;
  }
}

TEST(TableRedraw, BonusCardsAndThePileFollowTheLegalList) {
  WatchedTableHarness t;
  // Ids 0 to 47 fill the twelve months and 48 lies past them, which earns it the "+" badge. The
  // "flip" entry is what opens the pile.
  t.update(playing(view({}, {48, 5}),
                   array{object{{"t", "play"}, {"card", 48}}, object{{"t", "flip"}}}));
  EXPECT_EQ(part<HandRow>(t.screen()).card(48)->badge, "+");
  EXPECT_EQ(part<HandRow>(t.screen()).card(5)->badge, "");
  EXPECT_TRUE(part<FloorView>(t.screen()).pile().interactive());
  EXPECT_TRUE(part<FloorView>(t.screen()).pile().glow);
  EXPECT_EQ(part<FloorView>(t.screen()).pile_count().text(), "21");

  // The same hand without the "flip" entry: a redraw must take back both the tappability and the
  // glow it gave the pile before.
  t.update(playing(view({}, {48, 5}), array{object{{"t", "play"}, {"card", 48}}}));
  EXPECT_FALSE(part<FloorView>(t.screen()).pile().interactive());
  EXPECT_FALSE(part<FloorView>(t.screen()).pile().glow);
}

TEST(TableRedraw, WatcherSeesSeatZeroFromBehind) {
  WatchedTableHarness t;
  object v = view({}, {});
  // A watcher's snapshot has seat -1 and lists no hand, so the row is laid from this count alone,
  // as six cards with id -1.
  v["hands"] = array{6, 6, 6};
  v["captured"].as_array()[0] = ids({0, 2});
  v["scores"].as_array()[0] = score(0, 1, 0, 0, 1);
  object st = playing(v, {}, -1);
  t.update(st);
  std::size_t backs = 0;
  for (const CardView* card : part<HandRow>(t.screen()).laid()) backs += card->id == -1;
  EXPECT_EQ(backs, 6u);
  EXPECT_EQ(part<HandRow>(t.screen()).laid().size(), 6u);
  EXPECT_EQ(WatchedTableHarness::labels_with(t.screen(), "BRT 1").size(), 1u);
  EXPECT_EQ(part<ControlRow>(t.screen()).info().text(), "Mina\n0 PTS");  // the saved name
  // Each check adds one, so 2 means that seats 1 and 2 both have panels, with seat 0 shown in the
  // player's own place.
  EXPECT_EQ((part<OpponentPanels>(t.screen()).panel(1) != nullptr) +
                (part<OpponentPanels>(t.screen()).panel(2) != nullptr),
            2u);
}

TEST(TableRedraw, WithoutAViewTheTableIsEmpty) {
  WatchedTableHarness t;
  // There is no "view" here. "queued" is set too, yet in the waiting phase the countdown line is
  // shown rather than the one about watching until the next round.
  object st{{"you", 0},
            {"phase", "waiting"},
            {"countdown", 4500},
            {"queued", true},
            {"room", object{{"id", "dv-rookie"}, {"name", "Rookie"}, {"stake", 100}}},
            {"seats", seats(1)}};
  t.update(st);
  EXPECT_TRUE(part<HandRow>(t.screen()).laid().empty());
  EXPECT_TRUE(part<FloorView>(t.screen()).laid().empty());
  EXPECT_TRUE(part<FloorView>(t.screen()).pile().visible());
  EXPECT_EQ(part<FloorView>(t.screen()).pile_count().text(), "");
  EXPECT_EQ(part<CaptureStrips>(t.screen()).label("pi").text(), "");
  EXPECT_EQ(part<ControlRow>(t.screen()).info().text(), "Mina\nWATCHING");
  // Seconds are rounded up: 4500 ms reads 5s, and after two seconds the 2.5 left read 3s. Past the
  // end the text holds at 0s instead of going negative.
  EXPECT_EQ(part<StatusLine>(t.screen()).text(), "Waiting for players... bots sit down in 5s");
  // Rewritten every fifteenth frame from the time of the redraw.
  t.h().run_for(2.0);
  EXPECT_EQ(part<StatusLine>(t.screen()).text(), "Waiting for players... bots sit down in 3s");
  t.h().run_for(5.0);
  EXPECT_EQ(part<StatusLine>(t.screen()).text(), "Waiting for players... bots sit down in 0s");
}

TEST(TableRedraw, PracticeTableSaysDealingAndNeverCounts) {
  WatchedTableHarness::Options options;
  options.room = "practice";
  WatchedTableHarness t(options);
  // The countdown is sent on purpose, to show that a practice table ignores it; the second look a
  // second later catches a line rewritten by the running clock.
  object st{{"you", 0},
            {"phase", "waiting"},
            {"countdown", 3000},
            {"room", object{{"id", "practice"}, {"name", "Practice"}, {"stake", 0}}}};
  t.update(st);
  EXPECT_EQ(part<StatusLine>(t.screen()).text(), "Dealing...");
  t.h().run_for(1.0);
  EXPECT_EQ(part<StatusLine>(t.screen()).text(), "Dealing...");
  EXPECT_EQ(part<TopBand>(t.screen()).status().text(), "Practice · FREE");
}

TEST(TableRedraw, MissionLineNamesCardsOrCombination) {
  WatchedTableHarness t;
  struct Case {
    object mission;
    const char* line;
  };
  // Cards are joined by their names and a known combination by its phrase. An unknown one falls
  // back to its raw name, so a new combination still gives a readable line.
  const Case cases[] = {
      {object{{"mult", 2}, {"cards", array{8, 45}}}, "MISSION x2: Cherry Curtain + Rain Swallow"},
      {object{{"mult", 3}, {"combo", "hongdan"}}, "MISSION x3: win with red poem ribbons"},
      {object{{"mult", 2}, {"combo", "gwang"}}, "MISSION x2: win with 3+ brights"},
      {object{{"mult", 2}, {"combo", "mystery"}}, "MISSION x2: win with mystery"},
  };
  for (const Case& c : cases) {
    object v = view({}, {5});
    v["mission"] = c.mission;
    t.update(playing(v));
    EXPECT_EQ(part<StatusLine>(t.screen()).text(), c.line);
  }
  object queued = playing(view({}, {5}));
  queued["queued"] = true;
  t.update(queued);
  EXPECT_EQ(part<StatusLine>(t.screen()).text(), "Watching. You'll be dealt in next round.");
}

TEST(TableRedraw, TurnTimerWidthsColoursAndTicks) {
  struct Case {
    double left;
    double width;
    gui::Color colour;
  };
  // The bar is full at 15 seconds or more: 4.2 / 15 x 348 = 97.44 and 5 / 15 x 348 = 116, while 20
  // is capped and -1 gives an empty bar. The warning colour starts below 5, so exactly 5.0 is
  // still gold.
  for (const Case& c : {Case{4.2, 97.44, UiTheme::BAD}, Case{5.0, 116.0, UiTheme::GOLD},
                        Case{20.0, 348.0, UiTheme::GOLD}, Case{-1.0, 0.0, UiTheme::BAD}}) {
    EXPECT_NEAR(timer_share(c.left) * 348.0, c.width, 1e-9) << c.left;
    EXPECT_EQ(timer_color(c.left), c.colour) << c.left;
  }

  WatchedTableHarness t;
  object st = playing(view({}, {5}), array{object{{"t", "play"}, {"card", 5}}});
  st["deadline"] = 6000;
  t.update(st);
  t.h().run_for(1.8);  // 4.2 s left, give or take the frames since the redraw
  // The bar shrinks by 348 / 15 = 23.2 a second, so a tolerance of 1.0 allows for about 0.04
  // seconds of frames.
  EXPECT_NEAR(part<ControlRow>(t.screen()).timer().size().x, 97.44, 1.0);
  EXPECT_EQ(part<ControlRow>(t.screen()).timer().color(), UiTheme::BAD);
  t.h().run_for(4.5);
  EXPECT_EQ(part<ControlRow>(t.screen()).timer().size().x, 0.0f);
  // One tick for each of the last five seconds.
  std::size_t ticks = 0;
  // Counts over the whole test, so nothing else here may play this sound. The deadline began at
  // six seconds, which puts all five ticks inside the run.
  for (const std::string& stem : t.h().sounds().effect_stems()) ticks += stem == "select";
  EXPECT_EQ(ticks, 5u);

  // A deadline of zero means no limit is running: the bar stays empty although it is still the
  // player's turn.
  st["deadline"] = 0;
  t.update(st);
  t.h().run_for(0.2);
  EXPECT_EQ(part<ControlRow>(t.screen()).timer().size().x, 0.0f);
}

TEST(TableRedraw, OpponentTimerBarFollowsTheActiveSeat) {
  WatchedTableHarness t;
  object st = playing(view({}, {5}, 1));
  st["deadline"] = 10000;
  t.update(st);
  const auto bars = [&](int seat) {
    std::size_t count = 0;
    // Looks at the panel's direct children, and needs both seats taken, since an empty seat has no
    // panel to read.
    for (const auto& child : part<OpponentPanels>(t.screen()).panel(seat)->children()) {
      if (dynamic_cast<const TimerBar*>(child.get())) ++count;
    }
    return count;
  };
  EXPECT_EQ(bars(1), 1u);
  EXPECT_EQ(bars(2), 0u);
  EXPECT_EQ(part<ControlRow>(t.screen()).timer().size().x, 0.0f);  // not the player's turn
}

}  // namespace
}  // namespace drovik::test
