/*
 * Checks the first-run screen: the suggested name, the avatar choice, what START sends, the way to
 * the transfer code and the layout at several heights. Most request tests put a fake API in place
 * before the screen is shown and then read the requests it recorded; one test runs against a live
 * lobby to follow a sign-up through to the home screen. The layout tests compare positions with
 * those at a height of 640, where no spare space is shared out.
 */
#include <gtest/gtest.h>

#include <regex>

#include "client/services/net.hpp"
#include "client/services/store.hpp"
#include "client/ui/home_screen.hpp"
#include "client/ui/onboard_screen.hpp"
#include "client/widgets/card_fan.hpp"
#include "platform/core/random.hpp"
#include "platform/gui/line_edit.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/ui/lobby_fixture.hpp"

namespace drovik::test {
namespace {

namespace js = boost::json;

// Counts the gold borders, so that a test expecting 1 also catches an earlier choice that kept its
// mark.
int gold_tiles(const OnboardScreen& screen) {
  int marked = 0;
  for (const gui::Button* tile : screen.avatar_tiles()) {
    if (tile->get_style("normal").border == UiTheme::GOLD) ++marked;
  }
  return marked;
}

TEST(Onboard, DefaultNameAvatarPickAndTheNameLimit) {
  ScreenHarness h;
  auto* screen = h.show(std::make_unique<OnboardScreen>());
  h.run_for(0.3);
  // The suggested name is random, so only its form is checked: one of five words followed by a
  // number from 100 to 999. regex_match must cover the whole text.
  EXPECT_TRUE(std::regex_match(screen->name_field().text(),
                               std::regex("(Lucky|Ace|Tiger|Crane|Plum)[1-9][0-9][0-9]")))
      << screen->name_field().text();
  EXPECT_EQ(screen->name_field().placeholder(), "Player");
  ASSERT_EQ(screen->avatar_tiles().size(), 12u);
  EXPECT_EQ(gold_tiles(*screen), 1);
  EXPECT_EQ(screen->avatar_tiles()[static_cast<std::size_t>(screen->avatar())]
                ->get_style("normal")
                .border,
            UiTheme::GOLD);

  // Tile 7 is the second row's second tile, on the 49-unit pitch.
  const gui::Button& seventh = *screen->avatar_tiles()[7];
  // With six tiles to a row, index 7 is one column and one row away from index 0, so both offsets
  // are a single pitch.
  EXPECT_FLOAT_EQ(seventh.position().x - screen->avatar_tiles()[0]->position().x, 49.0f);
  EXPECT_FLOAT_EQ(seventh.position().y - screen->avatar_tiles()[0]->position().y, 49.0f);
  // The "select" event sounds the "select_alt" file; the pause outlasts the sound's debounce.
  for (int twice = 0; twice < 2; ++twice) {
    h.run_for(0.1);
    h.sounds().clear();
    h.tap(centre_of(seventh));
    // The second tap falls on the tile already chosen and must keep it: a tap selects and does not
    // toggle.
    EXPECT_EQ(screen->avatar(), 7);
    EXPECT_EQ(gold_tiles(*screen), 1);
    EXPECT_EQ(h.sounds().effect_stems(), std::vector<std::string>{"select_alt"});
  }

  screen->name_field().set_text("");
  // The field is emptied first, as the suggested name would use up part of the 14 characters.
  screen->name_field().text_input("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(screen->name_field().text(), "ABCDEFGHIJKLMN");
}

TEST(Onboard, BlankNameIsSentAsPlayerAndAFailureLetsThePlayerRetry) {
  ScreenHarness h;
  // The pointer is shared with the installed API, so the test can still hold replies and read
  // requests once the screen is using it.
  auto api = std::make_shared<FakeApi>();
  install_fake_api(api);
  auto* screen = h.show(std::make_unique<OnboardScreen>());
  h.run_for(0.3);
  screen->name_field().set_text("   ");
  h.tap(centre_of(*screen->avatar_tiles()[4]));
  // Holding the reply keeps the request open, so that the waiting state of START can be looked at.
  api->hold = true;
  api->reply_raw("POST /api/player", 0, "");  // no reply at all
  h.tap(centre_of(screen->start_button()));
  EXPECT_EQ(screen->start_button().text(), "...");
  EXPECT_TRUE(screen->start_button().disabled());
  // A second tap during the wait must send nothing; the count below stays at 1.
  h.tap(centre_of(screen->start_button()));
  ASSERT_EQ(api->count("POST /api/player"), 1);
  const auto body = json::parse_object(api->requests[0].body);
  ASSERT_TRUE(body);
  // A name of blanks only is replaced by the placeholder in the request, while the field keeps its
  // three spaces, as checked further down.
  EXPECT_EQ(json::get_text(*body, "name"), "Player");
  EXPECT_EQ(json::get_int(*body, "avatar"), 4);

  api->release_held();
  h.step(2);
  EXPECT_EQ(screen->start_button().text(), "START");
  EXPECT_FALSE(screen->start_button().disabled());
  EXPECT_EQ(screen->name_field().text(), "   ");
  EXPECT_EQ(screen->avatar(), 4);
  EXPECT_NE(label_with(*screen, "Can't reach the server. Check your connection."), nullptr);
  EXPECT_FALSE(network().has_account());
  EXPECT_EQ(h.main().current(), screen);
}

TEST(Onboard, TheNameIsSentTrimmedAndTheDefaultAsShown) {
  ScreenHarness h;
  auto api = std::make_shared<FakeApi>();
  install_fake_api(api);
  api->reply("POST /api/player", 503, js::object{{"error", "Closed for the night"}});
  auto* screen = h.show(std::make_unique<OnboardScreen>());
  h.run_for(0.3);
  // The suggestion differs from run to run, so the expected name is read from the screen before
  // anything is typed.
  const std::string shown_name = screen->name_field().text();
  struct Case {
    std::string typed;  // nothing typed: the default name
    std::string sent;
  };
  // Blanks are cut at the ends only, so "Ada Byron" keeps its inner space; a lone tab leaves
  // nothing and becomes "Player". The untouched suggestion has to come first, as the later cases
  // overwrite the field.
  const Case cases[] = {{"", shown_name}, {" \tAda Byron  ", "Ada Byron"}, {"\t", "Player"}};
  for (const Case& c : cases) {
    if (!c.typed.empty()) screen->name_field().set_text(c.typed);
    h.tap(centre_of(screen->start_button()));
    h.step(2);
    // Guards the call to back() on the next line, which needs at least one request.
    ASSERT_FALSE(api->requests.empty());
    const auto body = json::parse_object(api->requests.back().body);
    ASSERT_TRUE(body);
    EXPECT_EQ(json::get_text(*body, "name"), c.sent);
    // Refused: START is back for the next try, with the server's reason shown.
    EXPECT_EQ(screen->start_button().text(), "START");
    EXPECT_NE(label_with(*screen, "Closed for the night"), nullptr);
  }
  // One request for each of the three cases: a refusal is not retried without a new tap.
  EXPECT_EQ(api->count("POST /api/player"), 3);
}

TEST(Onboard, TransferLinkOpensMoreWithTheCodeEntry) {
  ScreenHarness h;
  // A plain screen is enough under this name, because the test reads only the arguments it was
  // opened with.
  register_screen("more", [] { return std::make_unique<Screen>(); });
  auto* screen = h.show(std::make_unique<OnboardScreen>());
  h.run_for(0.3);
  h.tap(centre_of(*button_with(*screen, "I have a transfer code")));
  ASSERT_NE(h.main().current(), screen);
  EXPECT_TRUE(json::get_flag(h.main().current()->args, "transfer"));
}

TEST(OnboardLive, StartCreatesTheAccountAndOpensHome) {
  LiveLobby lobby;
  ScreenHarness& h = lobby.harness();
  store().data["autotest"] = true;
  auto* screen = h.show(std::make_unique<OnboardScreen>());
  h.run_for(0.3);
  screen->name_field().set_text("  Ada  ");
  h.tap(centre_of(screen->start_button()));
  // Waits for any change of screen, and the checks after it tell which one opened. From here on
  // `screen` is no longer the current screen and is not dereferenced.
  ASSERT_TRUE(lobby.run_until([&] { return h.main().current() != screen; }));
  EXPECT_NE(dynamic_cast<HomeScreen*>(h.main().current()), nullptr);
  EXPECT_TRUE(json::get_flag(h.main().current()->args, "first"));
  EXPECT_TRUE(network().has_account());
  // The trimmed name must be in two places: the store's own data and the profile that came with
  // the snapshot.
  EXPECT_EQ(json::get_text(store().data, "name"), "Ada");
  EXPECT_EQ(json::get_text(store().profile(), "name"), "Ada");
  const auto sounds = h.sounds().effect_stems();
  // Searches the list instead of comparing it, as other sounds may have played by then.
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "confirm"), sounds.end());
}

// The tops on the canvas of the logo, the card fan, the form, START and the transfer link.
std::vector<float> onboard_tops(HarnessOptions options, double* mid) {
  // The harness ends with this function and the screen with it, so plain numbers are returned and
  // `mid` is copied out through the pointer.
  ScreenHarness h(std::move(options));
  auto* screen = h.show(std::make_unique<OnboardScreen>());
  h.run_for(0.3);
  *mid = screen->mid;
  return {label_with(*screen, "DROVIK")->canvas_rect().position.y,
          find_all<CardFan>(*screen).at(0)->canvas_rect().position.y,
          screen->name_field().parent()->canvas_rect().position.y,
          screen->start_button().canvas_rect().position.y,
          button_with(*screen, "I have a transfer code")->canvas_rect().position.y};
}

TEST(Onboard, TheHeadTakesHalfOfMidAndTheFormAllOfIt) {
  double mid = 0.0;
  const std::vector<float> base = onboard_tops(window_of(640.0f), &mid);
  // At 640 without a notch `mid` is 0, so these tops are free of any share and can serve as the
  // base for the other sizes.
  ASSERT_EQ(mid, 0.0);
  // In the order onboard_tops() returns them: the logo and the fan move by half of `mid`, the
  // form, START and the link by all of it.
  const double shares[] = {0.5, 0.5, 1.0, 1.0, 1.0};
  struct Case {
    float height;
    bool notch;
  };
  for (const Case& c :
       {Case{720.0f, false}, Case{800.0f, false}, Case{780.0f, true}, Case{640.0f, true}}) {
    SCOPED_TRACE(testing::Message() << c.height << (c.notch ? " with notch" : ""));
    const std::vector<float> at = onboard_tops(window_of(c.height, c.notch), &mid);
    const float top = c.notch ? 44.0f : 0.0f;
    for (std::size_t i = 0; i < base.size(); ++i) {
      // With a `mid` of 40, say, the logo would sit 20 lower than in the base and the form 40
      // lower; a notch pushes each of them down by a further 44.
      EXPECT_FLOAT_EQ(at[i], base[i] + top + static_cast<float>(shares[i] * mid)) << i;
    }
  }
}

void capture_onboard(HarnessOptions options, const std::string& file) {
  ScreenHarness h(std::move(options));
  // The seed must be set before the screen is built, so that the random name it suggests is the
  // same in every picture.
  core::seed_random(3);
  h.show(std::make_unique<OnboardScreen>());
  h.run_for(0.5);
  EXPECT_TRUE(h.capture(ScreenHarness::out_path(file)));
}

TEST(OnboardCapture, Captures) {
  for (const CaptureSize& size : CAPTURE_SIZES) {
    capture_onboard(window_of(size.height, size.notch),
                    std::string("onboard_") + size.suffix + ".png");
  }
}

}  // namespace
}  // namespace drovik::test
