// The event animations with the real tweens: where the flying cards go, what the banners say in
// which colour, what sounds, and what takes no time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/game/banner.hpp"
#include "client/game/result_panel.hpp"
#include "client/game/timer_bar.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/table_harness.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;
using test::layer;
using test::part;
using test::play_action;
using test::playing;
using test::TableHarness;
using test::view;

// Runs event animations on one table with real timing: start() sets a quiet table, a test pushes
// an update with events, and frames are stepped to the moments to check. The helpers look things
// up afresh on each call, because flying cards and banners exist only while their animation runs.
// Pointers they return should not be kept across further frames.
class TableEventAnimations : public ::testing::Test {
 protected:
  // The first update of a visit is drawn without its events; this one sets the table.
  void start(const object& st) {
    t.update(st);
    t.harness().run_for(0.1);
    // Whatever sounded while the table was set up is dropped, so count_of() sees only the update
    // under test.
    t.harness().sounds().clear();
  }
  // Returns the last Banner in tree order, or null when none is up. Banners queued for deletion
  // are already left out by find_all, so null means the banner has ended even if its control has
  // not been freed yet.
  const Banner* banner() {
    const auto found = TableHarness::find_all(layer(t.screen(), "EffectsLayer"), "Banner");
    return found.empty() ? nullptr : static_cast<const Banner*>(found.back());
  }
  // Counts exact stem matches since the sounds were last cleared; a test that sends several
  // updates has to clear between them to count per update.
  std::size_t count_of(const std::string& stem) {
    const auto stems = t.harness().sounds().effect_stems();
    return static_cast<std::size_t>(std::count(stems.begin(), stems.end(), stem));
  }
  // The flying copy of a card, null once it is gone. The lookup works by the real card id even
  // while the copy is face down and its own id reads -1.
  CardView* ghost(int id) { return part<FlightLayer>(t.screen()).copy_of(id); }

  TableHarness t;
};

// Follows one turn through its three queued events by checking at fixed times: the play has landed
// by 0.3 s, the flip is turned over by 0.63 s, the capture is under way at 0.78 s and all is over
// by 1.08 s. Changing one animation's duration shifts every later checkpoint.
TEST_F(TableEventAnimations, PlayFlipAndCaptureLandOnTheStackThenFlyToTheCapturer) {
  start(playing(view({4}, {5, 33}), array{play_action(5)}));
  // Read before the update, while card 4 still holds its month's place. As the only month on the
  // floor it has the first slot handed out, number 5; that the played card is also number 5 is a
  // coincidence.
  const gui::Vec2 plum = part<FloorView>(t.screen()).slot_pos(5);
  // The snapshot already shows the state after the capture, with the floor empty and card 5 out of
  // the hand. The cards seen in between therefore come from the animation, not from the snapshot.
  object after = playing(view({}, {33}));
  after["view"].as_object()["turn"] = 1;
  t.update(after, array{object{{"e", "play"}, {"seat", 0}, {"card", 5}},
                        object{{"e", "flip"}, {"card", 6}},
                        object{{"e", "capture"}, {"seat", 0}, {"cards", array{4, 5, 6}}}});
  t.harness().step();
  EXPECT_FALSE(part<HandRow>(t.screen()).card(5)->visible());  // the hand card left the hand

  t.harness().run_for(0.3);  // the play has landed; the flip is in the air, face down
  ASSERT_NE(ghost(5), nullptr);
  // Each card on a stack sits 5 right and 2 down from the one below. Card 4 lies at the slot
  // itself, so card 5 is at +(5, 2) and the flipped card 6 at +(10, 4).
  EXPECT_EQ(ghost(5)->position(), plum + gui::Vec2(5.0f, 2.0f));
  ASSERT_NE(ghost(6), nullptr);
  EXPECT_EQ(ghost(6)->id, -1);

  t.harness().run_for(0.33);  // turned over on its own stack
  EXPECT_EQ(ghost(6)->id, 6);
  EXPECT_EQ(ghost(6)->position(), plum + gui::Vec2(10.0f, 4.0f));

  t.harness().run_for(0.15);  // the capture: the floor card too is carried by the flying layer
  // The floor still returns its widget for card 4, but the widget now hangs under the flight
  // layer, so its position is no longer relative to the floor.
  EXPECT_EQ(part<FloorView>(t.screen()).card(4)->parent(), &part<FlightLayer>(t.screen()));
  EXPECT_TRUE(t.screen().busy());

  t.harness().run_for(0.3);
  EXPECT_FALSE(t.screen().busy());
  EXPECT_EQ(ghost(5), nullptr);
  // Copies and the borrowed floor card must both be gone; a leftover CardView here would stay
  // drawn over the table.
  EXPECT_TRUE(TableHarness::find_all(part<FlightLayer>(t.screen()), "CardView").empty());
  for (const char* stem : {"bump", "launch_1", "land"}) EXPECT_EQ(count_of(stem), 1u) << stem;
  EXPECT_EQ(count_of("hit_2"), 2u);
}

// Cards 12, 13 and 14 come from the hand and join 15, the floor card of the same month 4. All
// three land together, hence one hit_2 where the play and flip of the test above gave two.
TEST_F(TableEventAnimations, BombCardsStackUnderTheBannerAndSlapOnce) {
  const array legal{object{{"t", "bomb"}, {"month", 4}}};
  start(playing(view({15}, {12, 13, 14, 5}), legal));
  const gui::Vec2 slot = part<FloorView>(t.screen()).slot_pos(5);
  t.update(playing(view({}, {5})),
           array{object{{"e", "bomb"}, {"seat", 0}, {"cards", array{12, 13, 14}}}});
  t.harness().run_for(0.35);
  // Step 1 is card 12 at +(5, 2), step 2 is card 13 at +(10, 4) and step 3 is card 14 at +(15, 6),
  // fanned over card 15 at the slot.
  for (int step = 1; step <= 3; ++step) {
    CardView* copy = ghost(11 + step);
    ASSERT_NE(copy, nullptr) << step;
    EXPECT_EQ(copy->position(), slot + gui::Vec2(5.0f * step, 2.0f * step)) << step;
  }
  ASSERT_NE(banner(), nullptr);
  EXPECT_EQ(banner()->text(), "BOMB!");
  EXPECT_EQ(banner()->subtitle(), "You");
  EXPECT_EQ(banner()->color(), UiTheme::BAD);
  EXPECT_EQ(count_of("explosion_3"), 1u);
  EXPECT_EQ(count_of("hit_2"), 1u);
}

// Cards 40 and 41 are neither on the floor nor in the hand, so there is nothing to fly. The
// capture must finish without waiting, and the three events behind it must drain in the same
// single frame, or the screen would still be busy.
TEST_F(TableEventAnimations, CaptureOfCardsWithoutWidgetsEndsAtOnce) {
  start(playing(view({}, {5})));
  t.update(playing(view({}, {5})),
           array{object{{"e", "capture"}, {"seat", 1}, {"cards", array{40, 41}}},
                 object{{"e", "drovik"}}, object{{"e", "pass"}}, object{{"e", "result"}}});
  t.harness().step();
  EXPECT_FALSE(t.screen().busy());
  EXPECT_EQ(count_of("land"), 1u);
  EXPECT_EQ(count_of("select"), 1u);  // the pass clicks
}

TEST_F(TableEventAnimations, BannersSayWhatHappenedInTheirColours) {
  // One event with the banner it should raise. Subtitles name the seat through the names in
  // test::seats(): 0 is You, 1 is Bori, 2 is Chul. The "mystery" kind stands for one the screen
  // has no wording for, which falls back to the kind in capitals.
  struct Case {
    object event;
    const char* text;
    const char* subtitle;
    gui::Color colour;
    const char* sound;
  };
  const Case cases[] = {
      {object{{"e", "special"}, {"seat", 1}, {"kind", "twoppeok"}}, "DOUBLE PPEOK!", "Bori",
       UiTheme::BAD, "powerup_3"},
      {object{{"e", "special"}, {"seat", 2}, {"kind", "ppeok_eat"}}, "ATE THE PPEOK!", "Chul",
       UiTheme::ACCENT, "powerup_3"},
      {object{{"e", "special"}, {"seat", 0}, {"kind", "ppeok"}, {"pts", 1}}, "PPEOK! +1", "You",
       UiTheme::BAD, "hurt_2"},
      {object{{"e", "special"}, {"seat", 1}, {"kind", "mystery"}}, "MYSTERY", "Bori",
       UiTheme::ACCENT, "powerup_3"},
      {object{{"e", "go"}, {"seat", 1}, {"n", 2}}, "2 GO!", "Bori", UiTheme::BAD, "powerup_2"},
      {object{{"e", "stop"}, {"seat", 0}}, "STOP!", "You", gui::Color::hex("#3a66c8"), "powerup_4"},
      {object{{"e", "stop"}, {"seat", 2}, {"reason", "3ppeok"}}, "3 PPEOKS!", "Chul",
       gui::Color::hex("#3a66c8"), "powerup_4"},
      {object{{"e", "nagari"}}, "NAGARI", "No winner: next round pays double", UiTheme::MUTED, ""},
      {object{{"e", "shake"}, {"seat", 1}, {"cards", array{20, 21, 22}}}, "SHAKE!", "Bori  x2",
       UiTheme::ACCENT, "hit_4"},
  };
  start(playing(view({}, {5})));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The cases share one table, so each starts from an empty sound list and, after the wait at
    // its end, from an idle screen.
    t.harness().sounds().clear();
    t.update(playing(view({}, {5})), array{c.event});
    t.harness().run_for(0.3);
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->text(), c.text);
    EXPECT_EQ(banner()->subtitle(), c.subtitle);
    EXPECT_EQ(banner()->color(), c.colour);
    // A case with an empty stem skips this check, which leaves its sounds unexamined rather than
    // proving silence.
    if (*c.sound) {
      EXPECT_EQ(count_of(c.sound), 1u);
    }
    // Makes 1.6 s since the update, longer than any banner in the list lasts, so the next case
    // cannot find this one's banner.
    t.harness().run_for(1.3);
    EXPECT_FALSE(t.screen().busy());
    EXPECT_EQ(banner(), nullptr);
  }
}

// Relative luminance and contrast ratio, as the usual readability rule measures them.
double luminance(gui::Color c) {
  // Undoes the sRGB curve of a channel in 0..1, with a straight line for the darkest values. The
  // weights below add up to 1, so black gives 0 and white gives 1.
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
// The order of the arguments does not matter: the lighter colour goes on top. Equal colours give
// 1, and white on black gives 1.05 / 0.05 = 21. Alpha is not read, so a translucent colour has to
// be blended with what lies behind it first.
double contrast(gui::Color a, gui::Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every banner's title reads on its band at 4.5:1 at least: a colour that does keeps it, the
// dim blue of STOP and purple of MISSION are lightened towards the text colour. The band's edge
// lines keep the banner's own colour.
TEST_F(TableEventAnimations, BannerTitlesReadOnTheirBand) {
  struct Case {
    object event;
    gui::Color colour;
    // Whether the title uses the banner's colour unchanged; false expects an adjusted one.
    bool kept;
  };
  const Case cases[] = {
      {object{{"e", "go"}, {"seat", 1}, {"n", 2}}, UiTheme::BAD, true},
      {object{{"e", "shake"}, {"seat", 1}, {"cards", array{20, 21, 22}}}, UiTheme::ACCENT, true},
      {object{{"e", "stop"}, {"seat", 0}}, gui::Color::hex("#3a66c8"), false},
      {object{{"e", "deal"}, {"mission", object{{"mult", 2}, {"cards", array{8, 45}}}}},
       gui::Color::hex("#7046a8"), false},
  };
  start(playing(view({}, {5})));
  for (const Case& c : cases) {
    SCOPED_TRACE(json::get_text(c.event, "e"));
    t.update(playing(view({}, {5})), array{c.event});
    const Banner* shown = nullptr;
    // Polls frame by frame because the banners start at different times: a deal's mission banner
    // waits until the cards have flown in. The limit of 120 frames turns a banner that never comes
    // into a failure instead of an endless loop.
    for (int frame = 0; frame < 120 && !shown; ++frame) {
      t.harness().step();
      shown = banner();
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->color(), c.colour);
    const gui::Color title = shown->text_label().get_color("font_color");
    EXPECT_GE(contrast(title, Banner::band_over_felt()), 4.5);
    EXPECT_EQ(title == c.colour, c.kept);
    t.harness().run_for(3.0);
  }
}

TEST_F(TableEventAnimations, ShakenCardsWobbleClearAboveTheBannersBand) {
  start(playing(view({}, {5})));
  t.update(playing(view({}, {5})),
           array{object{{"e", "shake"}, {"seat", 1}, {"cards", array{20, 21, 22}}}});
  t.harness().run_for(0.4);  // the wobble is over, the banner holds
  std::vector<CardView*> shown;
  for (gui::Control* c : TableHarness::find_all(layer(t.screen(), "EffectsLayer"), "CardView")) {
    shown.push_back(static_cast<CardView*>(c));
  }
  ASSERT_EQ(shown.size(), 3u);
  const TableGeometry& geo = t.screen().geometry();
  const float band_top = static_cast<float>(geo.felt_mid() - Banner::BAND_H / 2.0);
  const float height = static_cast<float>(TableGeometry::CARD_H * 1.5);
  // The enlarged cards end 2 units above the band, so their top is the band's top less 2 and less
  // one and a half card heights.
  const float top = band_top - 2.0f - height;
  ASSERT_GE(top, geo.FELT_Y) << "on the felt";
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i]->scale_px, 1.5);
    // Compared on the canvas, so the result does not depend on which control holds the cards. The
    // left edges are 102, 154 and 206: three columns of 52 take 156, centred in a width of 360.
    EXPECT_EQ(shown[i]->to_canvas({0.0f, 0.0f}),
              t.screen().to_canvas({102.0f + 52.0f * static_cast<float>(i), top}));
  }
  t.harness().run_for(1.0);
  EXPECT_TRUE(TableHarness::find_all(layer(t.screen(), "EffectsLayer"), "CardView").empty());
}

// The durations of an update count from the moment it arrived, not from the redraw that waited
// for the animations queued before it: the turn bar, the result's countdown and the waiting line
// show what the server's clock says is left.
TEST_F(TableEventAnimations, DurationsCountFromTheUpdatesArrivalNotItsRedraw) {
  const array go_banner{object{{"e", "go"}, {"seat", 1}, {"n", 1}}};  // 1.3 s of banner
  start(playing(view({}, {5})));
  object theirs = playing(view({}, {5}));
  theirs["view"].as_object()["turn"] = 1;
  object mine = playing(view({}, {5}), array{play_action(5)});
  mine["deadline"] = 10000;
  // The go banner keeps the screen busy for about 1.3 s, so the update pushed right behind it
  // arrives at once but is redrawn only when the banner ends.
  t.update(theirs, go_banner);
  t.update(mine);
  t.harness().run_for(2.0);
  ASSERT_TRUE(t.screen().my_turn());
  // Of the 10 s deadline 2 s have passed since arrival, leaving 8.0. Counted from the redraw at
  // about 1.3 s, the bar would show 9.3 s instead. 348 is the bar's full width.
  EXPECT_NEAR(part<ControlRow>(t.screen()).timer().size().x, timer_share(8.0) * 348.0, 1.0);

  object result = playing(view({}, {}));
  result["phase"] = "result";
  result["countdown"] = 5000;
  result["result"] = object{{"winner", 1}, {"score", 3}};
  t.update(theirs, go_banner);
  t.update(result, array{object{{"e", "result"}}});
  t.harness().run_for(1.8);
  const ResultPanel* panel = part<PromptLayer>(t.screen()).result();
  ASSERT_NE(panel, nullptr);
  // The countdown rounds up: 5 - 1.8 = 3.2 reads as 4. Counted from the redraw, about 4.5 s would
  // be left and the label would read 5.
  EXPECT_EQ(panel->countdown().text(), "Next round in 4s") << "3.2 s left";

  object waiting = playing(view({}, {}));
  // A waiting table has no round to show, so the snapshot goes out without a view.
  waiting.erase("view");
  waiting["phase"] = "waiting";
  waiting["countdown"] = 5000;
  t.update(theirs, go_banner);
  t.update(waiting);
  t.harness().run_for(1.8);
  EXPECT_EQ(part<StatusLine>(t.screen()).text(), "Waiting for players... bots sit down in 4s");
}

// Brackets the banner's end between 1.25 s and 1.40 s after the update, and checks that the screen
// stops being busy along with it.
TEST_F(TableEventAnimations, GoBannerLastsItsHoldPlusAThirdOfASecond) {
  start(playing(view({}, {5})));
  t.update(playing(view({}, {5})), array{object{{"e", "go"}, {"seat", 0}, {"n", 1}}});
  t.harness().run_for(1.25);
  EXPECT_NE(banner(), nullptr);
  EXPECT_TRUE(t.screen().busy());
  t.harness().run_for(0.15);
  EXPECT_EQ(banner(), nullptr);
  EXPECT_FALSE(t.screen().busy());
}

// start() is left out on purpose: the deal comes with the visit's first update and is still
// expected to animate, with all four cards new to the screen. The two banners queue behind the
// deal, mission first.
TEST_F(TableEventAnimations, DealFliesInThenShowsTheMissionAndTheNagariBonus) {
  object st = playing(view({4, 8}, {5, 33}));
  object& v = st["view"].as_object();
  v["mission"] = object{{"mult", 2}, {"cards", array{8, 45}}};
  v["mult"] = 2;
  t.update(st, array{object{{"e", "deal"},
                            {"mission", object{{"mult", 2}, {"cards", array{8, 45}}}},
                            {"mult", 2}}});
  t.harness().step();
  // Every new card starts at the pile, transparent; the last of four is in after 0.42 s.
  const gui::Vec2 pile = part<FloorView>(t.screen()).pile().to_canvas({0.0f, 0.0f});
  // Card 33 is the last of the hand and so the last dealt; once it has arrived, the other three
  // have too.
  CardView* last = part<HandRow>(t.screen()).card(33);
  EXPECT_LT(last->opacity(), 0.01f);
  EXPECT_EQ(last->to_canvas({0.0f, 0.0f}), pile);
  EXPECT_EQ(banner(), nullptr);
  t.harness().run_for(0.5);
  EXPECT_EQ(last->opacity(), 1.0f);
  EXPECT_FLOAT_EQ(last->position().y, static_cast<float>(t.screen().geometry().HAND_Y));

  ASSERT_NE(banner(), nullptr);
  EXPECT_EQ(banner()->text(), "MISSION x2");
  EXPECT_EQ(banner()->subtitle(), "Cherry Curtain + Rain Swallow");
  EXPECT_EQ(banner()->color(), gui::Color::hex("#7046a8"));
  // 1.8 s after the update the mission banner has made way for the bonus one; they run in turn and
  // never share the band.
  t.harness().run_for(1.3);
  ASSERT_NE(banner(), nullptr);
  EXPECT_EQ(banner()->text(), "x2 ROUND");
  EXPECT_EQ(banner()->subtitle(), "Nagari bonus: this round pays x2");
  t.harness().run_for(1.2);
  EXPECT_FALSE(t.screen().busy());
  EXPECT_EQ(count_of("bounce"), 1u);
}

TEST_F(TableEventAnimations, StealAndBonusStartFromTheirSeats) {
  start(playing(view({}, {5})));
  t.update(playing(view({}, {5})),
           array{object{{"e", "steal"}, {"card", 2}, {"from", 1}, {"to", 0}},
                 object{{"e", "bonus"}, {"seat", 0}}});
  t.harness().step();
  const auto flying = TableHarness::find_all(part<FlightLayer>(t.screen()), "CardView");
  // Card 2 is neither on the floor nor in the hand, so the one CardView in the air is the copy
  // made for the steal.
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_EQ(static_cast<CardView*>(flying[0])->id, 2);
  EXPECT_EQ(count_of("launch_3"), 1u);
  t.harness().run_for(0.35);
  const auto bonus = TableHarness::labels_with(layer(t.screen(), "EffectsLayer"), "BONUS!");
  ASSERT_EQ(bonus.size(), 1u);
  EXPECT_EQ(bonus[0]->get_color("font_color"), UiTheme::GOLD);
  EXPECT_EQ(count_of("coin_1"), 1u);
}

}  // namespace
}  // namespace drovik
