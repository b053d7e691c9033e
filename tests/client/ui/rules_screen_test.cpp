/*
 * Opens the rules screen inside a ScreenHarness and checks its two tabs, the rules text and the
 * card guide, by looking controls up by shown text or kind name. The "cards" argument picks the
 * tab, and the GUIDE_KEY label tells which one is up. Expected texts, cards and marks come from
 * the screen's own tables and the card catalogue. The tests share the global store, where opening
 * the screen sets "seen_rules" and "kind_marks" decides whether the guide has a mark key. Settings
 * therefore go in before show(), and taps come only after a short wait.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/services/cards.hpp"
#include "client/services/store.hpp"
#include "client/ui/rules_screen.hpp"
#include "client/ui/touch_scroll.hpp"
#include "client/widgets/card_view.hpp"
#include "client/widgets/kind_mark.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/ui/held_replies.hpp"

namespace drovik::test {
namespace {

boost::json::object cards_args(bool cards) {
  boost::json::object args;
  args["cards"] = cards;
  return args;
}

// The tab on show is told apart by its fill alone: ACCENT for the open one, PANEL_HI for the
// other.
gui::Color normal_fill(gui::Button& button) {
  return button.get_style("normal").bg;
}

// Reads the file on disk and not the store's memory, so a flag found here was really written out.
// Text that does not parse gives an empty object.
boost::json::object saved_file() {
  std::ifstream in(store().path());
  std::stringstream text;
  text << in.rdbuf();
  return json::parse_object(text.str()).value_or(boost::json::object());
}

TEST(RulesScreen, OpensOnTheRulesTabWithNineSectionsAndRecordsTheVisit) {
  ScreenHarness h;
  auto* screen = h.show(std::make_unique<RulesScreen>());
  h.step();
  EXPECT_EQ(shown_label(*screen, RulesScreen::GUIDE_KEY), nullptr);  // the rules tab
  EXPECT_EQ(normal_fill(*shown_button(*screen, "RULES")), UiTheme::ACCENT);
  EXPECT_EQ(normal_fill(*shown_button(*screen, "CARD GUIDE")), UiTheme::PANEL_HI);
  // Walks the screen's own table, so rewording a section needs no change here; a failure prints
  // the section's title.
  for (const auto& [title, body] : RulesScreen::RULES) {
    EXPECT_NE(shown_label(*screen, title), nullptr) << title;
    EXPECT_NE(shown_label(*screen, body), nullptr) << title;
  }
  EXPECT_NE(shown_label(*screen, "HOW TO PLAY"), nullptr);
  EXPECT_NE(shown_button(*screen, "<"), nullptr);
  EXPECT_EQ(first_of_kind(*screen, "NavButton"), nullptr) << "the rules screen has no dock";
  EXPECT_TRUE(json::get_flag(saved_file(), "seen_rules"));
}

TEST(RulesScreen, CardGuideListsEveryMonthAndTheBonusCardsFromTheCatalogue) {
  ScreenHarness h;
  auto* screen = h.show(std::make_unique<RulesScreen>(), cards_args(true));
  h.step();
  EXPECT_NE(shown_label(*screen, RulesScreen::GUIDE_KEY), nullptr);  // the card guide
  EXPECT_EQ(normal_fill(*shown_button(*screen, "CARD GUIDE")), UiTheme::ACCENT);
  EXPECT_EQ(normal_fill(*shown_button(*screen, "RULES")), UiTheme::PANEL_HI);
  EXPECT_NE(shown_label(*screen, RulesScreen::GUIDE_KEY), nullptr);
  EXPECT_EQ(shown_label(*screen, "THE GOAL"), nullptr);

  Cards& deck = cards();
  // A month's heading is its number, two spaces and its name. Month 0 is left out because its
  // cards stand under "BONUS", checked below.
  for (int month = 1; month <= 12; ++month) {
    EXPECT_NE(shown_label(*screen, std::to_string(month) + "  " + deck.month_name(month)), nullptr)
        << month;
  }
  gui::Label* bonus = shown_label(*screen, "BONUS");
  ASSERT_NE(bonus, nullptr);

  // The bonus row holds exactly the catalogue's month-0 cards, in file order, each with its kind.
  std::vector<int> expected;
  for (const auto& card : deck.cards()) {
    const int id = static_cast<int>(json::get_int(card, "id"));
    if (deck.month(id) == 0) expected.push_back(id);
  }
  // The heading's parent is the row itself, which keeps the cards of the twelve months out of the
  // search.
  gui::Control& row = *bonus->parent();
  std::vector<int> shown;
  for (gui::Control* view : all_of_kind(row, "CardView")) {
    shown.push_back(static_cast<CardView*>(view)->id);
  }
  // Comparing whole vectors checks the count and the order as well as the ids.
  EXPECT_EQ(shown, expected);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    auto* view = all_of_kind(row, "CardView")[k];
    // Cards start at x 96 and stand 60 apart, so the third (k = 2) is at 96 + 120 = 216.
    EXPECT_FLOAT_EQ(view->position().x, 96.0f + 60.0f * static_cast<float>(k));
  }
  // The first card's kind stands for the whole row, so this holds only while the bonus cards share
  // one kind and the catalogue has at least one.
  EXPECT_EQ(labels_with(row, RulesScreen::kind_label(deck.kind(expected.front()))).size(),
            expected.size());

  // Thirteen rows of cards, 4 per month: 51 views in all with this catalogue.
  EXPECT_EQ(all_of_kind(*screen, "CardView").size(), deck.cards().size());
  EXPECT_TRUE(json::get_flag(saved_file(), "seen_rules"));
}

// While kind marks are on, the guide's key shows every mark with what it means, in the colour
// of its kind; the cards show theirs.
TEST(RulesScreen, CardGuideKeysTheKindMarksWhileTheyAreOn) {
  for (const bool marks : {false, true}) {
    ScreenHarness h;
    // Set before show(), so that the screen is built with the setting in place.
    store().data["kind_marks"] = marks;
    auto* screen = h.show(std::make_unique<RulesScreen>(), cards_args(true));
    h.step();
    const std::vector<gui::Control*> shown = all_of_kind(*screen, "KindMarkView");
    if (!marks) {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(shown_label(*screen, "Double junk"), nullptr);
      continue;
    }
    // The loop pairs view i with key entry i, so the sizes must match first. An exact match also
    // means that the marks on the cards do not count as KindMarkView controls.
    ASSERT_EQ(shown.size(), RulesScreen::MARK_KEY.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const auto [mark, meaning] = RulesScreen::MARK_KEY[i];
      EXPECT_EQ(static_cast<KindMarkView*>(shown[i])->mark(), mark) << meaning;
      gui::Label* label = shown_label(*screen, meaning);
      ASSERT_NE(label, nullptr) << meaning;
      EXPECT_EQ(label->get_color("font_color"), kind_mark_color(mark)) << meaning;
      // Beside its mark, on the mark's row.
      const gui::Rect2 at = shown[i]->canvas_rect();
      EXPECT_GT(label->canvas_rect().position.x, at.position.x + at.size.x) << meaning;
      EXPECT_NEAR(label->canvas_rect().position.y, at.position.y, 2.0f) << meaning;
    }
  }
}

TEST(RulesScreen, KindLabels) {
  // kind_label gives C strings, hence STREQ, which compares the letters and not the pointers.
  EXPECT_STREQ(RulesScreen::kind_label("gwang"), "BRT");
  EXPECT_STREQ(RulesScreen::kind_label("yeol"), "ANI");
  EXPECT_STREQ(RulesScreen::kind_label("tti"), "RIB");
  EXPECT_STREQ(RulesScreen::kind_label("pi"), "JNK");
}

TEST(RulesScreen, TappingATabBuildsAFreshScreenScrolledToTheTop) {
  ScreenHarness h;
  auto* first = h.show(std::make_unique<RulesScreen>());
  // Longer than the quarter second in which a new screen ignores taps; the tap below would
  // otherwise be lost.
  h.run_for(0.3);
  auto* list = static_cast<TouchScroll*>(first_of_kind(*first, "TouchScroll"));
  list->set_scroll(120.0f);
  // Without a real offset here, the later check for scroll 0 would prove nothing.
  ASSERT_GT(list->scroll(), 0.0f);

  // The tab already shown builds the screen anew too, back at the top.
  h.tap(centre_of(*shown_button(*first, "RULES")));
  auto* again = dynamic_cast<RulesScreen*>(h.main().current());
  ASSERT_NE(again, nullptr);
  // From here on the old pointer serves only as an address to compare with; its screen has been
  // replaced.
  EXPECT_NE(again, first);
  EXPECT_EQ(shown_label(*again, RulesScreen::GUIDE_KEY), nullptr);  // the rules tab
  EXPECT_EQ(static_cast<TouchScroll*>(first_of_kind(*again, "TouchScroll"))->scroll(), 0.0f);

  h.run_for(0.3);
  // Cleared by hand, because the earlier openings had already set it and would hide a missing
  // write.
  store().data["seen_rules"] = false;
  h.tap(centre_of(*shown_button(*again, "CARD GUIDE")));
  auto* guide = dynamic_cast<RulesScreen*>(h.main().current());
  ASSERT_NE(guide, nullptr);
  EXPECT_NE(shown_label(*guide, RulesScreen::GUIDE_KEY), nullptr);  // the card guide
  EXPECT_TRUE(json::get_flag(store().data, "seen_rules")) << "every opening records the visit";
}

TEST(RulesScreen, Captures) {
  for (const bool notch : {false, true}) {
    HarnessOptions options;
    if (notch) {
      options.window = {360.0f, 780.0f};
      options.args = {"--fake-notch=44"};
    }
    for (const bool cards_tab : {false, true}) {
      ScreenHarness h(options);
      h.show(std::make_unique<RulesScreen>(), cards_args(cards_tab));
      h.run_for(0.4);
      // The name carries both choices: the card tab with the notch gives
      // "rules_cards_780_notch.png".
      const std::string name = std::string("rules_") + (cards_tab ? "cards" : "rules") +
                               (notch ? "_780_notch" : "_640") + ".png";
      EXPECT_TRUE(h.capture(ScreenHarness::out_path(name)));
    }
  }
  // The guide with kind marks on.
  ScreenHarness h;
  store().data["kind_marks"] = true;
  h.show(std::make_unique<RulesScreen>(), cards_args(true));
  h.run_for(0.4);
  EXPECT_TRUE(h.capture(ScreenHarness::out_path("rules_cards_marks_640.png")));
}

}  // namespace
}  // namespace drovik::test
