#pragma once
// The table's updates waiting for the pipeline, oldest first, and what the pipeline passed over
// without drawing it.
//
// The pipeline fast-forwards an update (applies it without animation) when two or more wait
// behind it. A fast-forwarded update is not drawn on its own: nothing of it could be seen before
// the next one replaces it in the same frame. Only what it leaves behind is drawn, once, before
// the next update that is animated:
//
//   passed over, no "result" event   -> its snapshot is the one to draw (the newest wins)
//   passed over, with a "result"     -> its snapshot is drawn and its result panel opened, then
//                                       the snapshot of any newer passed-over update is drawn
//
// At most MAX_WAITING updates wait; past that the oldest is passed over at once, as the pipeline
// would do anyway, so a flood of updates holds neither memory nor time.
//
// Every update keeps the moment it arrived: its durations (the turn's deadline, the countdowns)
// count from then, however long it waited.

#include <cstddef>
#include <deque>
#include <optional>

#include <boost/json/object.hpp>

namespace drovik {

class UpdateBacklog {
 public:
  static constexpr std::size_t MAX_WAITING = 16;

  // An "update" message and the moment it arrived (monotonic seconds).
  struct Update {
    boost::json::object message;
    double received_at = 0.0;
  };
  // A snapshot to draw and the moment its update arrived.
  struct State {
    boost::json::object state;
    double received_at = 0.0;
  };
  // What the passed-over updates leave to draw, oldest first.
  struct Passed {
    std::optional<State> result_state;  // with the result panel to open over it
    std::optional<boost::json::object> result;
    std::optional<State> newest_state;  // newer than the result's, if any
    bool empty() const { return !result_state && !newest_state; }
  };

  void push(Update update);
  bool empty() const { return _waiting.empty(); }
  std::size_t size() const { return _waiting.size(); }
  Update pop();
  // Remembers an update applied without drawing.
  void pass_over(Update update);
  // Hands over what was passed over since the last call, and forgets it.
  Passed take_passed();

  // The update's snapshot, or an empty record.
  static boost::json::object state_of(boost::json::object& update);
  // The result to show: the snapshot's "result" when the update's events hold "result".
  static const boost::json::object* result_of(const boost::json::object& update);

 private:
  std::deque<Update> _waiting;
  Passed _passed;
};

}  // namespace drovik
