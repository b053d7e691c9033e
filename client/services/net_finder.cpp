// Finding the server when the player named none: the built-in address if it answers, else the
// game's own server, started beside it. Calls made meanwhile wait for the answer.
#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>

#include "client/services/net.hpp"
#include "platform/anim/awaitables.hpp"

namespace drovik {
namespace {

// Between two looks at a starting server's log (real seconds).
constexpr double OWN_POLL_SECONDS = 0.05;

}  // namespace

// Talks to the transport directly, because call_api() would wait for the very address this search
// has to settle. A status other than 200 counts as no answer, and so does a failed request.
anim::Task<bool> Net::_answers(std::string base, double timeout_seconds) {
  auto request = std::make_shared<net::HttpRequest>();
  request->url = base + "/api/health";
  request->timeout_seconds = timeout_seconds;
  NetTransport* transport = _transport.get();
  auto reply = anim::from_callback<net::HttpResponse>(
      [transport, request](std::function<void(net::HttpResponse)> done) {
        transport->request(*request, std::move(done));
      });
  net::HttpResponse response = co_await reply;
  co_return response.status == 200;
}

// Every return path calls _settle() first, since held calls are resumed only there. When neither
// server answers, the built-in address is settled on, and the held calls go ahead and report their
// own failure.
anim::Task<void> Net::_find_server(OwnServerPlan plan) {
  anim::Task<bool> probe = _answers(plan.built_in, PROBE_SECONDS);
  if (co_await probe) {
    _settle(plan.built_in, false);
    co_return;
  }
  auto own = std::make_unique<OwnServer>();
  std::string error;
  if (!own->start(plan, error)) {
    std::fprintf(stderr,
                 "drovik: nothing answers at %s and the game's own server cannot start: %s\n",
                 plan.built_in.c_str(), error.c_str());
    _settle(plan.built_in, false);
    co_return;
  }
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(OWN_START_SECONDS);
  // Stops early if the server process ends. The deadline is checked between rounds, so a health
  // request begun just before it may still finish after it.
  while (std::chrono::steady_clock::now() < give_up && own->running()) {
    if (std::optional<std::string> address = own->address()) {
      anim::Task<bool> health = _answers(*address, PROBE_SECONDS);
      if (co_await health) {
        // Moved into the member before settling; left in the local, the server object would be
        // destroyed when this coroutine returns.
        _own_server = std::move(own);
        std::fprintf(stderr, "drovik: playing on the game's own server at %s (log: %s)\n",
                     address->c_str(), plan.log.c_str());
        _settle(*address, true);
        co_return;
      }
    }
    co_await anim::wait(OWN_POLL_SECONDS, true);
  }
  std::fprintf(stderr, "drovik: the game's own server did not answer (its log: %s)\n",
               plan.log.c_str());
  own.reset();
  _settle(plan.built_in, false);
}

// All three fields are set before any held call resumes, because call_api() reads the address and
// the account key as soon as it wakes.
void Net::_settle(std::string base, bool own) {
  _base = std::move(base);
  _on_own_server = own;
  _base_known = true;
  std::vector<std::function<void()>> held;
  // Swapped into a local list, so resumed code can't alter the list being walked.
  held.swap(_held);
  for (auto& resume : held) resume();
}

anim::Task<void> Net::_until_known() {
  // Nothing is stored once the address is known, as no later _settle() would come to wake the
  // caller.
  if (_base_known) co_return;
  auto known = anim::from_callback<bool>([this](std::function<void(bool)> done) {
    _held.push_back([done = std::move(done)] { done(true); });
  });
  co_await known;
}

}  // namespace drovik
