#pragma once

#include <memory>

#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/anim/task.hpp"
#include "platform/core/lifetime.hpp"

namespace drovik {

namespace detail {
inline anim::Task<> mark_done(anim::Task<> task, std::shared_ptr<bool> done) {
  co_await task;
  *done = true;
}
}  // namespace detail

// Runs a screen's own operation in the screen's life and waits until it ends or the screen is
// gone, whichever comes first. The operation is dropped with its screen rather than resumed on a
// freed one, and the waiter goes on either way.
inline anim::Task<> run_bound(core::LifeToken owner, anim::Task<> task) {
  auto done = std::make_shared<bool>(false);
  anim::spawn(owner, detail::mark_done(std::move(task), done));
  while (!*done && core::alive(owner)) co_await anim::next_frame();
}

}  // namespace drovik
