#pragma once
// A table screen on the offscreen harness, joined through a fake table link: the test pushes
// server messages into the link and reads what the screen sent back.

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

// The harness with a fake link installed as the network service.
class TableHarness {
 public:
  explicit TableHarness(const std::string& room = "dv-rookie", gui::Vec2 window = {360.0f, 640.0f});

  ScreenHarness& harness() { return _harness; }
  TableScreen& screen() { return *_screen; }

  // Queues a server message; it arrives with the next frame.
  void push(const boost::json::object& message);
  // An "update" with the snapshot and events.
  void update(const boost::json::object& st, const boost::json::array& ev = {});
  // Every message the screen sent after "hello", parsed.
  std::vector<boost::json::object> sent() const;
  // Only the "a" of every "act" sent.
  std::vector<boost::json::object> acts() const;
  void clear_sent();

  // A canvas point for a point in the screen's coordinates.
  gui::Vec2 canvas(gui::Vec2 screen_point) const;
  // Taps the middle of a control.
  void tap(const gui::Control& control);
  // Every control of the kind below `holder`, in tree order.
  static std::vector<gui::Control*> find_all(const gui::Control& holder, const std::string& kind);
  // Labels below `holder` whose text is `text`.
  static std::vector<gui::Control*> labels_with(const gui::Control& holder,
                                                const std::string& text);
  // The first button below `holder` with that caption, or nothing.
  static gui::Control* button_with(const gui::Control& holder, const std::string& caption);

 private:
  ScreenHarness _harness;
  std::shared_ptr<FakeLink> _traffic = std::make_shared<FakeLink>();
  ScopedService<Net> _net;
  TableScreen* _screen = nullptr;
};

// ---- snapshots: a three-player table where seat 0 is the player, unless changed after.

// Seats "You", "Bori", "Chul" with avatars 0, 1, 2 and 1000 coins.
boost::json::array seats(int count = 3);
// A view at the player's turn in phase "play" with the given floor and hand.
boost::json::object view(const std::vector<int>& floor, const std::vector<int>& hand, int n = 3);
// A "playing" snapshot holding the view and the legal actions.
boost::json::object playing(boost::json::object view, boost::json::array legal = {}, int n = 3);
boost::json::object play_action(int card, bool can_shake = false);
boost::json::array ids(const std::vector<int>& cards);

}  // namespace drovik::test
