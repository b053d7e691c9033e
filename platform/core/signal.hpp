#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/lifetime.hpp"

namespace drovik::core {

namespace detail {
struct SlotState {
  bool active = true;
};
}  // namespace detail

// A handle on one listener of a Signal. Dropping it leaves the listener connected; the
// connection ends with disconnect(), the signal's destruction or the owner's end.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::SlotState> slot) : _slot(std::move(slot)) {}

  void disconnect() {
    if (auto slot = _slot.lock()) slot->active = false;
    _slot.reset();
  }
  // False once disconnected or the signal is gone; an expired owner is noticed at the next emit.
  bool connected() const {
    auto slot = _slot.lock();
    return slot && slot->active;
  }

 private:
  std::weak_ptr<detail::SlotState> _slot;
};

// A typed notification. Listeners may connect, disconnect or destroy the signal itself while it
// emits: listeners added during an emit are first called by the next one, and a listener
// disconnected during an emit is not called after that.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() : _state(std::make_shared<State>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() {
    for (auto& slot : _state->slots) slot->active = false;
    _state->alive = false;
  }

  // The listener lives until its owner's token expires (checked at each emit).
  Connection connect(LifeToken owner, Listener listener) {
    return add(std::move(owner), true, std::move(listener));
  }
  // The listener lives until disconnected or the signal is destroyed.
  Connection connect(Listener listener) { return add({}, false, std::move(listener)); }

  void emit(Args... args) {
    auto state = _state;  // survives the signal being destroyed by a listener
    ++state->emitting;
    const std::size_t count = state->slots.size();
    for (std::size_t i = 0; i < count && state->alive; ++i) {
      auto slot = state->slots[i];
      if (!slot->active) continue;
      if (slot->bound && slot->owner.expired()) {
        slot->active = false;
        continue;
      }
      slot->listener(args...);
    }
    --state->emitting;
    if (state->alive && state->emitting == 0) prune(*state);
  }

  // Listeners still connected (owners that have ended count as gone).
  std::size_t connection_count() const {
    std::size_t count = 0;
    for (const auto& slot : _state->slots) {
      if (slot->active && !(slot->bound && slot->owner.expired())) ++count;
    }
    return count;
  }

  void disconnect_all() {
    for (auto& slot : _state->slots) slot->active = false;
    if (_state->emitting == 0) prune(*_state);
  }

 private:
  struct Slot : detail::SlotState {
    LifeToken owner;
    bool bound = false;
    Listener listener;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    int emitting = 0;
    bool alive = true;
  };

  Connection add(LifeToken owner, bool bound, Listener listener) {
    if (_state->emitting == 0) prune(*_state);
    auto slot = std::make_shared<Slot>();
    slot->owner = std::move(owner);
    slot->bound = bound;
    slot->listener = std::move(listener);
    _state->slots.push_back(slot);
    return Connection(std::weak_ptr<detail::SlotState>(slot));
  }

  static void prune(State& state) {
    std::erase_if(state.slots, [](const std::shared_ptr<Slot>& slot) {
      return !slot->active || (slot->bound && slot->owner.expired());
    });
  }

  std::shared_ptr<State> _state;
};

}  // namespace drovik::core
