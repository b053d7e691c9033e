/*
 * Checks how listeners are called and how their connections end, also while an emit is still
 * running. A listener can be tied to an owner's token or connected without one. It drops out when
 * its handle disconnects, its owner ends or the signal itself goes. The listeners capture the
 * test's locals by reference, so those must outlive every emit that uses them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/signal.hpp"

namespace drovik::core {
namespace {

TEST(Signal, CallsListenersInOrderWithTheArguments) {
  Signal<int, const std::string&> changed;
  std::vector<std::string> log;
  Lifetime owner;
  // Both returned handles are dropped at once, yet the listeners stay connected: letting go of a
  // handle does not disconnect.
  changed.connect(owner.token(),
                  [&](int n, const std::string& s) { log.push_back("a" + std::to_string(n) + s); });
  changed.connect([&](int n, const std::string& s) { log.push_back("b" + std::to_string(n) + s); });
  EXPECT_EQ(changed.connection_count(), 2u);
  changed.emit(1, "x");
  EXPECT_EQ(log, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(Signal, ConnectionEndsWithEitherSide) {
  struct Case {
    const char* name;
    int ending;  // 0: disconnect(), 1: the owner ends, 2: the owner is destroyed
  };
  for (const Case c : {Case{"disconnect", 0}, Case{"owner ended", 1}, Case{"owner destroyed", 2}}) {
    Signal<> ping;
    int calls = 0;
    // The owner lives on the heap so that one case can destroy it while the signal and the handle
    // live on.
    auto owner = std::make_unique<Lifetime>();
    Connection connection = ping.connect(owner->token(), [&] { ++calls; });
    ping.emit();
    EXPECT_TRUE(connection.connected()) << c.name;
    if (c.ending == 0) connection.disconnect();
    if (c.ending == 1) owner->end();
    if (c.ending == 2) owner.reset();
    ping.emit();
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_FALSE(connection.connected()) << c.name;
    EXPECT_EQ(ping.connection_count(), 0u) << c.name;
  }
  // The signal going first: the handle notices and disconnecting it is harmless.
  Connection orphan;
  {
    Signal<> gone;
    orphan = gone.connect([] {});
    EXPECT_TRUE(orphan.connected());
  }
  EXPECT_FALSE(orphan.connected());
  orphan.disconnect();
}

TEST(Signal, ListenersMayChangeTheSignalDuringEmit) {
  Signal<> ping;
  std::vector<std::string> log;
  // Declared before the first listener, which captures it by reference, and assigned once the
  // second is connected.
  Connection second;
  ping.connect([&] {
    log.push_back("first");
    second.disconnect();                            // not called in this emit any more
    ping.connect([&] { log.push_back("added"); });  // first called by the next emit
  });
  second = ping.connect([&] { log.push_back("second"); });
  ping.emit();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  // Only the listener added by the first emit is called now. This emit adds another, so a third
  // would log "added" twice.
  ping.emit();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(Signal, ListenerMayDestroyTheSignalAndItsOwnOwner) {
  auto ping = std::make_unique<Signal<>>();
  auto owner = std::make_unique<Lifetime>();
  int later = 0;
  ping->connect(owner->token(), [&] {
    // The running listener first ends its own owner and then the signal whose emit() is calling
    // it. After such a call emit() must not use the signal's members again.
    owner.reset();
    ping.reset();
  });
  ping->connect([&] { ++later; });
  ping->emit();
  EXPECT_EQ(ping, nullptr);
  EXPECT_EQ(later, 0);  // the signal is gone: nobody else hears this emit
}

TEST(Signal, DisconnectAllDuringEmitStopsTheRest) {
  Signal<int> values;
  int calls = 0;
  values.connect([&](int) {
    ++calls;
    values.disconnect_all();
  });
  values.connect([&](int) { ++calls; });
  // The first emit reaches one listener, which removes both, so the second emit finds nobody and
  // the count stays 1.
  values.emit(1);
  values.emit(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(values.connection_count(), 0u);
}

}  // namespace
}  // namespace drovik::core
