#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "client/services/net.hpp"
#include "client/services/service_slot.hpp"
#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/core/args.hpp"
#include "platform/net/event_loop.hpp"

namespace drovik::testing {

namespace detail {
template <class T>
anim::Task<void> keep_result(anim::Task<T> task, std::shared_ptr<std::optional<T>> out) {
  out->emplace(co_await task);
}
}  // namespace detail

// A store on a temporary folder, a fresh scheduler, and frames driven by hand: network first,
// then the scheduler with a chosen game-time step, as the app's loop does.
class NetFixture : public ::testing::Test {
 protected:
  static constexpr double FRAME = 1.0 / 60.0;

  NetFixture() : sound(silent_sfx_backend()) {
    anim::reset_scheduler();
    std::string pattern = (std::filesystem::temp_directory_path() / "drovik-net-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    saved_store = ServiceSlot<Store>::install(
        std::make_unique<Store>(sound, (folder / "save.json").string()));
  }
  ~NetFixture() override {
    net_service.reset();
    anim::reset_scheduler();
    ServiceSlot<Store>::install(std::move(saved_store));
    std::filesystem::remove_all(folder);
  }

  // A Net whose base address is `base`, given the way a player would: "--api=".
  Net& make_net(const std::string& base, std::unique_ptr<NetTransport> transport = nullptr) {
    core::ScopedTestArgs args({"--api=" + base});
    net_service = std::make_unique<Net>(std::move(transport));
    return *net_service;
  }

  void set_account(boost::json::object account) { store().data["account"] = std::move(account); }

  // One frame: the network's ready handlers, then timers, next-frame waiters and tweens.
  void frame(double dt = FRAME) {
    net::event_loop().poll();
    anim::scheduler().run_frame(dt);
  }

  // Frames of `dt` game seconds, pausing a little real time between them so the bytes of the
  // test server (on the same event loop) can cross the loopback, until `done` or `limit` real
  // seconds.
  template <class Done>
  bool frames_until(Done done, double dt = FRAME, double limit = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frame(dt);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }

  // Frames with real pauses but no game time, for `seconds` of real time.
  void settle(double seconds = 0.15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      frame(0.0);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }

  // Runs a task as a detached chain and drives frames until it finished.
  template <class T>
  std::optional<T> run(anim::Task<T> task, double dt = FRAME, double limit = 5.0) {
    auto out = std::make_shared<std::optional<T>>();
    anim::spawn(life.token(), detail::keep_result(std::move(task), out));
    frames_until([&] { return out->has_value(); }, dt, limit);
    return *out;
  }

  Sfx sound;
  std::filesystem::path folder;
  std::unique_ptr<Store> saved_store;
  std::unique_ptr<Net> net_service;
  core::Lifetime life;
};

}  // namespace drovik::testing
