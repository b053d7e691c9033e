// Whole rounds against the in-process game server, played on the real table screen by pointer
// taps only, as a player would: a hand card (one matching the floor when there is one), the pile
// when the flip is due, STOP at a GO or STOP prompt, the first card of a pick prompt, and BOMB or
// SHAKE at a bomb or shake question. Each round ends at the result panel; the moments on the way
// are saved as PNGs for a look by eye.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/json.hpp>

#include "client/game/banner.hpp"
#include "client/game/floor_view.hpp"
#include "client/game/hand_row.hpp"
#include "client/game/prompt_layer.hpp"
#include "client/game/result_panel.hpp"
#include "client/game/status_line.hpp"
#include "client/game/table_screen.hpp"
#include "client/game/top_band.hpp"
#include "client/main.hpp"
#include "client/services/store.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "tests/client/game/table_parts.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/server/support/server_fixture.hpp"

namespace drovik {
namespace {

using boost::json::object;
using test::layer;
using test::part;
using test::ScreenHarness;

// Far more frames than a round needs at frame pace, so a stuck table fails instead of hanging.
constexpr int ROUND_FRAME_LIMIT = 20000;
// Frames the screen must stay idle before a tap, so prompts and dialogs have popped in.
constexpr int SETTLE_FRAMES = 14;
// Frames a banner is up before its capture: past its pop-in, inside its hold.
constexpr int BANNER_SETTLE_FRAMES = 20;
// The avatar the server's test accounts are made with.
constexpr int AVATAR = 1;

// Tables fill at once and bots answer quickly. The screen animates at frame pace and may lag far
// behind the server's wall clock on a busy machine, so no clock moves the round on for the
// player: the seat waits for their link, their turn for their tap, the result for READY (a next
// deal would free the result panel under the test).
server::ServerConfig live_config(std::uint64_t seed) {
  server::ServerConfig config = server::testing::fast_config();
  config.deal_seed = seed;
  config.timing.scale = 1.0;
  config.timing.wait_ms = 300;
  config.timing.bot_min_ms = 60;
  config.timing.bot_max_ms = 120;
  config.timing.wait_for_players = true;
  return config;
}

test::HarnessOptions pointed_at(std::uint16_t port) {
  test::HarnessOptions options;
  options.args.push_back("--api=http://127.0.0.1:" + std::to_string(port));
  options.draw_frames = false;  // thousands of frames a round; only the captures are looked at
  return options;
}

bool live(const gui::Control& control) {
  return !control.is_queued_for_deletion() && control.is_visible_in_tree();
}

template <class T>
void collect(gui::Control& holder, const std::string& kind, std::vector<T*>& out) {
  for (const auto& child : holder.children()) {
    if (!live(*child)) continue;
    if (kind == child->kind()) {
      if (auto* hit = dynamic_cast<T*>(child.get())) out.push_back(hit);
    }
    collect(*child, kind, out);
  }
}

template <class T>
std::vector<T*> all_of(gui::Control& holder, const std::string& kind) {
  std::vector<T*> out;
  collect(holder, kind, out);
  return out;
}

gui::Button* button_with(gui::Control& holder, const std::string& caption) {
  for (gui::Button* button : all_of<gui::Button>(holder, "Button")) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

class LiveTable {
 public:
  LiveTable(const std::string& room, std::uint64_t seed)
      : _room(room),
        _server(live_config(seed)),
        _harness(std::make_unique<ScreenHarness>(pointed_at(_server.port()))) {
    const std::string player = _server.new_player("Tester");
    const auto colon = player.find(':');
    store().data["account"] =
        object{{"id", player.substr(0, colon)}, {"token", player.substr(colon + 1)}};
    store().data["name"] = "Tester";
    store().data["avatar"] = AVATAR;
    store().save();
    _screen = _harness->show(std::make_unique<TableScreen>(), object{{"room", room}});
  }

  bool screen_alive() { return _harness->main().current() == _screen; }

  // Plays until the result panel is up; nothing when the frame limit ran out first.
  ResultPanel* play_round() {
    for (int frame = 0; frame < ROUND_FRAME_LIMIT; ++frame) {
      step();
      if (!screen_alive()) {
        ADD_FAILURE() << _room << ": the table screen closed during the round";
        return nullptr;
      }
      if (ResultPanel* panel = result_panel()) {
        // Past its pop-in before it is captured.
        _harness->run_for(ResultPanel::POP_IN + 0.2);
        capture_once(_captured_result, "result");
        return panel;
      }
      watch_moments();
      _idle_frames = idle() ? _idle_frames + 1 : 0;
      if (_idle_frames >= SETTLE_FRAMES && act()) _idle_frames = 0;
    }
    ADD_FAILURE() << _room << ": no result panel after " << ROUND_FRAME_LIMIT
                  << " frames; top lines \"" << status_text() << "\", " << _taps << " taps";
    return nullptr;
  }

  int taps() const { return _taps; }
  bool saw_pick() const { return _captured_pick; }
  bool saw_drovik() const { return _captured_drovik; }
  bool saw_deal() const { return _captured_deal; }
  bool saw_turn() const { return _captured_turn; }
  const std::set<std::string>& banners() const { return _banners; }
  bool saw_question() const { return _captured_question; }

 private:
  // A frame, and a short real pause for the server's thread.
  void step() {
    _harness->step();
    std::this_thread::sleep_for(std::chrono::microseconds(700));
  }

  // The status and mission lines, for a failure message.
  std::string status_text() const {
    return part<TopBand>(*_screen).status().text() + " / " + part<StatusLine>(*_screen).text();
  }

  ResultPanel* result_panel() {
    auto panels = all_of<ResultPanel>(part<PromptLayer>(*_screen), "ResultPanel");
    return panels.empty() ? nullptr : panels.front();
  }

  gui::Control* prompt() {
    auto prompts = all_of<gui::Control>(part<PromptLayer>(*_screen), "PromptSheet");
    return prompts.empty() ? nullptr : prompts.front();
  }

  // Nothing is animating or in flight and the snapshot waits for the player.
  bool idle() {
    TableScreen& s = *_screen;
    return !s.busy() && !s.move_pending() && s.my_turn();
  }

  void capture(const std::string& moment) {
    const std::string path = ScreenHarness::out_path("live_" + _room + "_" + moment + ".png");
    EXPECT_TRUE(_harness->capture(path)) << path;
  }

  void capture_once(bool& done, const std::string& moment) {
    if (done) return;
    done = true;
    capture(moment);
  }

  // The deal once the floor is laid and the hand is flying in, and a banner inside its hold.
  void watch_moments() {
    TableScreen& s = *_screen;
    const std::vector<CardView*>& hand = part<HandRow>(s).laid();
    if (s.busy() && !_captured_deal && !hand.empty()) {
      const float middle = hand[hand.size() / 2]->opacity();
      const float last = hand.back()->opacity();
      if (middle > 0.5f && last < 1.0f) capture_once(_captured_deal, "deal");
    }
    const auto banners = all_of<Banner>(layer(s, "EffectsLayer"), "Banner");
    _banner_frames = banners.empty() ? 0 : _banner_frames + 1;
    if (_banner_frames == BANNER_SETTLE_FRAMES) capture_banner(banners.front()->text());
  }

  // One capture per banner text: "MISSION x3" becomes live_<room>_banner_mission_x3.png.
  void capture_banner(const std::string& text) {
    std::string name = "banner_";
    for (char ch : text) {
      const bool plain = std::isalnum(static_cast<unsigned char>(ch)) != 0;
      name += plain ? static_cast<char>(std::tolower(static_cast<unsigned char>(ch))) : '_';
    }
    while (name.back() == '_') name.pop_back();
    if (_banners.insert(name).second) capture(name);
  }

  void tap(const gui::Control& control) {
    _harness->tap(control.to_canvas(control.size() * 0.5f));
    ++_taps;
  }

  // One player move by a tap; false when there was nothing to tap.
  bool act() {
    TableScreen& s = *_screen;
    // A bomb or shake question: take the bold answer, which the table then has to show.
    for (const char* caption : {"BOMB!", "SHAKE (x2)"}) {
      if (gui::Button* answer = button_with(s, caption)) {
        capture_once(_captured_question, "question");
        tap(*answer);
        return true;
      }
    }
    if (gui::Control* sheet = prompt()) {
      if (gui::Button* stop = button_with(*sheet, "STOP")) {
        capture_once(_captured_drovik, "gostop");
        tap(*stop);
        return true;
      }
      for (CardView* card : all_of<CardView>(*sheet, "CardView")) {
        if (!card->interactive()) continue;
        capture_once(_captured_pick, "pick");
        tap(*card);
        return true;
      }
      return false;
    }
    CardView& pile = part<FloorView>(s).pile();
    if (pile.interactive() && live(pile)) {
      tap(pile);
      return true;
    }
    CardView* choice = nullptr;
    for (CardView* card : part<HandRow>(s).laid()) {
      if (!card->interactive()) continue;
      if (!choice || (card->glow && !choice->glow)) choice = card;
    }
    if (!choice) return false;
    if (choice->glow) capture_once(_captured_turn, "turn");
    tap(*choice);
    return true;
  }

  std::string _room;
  // The server outlives the harness, whose link to it closes first.
  server::testing::RunningServer _server;
  std::unique_ptr<ScreenHarness> _harness;
  TableScreen* _screen = nullptr;
  int _idle_frames = 0;
  int _banner_frames = 0;
  int _taps = 0;
  bool _captured_deal = false;
  bool _captured_turn = false;
  bool _captured_pick = false;
  bool _captured_drovik = false;
  std::set<std::string> _banners;  // the capture names of the banners seen
  bool _captured_question = false;
  bool _captured_result = false;
};

// The deals are fixed by the table seed; these seeds give, between them, a pick prompt, a GO or
// STOP prompt and a shake question, a round the player wins and one a bot wins.
struct RoomCase {
  const char* room;
  std::size_t seats;
  std::uint64_t seed;
};

// Names the case by its room in test listings.
void PrintTo(const RoomCase& c, std::ostream* os) {
  *os << c.room;
}

class TableLiveTest : public ::testing::TestWithParam<RoomCase> {};

TEST_P(TableLiveTest, PlaysARoundByTapsToTheResultPanel) {
  const RoomCase& c = GetParam();
  LiveTable table(c.room, c.seed);
  ResultPanel* panel = table.play_round();
  ASSERT_NE(panel, nullptr);

  EXPECT_GT(table.taps(), 0) << "the player never moved";
  EXPECT_TRUE(table.saw_deal()) << "the deal was never seen in flight";
  EXPECT_TRUE(table.saw_turn()) << "no turn with a glowing card";
  EXPECT_FALSE(table.banners().empty()) << "no banner was seen";
  EXPECT_FALSE(panel->title().text().empty());
  // The client checked the server's committed deal against everything it saw.
  ASSERT_NE(panel->deal_mark(), nullptr);
  EXPECT_EQ(panel->deal_mark_text()->text(), "FAIR DEAL");
  ASSERT_EQ(panel->rows().size(), c.seats);
  for (const ResultPanel::CoinRow& row : panel->rows()) {
    ASSERT_NE(row.name, nullptr);
    ASSERT_NE(row.change, nullptr);
    EXPECT_FALSE(row.name->text().empty());
    EXPECT_FALSE(row.change->text().empty());
  }
  std::cout << c.room << ": " << table.taps() << " taps, title \"" << panel->title().text()
            << "\", pick prompt " << (table.saw_pick() ? "seen" : "not seen")
            << ", GO or STOP prompt " << (table.saw_drovik() ? "seen" : "not seen") << ", "
            << table.banners().size() << " banners, bomb or shake question "
            << (table.saw_question() ? "seen" : "not seen") << "\n";
}

INSTANTIATE_TEST_SUITE_P(Rooms, TableLiveTest,
                         ::testing::Values(RoomCase{"practice", 3, 12345},
                                           RoomCase{"dv-rookie", 3, 8},
                                           RoomCase{"mg-rookie", 2, 2}),
                         [](const ::testing::TestParamInfo<RoomCase>& info) {
                           std::string name = info.param.room;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace drovik
