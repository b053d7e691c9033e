#pragma once
// A table screen on the offscreen harness, joined through a fake table link, with its animations
// replaced by a recorder that may take time: enough to watch the update pipeline and the redraw
// without the real animations.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/game/capture_strips.hpp"
#include "client/game/control_row.hpp"
#include "client/game/flight_layer.hpp"
#include "client/game/floor_view.hpp"
#include "client/game/hand_row.hpp"
#include "client/game/opponent_panels.hpp"
#include "client/game/prompt_layer.hpp"
#include "client/game/status_line.hpp"
#include "client/game/table_screen.hpp"
#include "client/game/top_band.hpp"
#include "client/services/net.hpp"
#include "client/services/service_slot.hpp"
#include "tests/client/game/fake_table_link.hpp"
#include "tests/client/game/table_parts.hpp"
#include "tests/client/support/screen_harness.hpp"

namespace drovik::test {

// A table whose animations only record the events they are given and wait `anim_seconds`.
class WatchedTable : public TableScreen {
 public:
  struct Played {
    std::string event;  // the event's "e"
    int tag;            // the event's "tag", set by the test to tell updates apart
    int round;          // the snapshot's "round" while it plays
  };
  double anim_seconds = 0.5;
  std::vector<Played> played;
  std::vector<int> results;  // "winner" of every result panel opened

 protected:
  anim::Task<> play_event(const boost::json::object& event) override;
  void open_result(const boost::json::object& result) override;
};

class WatchedTableHarness {
 public:
  struct Options {
    std::string room = "dv-rookie";
    gui::Vec2 window{360.0f, 640.0f};
    bool match_ok = true;
  };
  WatchedTableHarness();
  explicit WatchedTableHarness(Options options);

  ScreenHarness& h() { return _harness; }
  WatchedTable& screen() { return *_screen; }
  FakeLink& link() { return *_link; }

  // Queues a server message; it arrives with the next frame.
  void push(const boost::json::object& message);
  // Queues an "update" and steps one frame so it arrives.
  void update(const boost::json::object& st, const boost::json::array& ev = {});
  // Every message sent after "hello".
  std::vector<boost::json::object> sent() const;

  // Labels below `holder` whose text is `text`.
  static std::vector<gui::Control*> labels_with(const gui::Control& holder,
                                                const std::string& text);
  // Every label text below `holder`, in tree order.
  static std::vector<std::string> texts(const gui::Control& holder);

 private:
  ScreenHarness _harness;
  std::shared_ptr<FakeLink> _link = std::make_shared<FakeLink>();
  ScopedService<Net> _net;
  WatchedTable* _screen = nullptr;
};

// ---- hand-made snapshots

boost::json::array ids(const std::vector<int>& cards);
// Seats "Mina", "Bori", "Chul" (avatars 0, 1, 2, 1000 coins); seat 1 and 2 are bots.
boost::json::array seats(int count = 3);
// A score card with counts for the four kinds and optional parts.
boost::json::object score(int total, int gwang = 0, int yeol = 0, int tti = 0, int pi = 0,
                          boost::json::object parts = {});
// A view of a round at `turn`'s turn in phase "play".
boost::json::object view(const std::vector<int>& floor, const std::vector<int>& hand, int turn = 0,
                         int n = 3);
// A "playing" snapshot with the view; `you` the player's seat.
boost::json::object playing(boost::json::object view, boost::json::array legal = {}, int you = 0,
                            int n = 3);
// An event with a tag to tell updates apart.
boost::json::object event(const std::string& kind, int tag = 0);

}  // namespace drovik::test
