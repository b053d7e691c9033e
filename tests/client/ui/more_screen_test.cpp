/*
 * Drives the More screen through a harness whose fake server holds each request until the test
 * answers it. The fixture's open() first decides whether an account is stored, then shows the
 * screen and lets it settle. Tests act by taps or by setting a control, read the request that is
 * waiting, reply to it and step a frame before looking at the result. Checks fall on request
 * bodies, on labels and their colours, and on the save file read back from disk, with the store
 * and the sound service reached through shared accessors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "client/ui/home_screen.hpp"
#include "client/ui/more_screen.hpp"
#include "client/ui/onboard_screen.hpp"
#include "client/widgets/kind_mark.hpp"
#include "platform/gui/line_edit.hpp"
#include "platform/gui/range.hpp"
#include "platform/gui/root.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/ui/held_replies.hpp"

namespace drovik::test {
namespace {

// Reads the file from disk on each call, so a check sees what was really written and not what the
// store holds in memory. A file that can't be read as an object gives an empty one; callers
// therefore pass -1 as the fallback for volumes, which no slider value equals.
boost::json::object saved_file() {
  std::ifstream in(store().path());
  std::stringstream text;
  text << in.rdbuf();
  return json::parse_object(text.str()).value_or(boost::json::object());
}

// A body that does not parse becomes an empty object, so a comparison with expected fields fails
// instead of throwing.
boost::json::object body_of(const FakeServer::Pending& pending) {
  return json::parse_object(pending.request.body).value_or(boost::json::object());
}

// Has the shape of an /api/me reply and serves both as the snapshot put in the store and as the
// server's answer. The fixed level 3 is where the "LV3" before the name in the top bar comes from.
boost::json::object player(const char* name, int avatar) {
  return {{"profile", {{"name", name}, {"avatar", avatar}, {"coins", 4200}, {"level", 3}}}};
}

// A shown More screen, past its input guard.
struct MoreFixture : ::testing::Test {
  FakeNetHarness f;
  MoreScreen* screen = nullptr;

  // Stores the account before the screen is built, so that it is built with the account in place.
  // Ownership of the screen passes to show(); `screen` is only a borrowed pointer.
  void open(bool account, boost::json::object args = {}) {
    if (account) store_account();
    screen = f.h().show(std::make_unique<MoreScreen>(), std::move(args));
    f.settle();
  }
  // As a player would: the list scrolled until the control is in sight, then a tap on it.
  void tap(gui::Control& control) {
    scroll_into_sight(f.h(), control);
    // The centre is worked out after the scroll, since scrolling moves the control on the canvas.
    f.h().tap(centre_of(control));
  }
  // A toast is found as a label with that exact text; null means that none is shown.
  gui::Label* toast(const std::string& text) { return shown_label(*screen, text); }
  bool on_more() { return dynamic_cast<MoreScreen*>(f.h().main().current()) != nullptr; }
};

TEST_F(MoreFixture, WithoutAnAccountFromOnboarding) {
  boost::json::object args;
  args["transfer"] = true;
  open(false, std::move(args));
  EXPECT_FALSE(screen->has_account());
  EXPECT_EQ(shown_label(*screen, "PROFILE"), nullptr);
  // Without an account there is no profile section, so this accessor gives null. Tests that
  // dereference it open the screen with an account first.
  EXPECT_EQ(screen->name_field(), nullptr);
  EXPECT_NE(shown_label(*screen, "SOUND"), nullptr);
  EXPECT_NE(shown_label(*screen, "HELP"), nullptr);
  EXPECT_NE(shown_label(*screen, "MOVE TO ANOTHER DEVICE"), nullptr);
  EXPECT_TRUE(screen->get_code_button().disabled());
  // The transfer argument puts the focus in the code field at once; the next test opens without it
  // and finds the field unfocused.
  EXPECT_TRUE(screen->code_field().has_focus());
  EXPECT_EQ(screen->code_field().placeholder(), "ENTER CODE");
  EXPECT_EQ(first_of_kind(*screen, "NavButton"), nullptr);
  // With no dock on the screen, the list runs to 6 units above the bottom of the 640-unit canvas.
  const gui::Rect2 list = first_of_kind(*screen, "TouchScroll")->canvas_rect();
  EXPECT_FLOAT_EQ(list.position.y + list.size.y, 640.0f - 6.0f);

  gui::Button* back = shown_button(*screen, "< BACK");
  ASSERT_NE(back, nullptr);
  tap(*back);
  EXPECT_NE(dynamic_cast<OnboardScreen*>(f.h().main().current()), nullptr);
}

TEST_F(MoreFixture, WithAnAccount) {
  open(true);
  EXPECT_TRUE(screen->has_account());
  EXPECT_NE(shown_label(*screen, "PROFILE"), nullptr);
  EXPECT_EQ(screen->avatar_tiles().size(), 12u);
  EXPECT_NE(shown_label(*screen, "Rounds 0   Wins 0   Best win 0"), nullptr);
  EXPECT_FALSE(screen->get_code_button().disabled());
  EXPECT_FALSE(screen->code_field().has_focus());
  EXPECT_NE(first_of_kind(*screen, "NavButton"), nullptr);
  EXPECT_EQ(shown_button(*screen, "< BACK"), nullptr);
  // Here the 72-unit dock takes its height from the list, which so ends at 640 - 72 - 6 = 562.
  const gui::Rect2 list = first_of_kind(*screen, "TouchScroll")->canvas_rect();
  EXPECT_FLOAT_EQ(list.position.y + list.size.y, 640.0f - 72.0f - 6.0f);
  EXPECT_NE(shown_label(*screen, MoreScreen::credits_text()), nullptr);
  // rfind with position 0 can only match at the start, so this is a prefix check. The two escaped
  // bytes are the UTF-8 form of the middle dot.
  EXPECT_EQ(MoreScreen::credits_text().rfind("Drovik v1 \xC2\xB7 ", 0), 0u);

  // Typing stops at 14 characters.
  screen->name_field()->set_text("");
  // Text pushed at the root names no target, so the field must hold the focus first. It was
  // emptied above because text already there would count towards the limit; of the 19 letters
  // pushed, A to N stay.
  screen->name_field()->grab_focus();
  f.h().root().push_text("ABCDEFGHIJKLMNOPQRS");
  f.h().step();
  EXPECT_EQ(screen->name_field()->text(), "ABCDEFGHIJKLMN");
}

TEST_F(MoreFixture, AvatarChoiceOnlyMarksUntilSaved) {
  // The snapshot must be in the store before the screen opens, as that is where the starting
  // avatar 2 comes from.
  store().set_me(player("Tester", 2));
  open(true);
  EXPECT_EQ(screen->avatar(), 2);
  // A baseline taken after opening, so that requests made by opening itself don't count against
  // the tap.
  const std::size_t requests = f.server().requests.size();
  f.h().sounds().clear();
  tap(*screen->avatar_tiles()[7]);
  EXPECT_EQ(screen->avatar(), 7);
  // Goes over every tile and not just the tapped one, which also proves that tile 2 has lost its
  // gold border. The three looks must agree, or the mark would vanish while a tile is hovered or
  // pressed.
  for (std::size_t i = 0; i < screen->avatar_tiles().size(); ++i) {
    for (const char* look : {"normal", "hover", "pressed"}) {
      const gui::StyleBox box = screen->avatar_tiles()[i]->get_style(look);
      EXPECT_EQ(box.border, i == 7 ? UiTheme::GOLD : UiTheme::INK) << i << look;
      EXPECT_EQ(box.border_left, i == 7 ? 3 : 2) << i << look;
      EXPECT_EQ(box.bg, UiTheme::INK) << i << look;
    }
  }
  EXPECT_EQ(f.server().requests.size(), requests) << "the choice is only sent by SAVE";
  EXPECT_TRUE(f.h().sounds().effect_stems().empty()) << "choosing an avatar makes no sound";
}

TEST_F(MoreFixture, SaveSendsTheTrimmedNameAndAvatarThenRefreshes) {
  store().set_me(player("Tester", 2));
  open(true);
  // Spaces and a tab around the name check that both kinds of blank are trimmed at both ends.
  screen->name_field()->set_text("  Neo \t");
  tap(*screen->avatar_tiles()[3]);
  tap(*screen->save_button());
  auto sent = f.server().waiting("/api/player");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front()->request.method, "PATCH");
  // Comparing the whole object also rules out extra fields in the request.
  EXPECT_EQ(body_of(*sent.front()), (boost::json::object{{"name", "Neo"}, {"avatar", 3}}));

  // Saving takes two requests in a row: the PATCH, then a fresh /api/me. Only the second reply
  // changes the stored profile, so after the first the top bar still reads the old name.
  ASSERT_TRUE(f.server().reply("/api/player", 200, {{"ok", true}}));
  f.h().step();
  EXPECT_EQ(static_cast<gui::Label*>(screen->top_part("name"))->text(), "LV3 Tester")
      << "the top bar changes once the snapshot is refreshed";
  ASSERT_TRUE(f.server().reply("/api/me", 200, player("Neo", 3)));
  f.h().step();
  gui::Label* saved = toast("Saved");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->get_color("font_color"), UiTheme::GOOD);
  EXPECT_EQ(static_cast<gui::Label*>(screen->top_part("name"))->text(), "LV3 Neo");

  // A refusal keeps what was typed and chosen.
  f.h().run_for(2.5);
  screen->name_field()->set_text("x");
  tap(*screen->save_button());
  ASSERT_TRUE(f.server().reply("/api/player", 400, {{"error", "That name is not allowed"}}));
  f.h().step();
  gui::Label* refused = toast("That name is not allowed");
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->get_color("font_color"), UiTheme::BAD);
  EXPECT_EQ(screen->name_field()->text(), "x");
  EXPECT_EQ(screen->avatar(), 3);
  // The single refresh belongs to the first save; a refused save asks for none.
  EXPECT_EQ(f.server().count("/api/me"), 1);
}

TEST_F(MoreFixture, SlidersWriteTheSaveFileAtEveryStep) {
  // A value changed in memory only: building must not save it.
  store().data["sfx"] = 0.35;
  // A track has to be playing before the music slider is moved, or the stop at 0 and the restart
  // below could not be seen.
  sfx().bgm("title");
  open(true);
  EXPECT_NEAR(screen->effects_slider().value(), 0.35, 1e-9);
  EXPECT_NE(json::get_float(saved_file(), "sfx", -1.0), 0.35) << "building saves nothing";

  // Drag the effects knob to the right a unit at a time, reading the file after each frame.
  const gui::Rect2 track = screen->effects_slider().canvas_rect();
  const float y = track.position.y + track.size.y / 2.0f;
  // Presses on the knob itself, at 0.35 of the track's width, so that the press alone does not
  // change the value.
  float x = track.position.x + static_cast<float>(0.35) * track.size.x;
  f.h().press({x, y});
  f.h().step();
  std::vector<int> written;
  for (int i = 0; i < 50; ++i) {
    x += 1.0f;
    f.h().move({x, y});
    f.h().step();
    // Whole hundredths can be compared exactly, which stepped floating-point values can't. A file
    // without the value reads as -100 and is skipped below.
    const int hundredths =
        static_cast<int>(std::lround(json::get_float(saved_file(), "sfx", -1.0) * 100.0));
    const bool fresh = written.empty() || written.back() != hundredths;
    // Keeps a value only when it differs from the last one kept, since many frames pass between
    // two steps. A save made by the press alone would put 35 at the front and fail the comparison.
    if (hundredths >= 0 && fresh) written.push_back(hundredths);
  }
  f.h().release({x, y});
  f.h().step();
  // 50 units of a 234-unit track pass four steps of 0.05, each written as it is passed.
  EXPECT_EQ(written, (std::vector<int>{40, 45, 50, 55}));
  // The drag ends at 0.35 + 50 / 234, about 0.564, which is short of 0.60 and settles on 0.55.
  EXPECT_NEAR(sfx().sfx_volume, 0.55, 1e-9);

  // Music: every change sets the volume and saves; 0 stops the track, raising it restarts it.
  screen->music_slider().set_value(0.0);
  // The fallback of -1 tells a stored 0 from a value that was never written.
  EXPECT_EQ(json::get_float(saved_file(), "music", -1.0), 0.0);
  EXPECT_EQ(sfx().music_volume(), 0.0);
  EXPECT_FALSE(sfx().music_channel().playing());
  screen->music_slider().set_value(0.25);
  EXPECT_NEAR(json::get_float(saved_file(), "music", -1.0), 0.25, 1e-9);
  EXPECT_NEAR(sfx().music_volume(), 0.25, 1e-9);
  EXPECT_TRUE(sfx().music_channel().playing());
}

// DISPLAY comes after SOUND; its switch turns the kind marks on and off and keeps the choice in
// the save file at once.
TEST_F(MoreFixture, KindMarksSwitchIsKeptInTheSaveFile) {
  open(true);
  std::vector<float> tops;
  for (const char* title :
       {"PROFILE", "SOUND", "DISPLAY", "MY ROUNDS", "HELP", "MOVE TO ANOTHER DEVICE"}) {
    gui::Label* label = shown_label(*screen, title);
    ASSERT_NE(label, nullptr) << title;
    tops.push_back(label->canvas_rect().position.y);
  }
  EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
  EXPECT_EQ(screen->kind_marks_button().text(), "OFF") << "off by default";
  EXPECT_FALSE(kind_marks_shown());

  // Starts from OFF, so the first tap must give ON and the second OFF. The caption, the live
  // setting and the file have to agree after each tap.
  for (const bool on : {true, false}) {
    tap(screen->kind_marks_button());
    EXPECT_EQ(screen->kind_marks_button().text(), on ? "ON" : "OFF");
    EXPECT_EQ(kind_marks_shown(), on);
    EXPECT_EQ(json::get_flag(saved_file(), "kind_marks"), on);
  }
}

TEST_F(MoreFixture, TransferCodeShownAndClearedOnFailure) {
  open(true);
  tap(screen->get_code_button());
  auto sent = f.server().waiting("/api/transfer");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front()->request.method, "POST");
  EXPECT_EQ(body_of(*sent.front()), boost::json::object());
  // The button stays disabled while the request is open, so a second tap can't ask for another
  // code; the reply enables it again.
  EXPECT_TRUE(screen->get_code_button().disabled());
  ASSERT_TRUE(f.server().reply("/api/transfer", 200, {{"code", "K7Q2M9"}}));
  f.h().step();
  EXPECT_EQ(screen->code_label().text(), "K7Q2M9");
  EXPECT_FALSE(screen->get_code_button().disabled());

  tap(screen->get_code_button());
  ASSERT_TRUE(f.server().reply("/api/transfer", 500, {{"error", "Try again later"}}));
  f.h().step();
  // The first code was still on show when the second request failed; the failure clears it, so no
  // older code is left standing.
  EXPECT_EQ(screen->code_label().text(), "");
  gui::Label* failed = toast("Try again later");
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->get_color("font_color"), UiTheme::BAD);
}

TEST_F(MoreFixture, RestoreClaimsTheTrimmedCodeAndOpensHome) {
  open(false);
  // An empty or blank field sends nothing and shows nothing.
  const std::size_t labels = all_of_kind(*screen, "Label").size();
  // A toast would add a label, so the count taken before these taps shows that none appeared.
  for (const char* blank : {"", "   \t "}) {
    screen->code_field().set_text(blank);
    tap(screen->restore_button());
    EXPECT_EQ(f.server().requests.size(), 0u) << "'" << blank << "'";
  }
  EXPECT_EQ(all_of_kind(*screen, "Label").size(), labels) << "no toast";

  screen->code_field().set_text("  ab12  ");
  tap(screen->restore_button());
  auto sent = f.server().waiting("/api/transfer/claim");
  ASSERT_EQ(sent.size(), 1u);
  // Only the blanks around the code are cut; its lower case is sent as typed.
  EXPECT_EQ(body_of(*sent.front()), (boost::json::object{{"code", "ab12"}}));
  ASSERT_TRUE(f.server().reply("/api/transfer/claim", 404, {{"error", "That code has expired"}}));
  f.h().step();
  gui::Label* refused = toast("That code has expired");
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->get_color("font_color"), UiTheme::BAD);
  // Trimming applies to what is sent and not to the field, so the player can correct the typed
  // text or simply tap again.
  EXPECT_EQ(screen->code_field().text(), "  ab12  ");
  EXPECT_TRUE(on_more());
  EXPECT_TRUE(json::get_object(store().data, "account").empty()) << "nothing stored changes";

  tap(screen->restore_button());
  ASSERT_TRUE(f.server().reply("/api/transfer/claim", 200, {{"id", "p9"}, {"token", "t9"}}));
  f.h().step();
  // The account is stored as soon as the claim succeeds, before the /api/me reply. Home waits for
  // that second reply, so it opens with the moved profile.
  EXPECT_EQ(json::get_text(json::get_object(store().data, "account"), "id"), "p9");
  EXPECT_TRUE(on_more()) << "home opens once the snapshot is refreshed";
  ASSERT_TRUE(f.server().reply("/api/me", 200, player("Moved", 5)));
  f.h().step();
  EXPECT_NE(dynamic_cast<HomeScreen*>(f.h().main().current()), nullptr);
}

TEST(MoreScreen, Captures) {
  for (const bool notch : {false, true}) {
    for (const bool account : {true, false}) {
      HarnessOptions options;
      if (notch) {
        options.window = {360.0f, 780.0f};
        options.args = {"--fake-notch=44"};
      }
      FakeNetHarness f(options);
      if (account) {
        store_account();
        boost::json::object me = player("Tester", 4);
        // as_object() gives a reference into `me`, so these lines add the counts to the object
        // that is stored afterwards.
        me["profile"].as_object()["rounds"] = 42;
        me["profile"].as_object()["wins"] = 17;
        me["profile"].as_object()["best_win"] = 25300;
        store().set_me(me);
      }
      boost::json::object args;
      args["transfer"] = !account;
      f.h().show(std::make_unique<MoreScreen>(), args);
      f.h().run_for(0.4);
      const std::string name = std::string("more_") + (account ? "account" : "transfer") +
                               (notch ? "_780_notch" : "_640") + ".png";
      // Checks only that the picture was made; no pixels are compared. The four names run from
      // more_account_640.png to more_transfer_780_notch.png.
      EXPECT_TRUE(f.h().capture(ScreenHarness::out_path(name)));
    }
  }
}

}  // namespace
}  // namespace drovik::test
