/*
 * Queues updates in arrival order and folds skipped ones into a single pending record. Both an
 * overflowing push and an outside caller skip updates through the same folding step, and taking
 * the record empties it.
 */
#include "client/game/update_backlog.hpp"

#include <algorithm>
#include <utility>

#include <boost/json.hpp>

#include "platform/json/loose.hpp"

namespace drovik {

void UpdateBacklog::push(Update update) {
  _waiting.push_back(std::move(update));
  // The 17th waiting update pushes out the oldest, not the new one.
  if (_waiting.size() > MAX_WAITING) pass_over(pop());
}

UpdateBacklog::Update UpdateBacklog::pop() {
  // Needs a non-empty queue; front() on an empty deque is undefined.
  Update update = std::move(_waiting.front());
  _waiting.pop_front();
  return update;
}

void UpdateBacklog::pass_over(Update update) {
  const boost::json::object* result = result_of(update.message);
  // Emplaced, not assigned: an assignment would copy into the storage of the record it
  // replaces, which may be an older message's arena, growing it with every update passed over.
  if (result) {
    // Copied before the next line moves the snapshot out, because the result lives inside it.
    _passed.result.emplace(*result);
    _passed.result_state.emplace(State{state_of(update.message), update.received_at});
    // Any state held here is older than this result and must not be drawn after it.
    _passed.newest_state.reset();
  } else {
    _passed.newest_state.emplace(State{state_of(update.message), update.received_at});
  }
}

UpdateBacklog::Passed UpdateBacklog::take_passed() {
  return std::exchange(_passed, Passed{});
}

boost::json::object UpdateBacklog::state_of(boost::json::object& update) {
  boost::json::value* state = update.if_contains("st");
  // Moves the snapshot out, so a second call on the same update finds no content.
  return state && state->is_object() ? std::move(state->get_object()) : boost::json::object();
}

const boost::json::object* UpdateBacklog::result_of(const boost::json::object& update) {
  const boost::json::object& st = json::get_object(update, "st");
  const boost::json::value* result = st.if_contains("result");
  if (!result || !result->is_object()) return nullptr;
  const boost::json::array& events = json::get_list(update, "ev");
  const bool shown = std::any_of(events.begin(), events.end(), [](const boost::json::value& e) {
    return json::get_text_view(json::to_object(e), "e") == "result";
  });
  return shown ? &result->get_object() : nullptr;
}

}  // namespace drovik
