// The keyboard, through the window's own key events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/ui/screen.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/app/app.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/line_edit.hpp"
#include "tests/client/support/screen_harness.hpp"

namespace drovik {
namespace {

// Queues a key-down in SDL's own queue under the harness window's id, then steps one frame so the
// app has read it before the caller checks anything. No text event goes with it, so a key that
// should also type a letter needs push_text after it.
void push_key(test::ScreenHarness& h, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(h.app().window());
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
  h.step();
}

// SDL_strlcpy cuts the text to the event's fixed buffer and keeps the terminating zero, so longer
// text would arrive shortened.
void push_text(test::ScreenHarness& h, const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(h.app().window());
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  SDL_PushEvent(&e);
  h.step();
}

// A titled screen with a back button to "rules", a field with its submit button, and a count of
// the screen commands it heard.
class FormScreen : public Screen {
 public:
  void build() override {
    top_bar("FORM", "rules");
    auto edit = std::make_unique<gui::LineEdit>();
    edit->set_rect({20, 100, 200, 36});
    // The screen owns the child from here on; field and submit are plain pointers, good only while
    // the screen lives.
    field = add_child(std::move(edit));
    auto send = button("SEND");
    send->set_rect({230, 100, 100, 36});
    submit = add_child(std::move(send));
    submit->pressed.connect(submit->life(), [this] { ++submitted; });
    submit_on_enter(*field, *submit);
  }
  void key_command(const gui::KeyEvent& event) override {
    // Keys without a character are skipped, so commands spells the characters heard, in order.
    if (event.character != 0) commands += event.character;
  }
  gui::LineEdit* field = nullptr;
  gui::Button* submit = nullptr;
  int submitted = 0;
  std::string commands;
};

TEST(Keys, EscapeDoesWhatTheBackButtonDoesButNotDuringTheInputGuard) {
  test::ScreenHarness h;
  auto* screen = h.show(std::make_unique<FormScreen>());
  push_key(h, SDLK_ESCAPE);
  EXPECT_EQ(h.main().current(), screen) << "the input guard holds keys back too";
  h.run_for(0.3);
  push_key(h, SDLK_ESCAPE);
  ASSERT_NE(h.main().current(), nullptr);
  EXPECT_NE(h.main().current(), screen);
  EXPECT_STREQ(h.main().current()->kind(), "RulesScreen");
}

TEST(Keys, EnterInAFieldSubmitsItsFormAndTypedKeysStayInTheField) {
  test::ScreenHarness h;
  auto* screen = h.show(std::make_unique<FormScreen>());
  h.run_for(0.3);
  push_key(h, SDLK_g);
  EXPECT_EQ(screen->commands, "g") << "without focus a key is a screen command";
  // The point lies inside the field's rect (x 20 to 220, y 100 to 136), so the tap gives it the
  // focus.
  h.tap({60, 118});
  ASSERT_EQ(h.root().focus_owner(), screen->field);
  push_key(h, SDLK_g);
  // One typed letter arrives as two events, a key and a text. The field must end up with a single
  // "g", so only one of them may insert it.
  push_text(h, "g");
  EXPECT_EQ(screen->field->text(), "g");
  EXPECT_EQ(screen->commands, "g") << "a key typed into the field is not a command as well";
  push_key(h, SDLK_RETURN);
  EXPECT_EQ(screen->submitted, 1);
  screen->submit->set_disabled(true);
  push_key(h, SDLK_KP_ENTER);
  EXPECT_EQ(screen->submitted, 1) << "a disabled submit button is not pressed";
}

TEST(Keys, CtrlVPastesOneLineOfTheClipboardIntoTheField) {
  test::ScreenHarness h;
  auto* screen = h.show(std::make_unique<FormScreen>());
  h.run_for(0.3);
  h.tap({60, 118});
  // The two leading spaces and the final tab are trimmed, while CR and LF each turn into a space,
  // which leaves two spaces between AB12 and CD.
  ASSERT_EQ(SDL_SetClipboardText("  AB12\r\nCD\t"), 0) << SDL_GetError();
  push_key(h, SDLK_v, KMOD_LCTRL);
  EXPECT_EQ(screen->field->text(), "AB12  CD");
  EXPECT_EQ(screen->commands, "") << "Ctrl+V is no command";
}

TEST(Keys, ADialogTakesEnterAndEscapeAndNothingBeneathHearsThem) {
  test::ScreenHarness h;
  auto* screen = h.show(std::make_unique<FormScreen>());
  h.run_for(0.3);
  // No outcome yields -2: the first option gives 0 and closing gives -1. An answer still at -2
  // would mean the question never finished.
  int answer = -2;
  core::Lifetime life;
  // The task writes through out after its co_await, so the int must outlive it; answer is declared
  // before life and is therefore destroyed after it.
  auto ask = [](Screen& s, int& out) -> anim::Task<> {
    std::vector<ConfirmOption> options{{"YES", UiTheme::GOOD}, {"NO", UiTheme::BAD}};
    auto question = s.confirm("Sure?", std::move(options));
    out = co_await question;
  };
  anim::spawn(life.token(), ask(*screen, answer));
  h.step(2);
  push_key(h, SDLK_RETURN);
  h.step(2);
  EXPECT_EQ(answer, 0) << "Enter presses the first button";

  answer = -2;
  anim::spawn(life.token(), ask(*screen, answer));
  h.step(2);
  // The 1 key would show up in commands if it got past the dialog, and it must not close the
  // dialog either, since Escape has yet to do that.
  push_key(h, SDLK_1);
  push_key(h, SDLK_ESCAPE);
  h.step(2);
  EXPECT_EQ(answer, -1) << "Escape closes the dialog without an answer";
  EXPECT_EQ(h.main().current(), screen) << "and does not go back as well";
  EXPECT_EQ(screen->commands, "") << "no key reached the screen beneath the dialog";
  push_key(h, SDLK_ESCAPE);
  EXPECT_NE(h.main().current(), screen) << "with the dialog gone, Escape goes back";
}

TEST(Keys, PastedLinesAreOneTrimmedLineOfBoundedLength) {
  EXPECT_EQ(app::pasted_line(""), "");
  EXPECT_EQ(app::pasted_line(" \n\t "), "");
  EXPECT_EQ(app::pasted_line("a\nb"), "a b");
  // Control characters vanish without leaving a space, unlike the line break above.
  EXPECT_EQ(app::pasted_line(std::string("x\x01\x7fy")), "xy");
  const std::string long_text(300, 'z');
  EXPECT_EQ(app::pasted_line(long_text).size(), app::MAX_PASTE_BYTES);
  // A two-byte character across the limit is left out whole.
  const std::string accents = std::string(255, 'a') + "\xC3\xA9";
  // Of the 257 bytes given, both bytes of the last character go, so no half character is left at
  // the end.
  EXPECT_EQ(app::pasted_line(accents), std::string(255, 'a'));
}

}  // namespace
}  // namespace drovik
