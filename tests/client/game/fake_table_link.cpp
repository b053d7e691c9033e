/*
 * Replaces the network by a FakeLink that the test shares with the transport and its sockets.
 * Server texts pushed into the inbox come out of next_message(), and what the client sends
 * collects in `sent`. Transport and sockets each hold the link by shared pointer, so it lasts as
 * long as any of them.
 */
#include "tests/client/game/fake_table_link.hpp"

#include <optional>
#include <utility>

#include "platform/anim/scheduler.hpp"
#include "platform/core/lifetime.hpp"

namespace drovik::test {
namespace {

class FakeSocket : public TableSocket {
 public:
  explicit FakeSocket(std::shared_ptr<FakeLink> link) : _link(std::move(link)) {}
  net::ReadyState state() const override { return _state; }
  // Hands out one message a call, oldest first. Entries behind a CLOSE stay in the inbox, where
  // the next socket on the same link would read them.
  std::optional<std::string> next_message() override {
    if (_state != net::ReadyState::open || _link->inbox.empty()) return std::nullopt;
    std::string text = std::move(_link->inbox.front());
    _link->inbox.pop_front();
    if (text == FakeLink::CLOSE) {
      _state = net::ReadyState::closed;
      return std::nullopt;
    }
    return text;
  }
  // Text sent after the close is dropped, so `sent` holds only what left through an open socket.
  void send_text(std::string text) override {
    if (_state == net::ReadyState::open) _link->sent.push_back(std::move(text));
  }
  void close() override { _state = net::ReadyState::closed; }

 private:
  std::shared_ptr<FakeLink> _link;
  net::ReadyState _state = net::ReadyState::open;
};

class FakeTransport : public NetTransport {
 public:
  explicit FakeTransport(std::shared_ptr<FakeLink> link) : _link(std::move(link)) {}
  void request(net::HttpRequest, net::HttpCallback done) override {
    ++_link->matches;
    // Read when the request is made, so changing match_ok afterwards does not alter an answer
    // already under way.
    const bool ok = _link->match_ok;
    anim::after(_life.token(), 0.0, [done, ok] {
      net::HttpResponse response;
      response.status = ok ? 200 : 409;
      response.body = ok ? R"({"table":"t1"})" : R"({"error":"Not enough coins."})";
      done(response);
    });
  }
  std::unique_ptr<TableSocket> connect(const std::string&, std::size_t) override {
    ++_link->connects;
    return std::make_unique<FakeSocket>(_link);
  }

 private:
  std::shared_ptr<FakeLink> _link;
  core::Lifetime _life;
};

}  // namespace

std::unique_ptr<NetTransport> fake_table_transport(std::shared_ptr<FakeLink> link) {
  return std::make_unique<FakeTransport>(std::move(link));
}

}  // namespace drovik::test
