/*
 * Sets up the network service and makes its HTTP calls. The named API calls pick a method, path
 * and body and hand them to call_api(), which waits for a settled address, adds the account header
 * and turns the response into an ApiResult. Some of them then write the reply to the store.
 * Accounts are kept there under one of two keys, chosen by which server is in use, so switching
 * servers also switches accounts.
 */
#include <memory>
#include <utility>

#include "client/services/net.hpp"
#include "client/services/net_address.hpp"
#include "client/services/net_text.hpp"
#include "client/services/service_slot.hpp"
#include "client/services/store.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/app/app.hpp"
#include "platform/core/args.hpp"
#include "platform/core/platform_info.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

// The save record's keys: the account of the named or built-in server (as every save file has
// it), and that of the game's own server.
constexpr const char* ACCOUNT_KEY = "account";
constexpr const char* OWN_ACCOUNT_KEY = "own_server_account";

// A status of 0 means no HTTP response arrived, so there is no body to parse. A body that isn't a
// JSON object leaves data empty, while code and ok still tell how the call went.
ApiResult result_of(const net::HttpResponse& response) {
  ApiResult result;
  result.code = response.status;
  result.ok = result.code >= 200 && result.code <= 299;
  if (result.code != 0) {
    if (auto parsed = json::parse_object(response.body)) result.data = std::move(*parsed);
  }
  return result;
}

boost::json::value account_body(const std::string& name, int avatar) {
  boost::json::object body;
  body["name"] = name;
  body["avatar"] = avatar;
  return body;
}

}  // namespace

Net::Net(std::unique_ptr<NetTransport> transport, std::optional<OwnServerPlan> plan)
    : _transport(transport ? std::move(transport) : platform_transport()) {
  BaseSources sources;
  sources.in_browser = core::is_browser();
  if (sources.in_browser) sources.page_origin = core::page_origin();
  sources.env_api = core::env("DROVIK_API");
  sources.args = core::args();
  _base = resolve_base(sources);
  anim::spawn(_life.token(), _frame_loop());
  if (plan && !base_is_named(sources)) {
    // Cleared before the search is spawned, so calls made from here on wait in _until_known().
    // Until then base() shows the built-in address.
    _base_known = false;
    _base = plan->built_in;
    anim::spawn(_life.token(), _find_server(std::move(*plan)));
  }
  // Back in the foreground: a link that dropped while the app slept comes back up.
  if (app::App* running = app::App::current()) {
    running->resumed.connect(_life.token(), [this] { resumed(); });
  }
}

Net::~Net() {
  // Ended first, because the tasks spawned on this token use the object's members, the socket
  // among them.
  _life.end();
  _socket.reset();
}

const char* Net::_account_key() const {
  return _on_own_server ? OWN_ACCOUNT_KEY : ACCOUNT_KEY;
}

boost::json::object Net::account() const {
  if (!ServiceSlot<Store>::installed()) return {};
  return json::get_object(store().data, _account_key());
}

bool Net::has_account() const {
  if (!account().empty()) return true;
  // While the address is open, _on_own_server is still false and account() looks under ACCOUNT_KEY
  // alone, so both keys are checked below.
  if (_base_known || !ServiceSlot<Store>::installed()) return false;
  return !json::get_object(store().data, ACCOUNT_KEY).empty() ||
         !json::get_object(store().data, OWN_ACCOUNT_KEY).empty();
}

void Net::forget_account() {
  if (!ServiceSlot<Store>::installed()) return;
  // An empty object reads as no account, since the readers test for emptiness.
  store().data[_account_key()] = boost::json::object();
}

anim::Task<ApiResult> Net::call_api(std::string method, std::string path,
                                    std::optional<boost::json::value> payload, bool authenticated) {
  // This wait must come before the URL and the header are built: settling can change both _base
  // and the key the account is read from.
  if (!_base_known) {
    anim::Task<void> known = _until_known();
    co_await known;
  }
  net::HttpRequest request;
  request.method = std::move(method);
  request.url = _base + path;
  request.timeout_seconds = TIMEOUT_SECONDS;
  // The browser's own fetch decompresses by itself; elsewhere the client asks for gzip.
  request.accept_gzip = !core::is_browser();
  request.headers.emplace_back("content-type", "application/json");
  if (authenticated) {
    const boost::json::object stored = account();
    if (!stored.empty()) {
      const boost::json::value none;
      const auto* id = stored.if_contains("id");
      const auto* token = stored.if_contains("token");
      request.headers.emplace_back(
          "x-player", json_as_text(id ? *id : none) + ":" + json_as_text(token ? *token : none));
    }
  }
  if (payload) request.body = json::write(*payload);

  // GCC 12 mishandles temporaries inside a co_await expression, so the awaited pieces are
  // named locals throughout this service.
  NetTransport* transport = _transport.get();
  // Shared, so the callback keeps the request alive after this scope's own copy was moved from,
  // and copies of the callback refer to the same request.
  auto shared = std::make_shared<net::HttpRequest>(std::move(request));
  auto reply = anim::from_callback<net::HttpResponse>(
      [transport, shared](std::function<void(net::HttpResponse)> done) {
        transport->request(*shared, std::move(done));
      });
  net::HttpResponse response = co_await reply;
  co_return result_of(response);
}

std::string Net::error_text(const ApiResult& result) {
  if (result.code == 0) return "Can't reach the server. Check your connection.";
  // The server's own wording is preferred. A 500 without an "error" field gives "Something went
  // wrong (500)".
  if (json::has(result.data, "error")) return json::get_text(result.data, "error");
  return "Something went wrong (" + std::to_string(result.code) + ")";
}

// Needs a reply with an "id", as at() throws without one; the callers check for it first. The
// whole stored account is replaced, so a token from an earlier account can't stay behind with a
// new id.
void Net::_store_account(const boost::json::object& reply) {
  boost::json::object stored;
  stored["id"] = reply.at("id");
  if (const auto* token = reply.if_contains("token")) stored["token"] = *token;
  store().data[_account_key()] = std::move(stored);
}

anim::Task<ApiResult> Net::create_account(std::string name, int avatar) {
  // Sent without "x-player", because the reply brings the account that later calls carry. The body
  // takes a copy of the name, which is needed again after the await.
  auto call = call_api("POST", "/api/player", account_body(name, avatar), false);
  ApiResult result = co_await call;
  if (result.ok && result.data.contains("id")) {
    _store_account(result.data);
    store().data["name"] = name;
    store().save();
  }
  co_return result;
}

anim::Task<ApiResult> Net::refresh() {
  auto call = call_api("GET", "/api/me");
  ApiResult result = co_await call;
  // A failed call leaves the previous snapshot in place.
  if (result.ok) store().set_me(result.data);
  co_return result;
}

anim::Task<ApiResult> Net::post(std::string path, boost::json::value payload) {
  // No coroutine of its own: the caller gets the task of call_api() directly, with the arguments
  // moved into it.
  return call_api("POST", std::move(path), std::move(payload));
}

anim::Task<ApiResult> Net::rooms() {
  return call_api("GET", "/api/rooms", std::nullopt, false);
}

anim::Task<ApiResult> Net::leaderboard(std::string board) {
  // The board goes into the query as it is, so it must be a name that needs no percent-encoding.
  return call_api("GET", "/api/leaderboard?board=" + board);
}

anim::Task<ApiResult> Net::rename(std::string name, int avatar) {
  return call_api("PATCH", "/api/player", account_body(name, avatar));
}

anim::Task<ApiResult> Net::claim_transfer(std::string code) {
  boost::json::object body;
  body["code"] = code;
  auto call = call_api("POST", "/api/transfer/claim", boost::json::value(std::move(body)), false);
  ApiResult result = co_await call;
  // Only the account is stored here; unlike create_account(), this leaves the stored name as it
  // was.
  if (result.ok && result.data.contains("id")) {
    _store_account(result.data);
    store().save();
  }
  co_return result;
}

Net& network() {
  return ServiceSlot<Net>::get();
}

}  // namespace drovik
