#pragma once
#include <exception>
#include <optional>
#include <utility>

#include "platform/core/coroutine.hpp"
#include "platform/core/lifetime.hpp"

namespace drovik::anim {

class Scheduler;

namespace detail {

// One detached chain of tasks started by spawn(): the outermost frame and its owner. Frames of
// awaited tasks belong to the frames awaiting them, so destroying the outermost frame destroys
// the whole chain.
struct Root {
  core::LifeToken owner;
  Scheduler* scheduler = nullptr;
};

// What every task frame carries, whatever its result type.
struct PromiseBase {
  coro::coroutine_handle<> continuation;  // the task awaiting this one, if any
  Root* root = nullptr;                   // the chain this frame runs in
  core::Lifetime frame_life;              // expires when the frame is destroyed

  // The chain's owner has ended: the chain must be dropped instead of resumed.
  bool owner_ended() const { return root && root->owner.expired(); }
};

// Both live in scheduler.cpp: the chain's outermost frame finished, or must be dropped.
void finish_root(Root* root);
void drop_root(Root* root);

// Resumes a suspended frame, unless the frame is gone (nothing happens) or its chain's owner has
// ended (the chain is dropped: its frames are destroyed, never resumed).
void resume_checked(coro::coroutine_handle<> frame, const core::LifeToken& frame_alive, Root* root);

struct FinalAwaiter {
  bool await_ready() noexcept { return false; }
  template <class Promise>
  coro::coroutine_handle<> await_suspend(coro::coroutine_handle<Promise> frame) noexcept {
    PromiseBase& promise = frame.promise();
    if (promise.continuation) {
      if (promise.owner_ended()) {
        drop_root(promise.root);
        return coro::noop_coroutine();
      }
      return promise.continuation;
    }
    if (promise.root) finish_root(promise.root);  // destroys this frame
    return coro::noop_coroutine();
  }
  void await_resume() noexcept {}
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> result;
  template <class U>
  void return_value(U&& value) {
    result.emplace(std::forward<U>(value));
  }
  T take() { return std::move(*result); }
};

template <>
struct Promise<void> : PromiseBase {
  void return_void() {}
  void take() {}
};

}  // namespace detail

// A coroutine that starts only when awaited or spawned. It owns its frame; awaiting it runs it to
// its end inside the awaiting chain (with that chain's owner). Await a task once.
template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::Promise<T> {
    Task get_return_object() {
      return Task(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    detail::FinalAwaiter final_suspend() noexcept { return {}; }
    // Nothing in this code base throws; an escaping exception is a bug worth stopping at.
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      _frame = std::exchange(other._frame, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(_frame); }
  bool done() const { return _frame && _frame.done(); }

  struct Awaiter {
    Handle frame;
    bool await_ready() const noexcept { return !frame || frame.done(); }
    template <class Outer>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<Outer> outer) noexcept {
      detail::PromiseBase& outer_promise = outer.promise();
      frame.promise().continuation = outer;
      frame.promise().root = outer_promise.root;
      return frame;
    }
    T await_resume() { return frame.promise().take(); }
  };
  Awaiter operator co_await() & noexcept { return Awaiter{_frame}; }
  Awaiter operator co_await() && noexcept { return Awaiter{_frame}; }

  // Hands the frame over (to the scheduler); the task is empty afterwards.
  Handle release() { return std::exchange(_frame, {}); }

 private:
  explicit Task(Handle frame) : _frame(frame) {}
  void reset() {
    if (_frame) _frame.destroy();
    _frame = {};
  }

  Handle _frame;
};

}  // namespace drovik::anim
