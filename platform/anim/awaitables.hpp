#pragma once
// What a task can wait for. Each resumes the task from the frame loop (or from the callback or
// signal that ends the wait); a task whose owner has ended by then is dropped instead.
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/anim/scheduler.hpp"
#include "platform/anim/task.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/signal.hpp"

namespace drovik::anim {

namespace detail {

// Where a suspended frame is, and the chain it belongs to.
struct Suspension {
  coro::coroutine_handle<> frame;
  core::LifeToken alive;
  Root* root = nullptr;

  template <class Promise>
  static Suspension of(coro::coroutine_handle<Promise> handle) {
    PromiseBase& promise = handle.promise();
    return Suspension{handle, promise.frame_life.token(), promise.root};
  }
  void resume() const { resume_checked(frame, alive, root); }
};

struct WaitAwaiter {
  double seconds;
  bool real_time;
  bool await_ready() const noexcept { return false; }  // even wait(0) yields to the loop
  template <class Promise>
  void await_suspend(coro::coroutine_handle<Promise> handle) {
    const Suspension at = Suspension::of(handle);
    scheduler().after(
        at.alive, seconds, [at] { at.resume(); }, real_time);
  }
  void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(coro::coroutine_handle<Promise> handle) {
    const Suspension at = Suspension::of(handle);
    scheduler().add_next_frame_waiter([at] { at.resume(); });
  }
  void await_resume() const noexcept {}
};

template <class... Args>
struct SignalResult {
  using type = std::tuple<std::decay_t<Args>...>;
};
template <>
struct SignalResult<> {
  using type = void;
};
template <class Arg>
struct SignalResult<Arg> {
  using type = std::decay_t<Arg>;
};

template <class... Args>
class SignalAwaiter {
 public:
  using Result = typename SignalResult<Args...>::type;
  using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;

  explicit SignalAwaiter(core::Signal<Args...>& signal) : _signal(signal) {}
  SignalAwaiter(const SignalAwaiter&) = delete;
  SignalAwaiter& operator=(const SignalAwaiter&) = delete;

  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(coro::coroutine_handle<Promise> handle) {
    const Suspension at = Suspension::of(handle);
    // The listener belongs to the frame: it is skipped once the frame is destroyed, so `this`
    // (which lives in the frame) is valid whenever it runs.
    _connection = _signal.connect(at.alive, [this, at](Args... args) {
      if (_result) return;
      _connection.disconnect();
      if constexpr (std::is_void_v<Result>) {
        _result.emplace(true);
      } else {
        _result.emplace(args...);
      }
      at.resume();
    });
  }
  Result await_resume() {
    if constexpr (!std::is_void_v<Result>) return std::move(*_result);
  }

 private:
  core::Signal<Args...>& _signal;
  core::Connection _connection;
  std::optional<Stored> _result;
};

template <class T>
struct CallbackType {
  using type = std::function<void(T)>;
};
template <>
struct CallbackType<void> {
  using type = std::function<void()>;
};
template <class T>
using CallbackOf = typename CallbackType<T>::type;

// Shared between the waiting frame and the callback, so a late callback finds it intact.
template <class T>
struct CallbackState {
  using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
  std::optional<Stored> value;
  Suspension at;
  bool suspended = false;

  template <class... Value>
  void answer(Value&&... value_args) {
    if (value) return;  // only the first answer counts
    if constexpr (std::is_void_v<T>) {
      value.emplace(true);
    } else {
      value.emplace(std::forward<Value>(value_args)...);
    }
    if (suspended) at.resume();
  }
};

template <class T>
class CallbackAwaiter {
 public:
  explicit CallbackAwaiter(std::function<void(CallbackOf<T>)> starter)
      : _starter(std::move(starter)), _state(std::make_shared<CallbackState<T>>()) {}

  bool await_ready() const noexcept { return false; }
  template <class Promise>
  bool await_suspend(coro::coroutine_handle<Promise> handle) {
    _state->at = Suspension::of(handle);
    if (!_starter) {
      // Nobody would ever answer: go on at once with an empty result rather than hang.
      if constexpr (std::is_void_v<T>) {
        _state->answer();
      } else if constexpr (std::is_default_constructible_v<T>) {
        _state->answer(T{});
      }
      return !_state->value;
    }
    auto state = _state;
    if constexpr (std::is_void_v<T>) {
      _starter([state] { state->answer(); });
    } else {
      _starter([state](T value) { state->answer(std::move(value)); });
    }
    if (_state->value) return false;  // answered before suspending
    _state->suspended = true;
    return true;
  }
  T await_resume() {
    if constexpr (!std::is_void_v<T>) return std::move(*_state->value);
  }

 private:
  std::function<void(CallbackOf<T>)> _starter;
  std::shared_ptr<CallbackState<T>> _state;
};

struct TweenAwaiter {
  std::shared_ptr<Tween> tween;
  core::Connection connection;
  bool await_ready() const noexcept { return !tween || !tween->running(); }
  template <class Promise>
  void await_suspend(coro::coroutine_handle<Promise> handle) {
    const Suspension at = Suspension::of(handle);
    connection = tween->ended.connect(at.alive, [at] { at.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes after `seconds` of game time, or of real time (which runs on while the app is paused).
inline detail::WaitAwaiter wait(double seconds, bool real_time = false) {
  return detail::WaitAwaiter{seconds, real_time};
}

// Resumes in the next frame.
inline detail::NextFrameAwaiter next_frame() {
  return {};
}

// Resumes at the signal's next emit, with its arguments: nothing, the one value, or a tuple.
template <class... Args>
detail::SignalAwaiter<Args...> wait_signal(core::Signal<Args...>& signal) {
  return detail::SignalAwaiter<Args...>(signal);
}

// Bridges a callback API: `starter` receives the callback to hand to it; the task resumes with
// the value the callback is first called with. The callback may be called at once, later, twice
// or after the task is gone: only a first call while the task waits resumes it.
template <class T>
detail::CallbackAwaiter<T> from_callback(std::function<void(detail::CallbackOf<T>)> starter) {
  return detail::CallbackAwaiter<T>(std::move(starter));
}

// Resumes when the tween stops: finished, killed or its owner ended.
inline detail::TweenAwaiter wait_tween(std::shared_ptr<Tween> tween) {
  return detail::TweenAwaiter{std::move(tween), {}};
}

}  // namespace drovik::anim
