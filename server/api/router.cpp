#include "server/api/router.hpp"

#include "server/table/round_replay.hpp"

#include <boost/json.hpp>

namespace json = boost::json;

namespace drovik::server {

namespace {

constexpr std::string_view SIGN_IN = "Please sign in again.";

HttpResponse to_response(const Reply& reply) {
  return {reply.status, json::serialize(reply.body)};
}

HttpResponse error(int status, std::string_view message) {
  return to_response(error_reply(status, message));
}

std::string percent_decoded(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string query_value(std::string_view query, std::string_view key) {
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    size_t eq = pair.find('=');
    if (pair.substr(0, eq) == key) {
      return eq == std::string_view::npos ? "" : percent_decoded(pair.substr(eq + 1));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return "";
}

// Parses a request body into an object; an empty body counts as an empty object.
std::optional<json::object> body_object(const std::string& body, HttpResponse& refusal) {
  if (body.size() > MAX_BODY_BYTES) {
    refusal = error(400, "The request is too large.");
    return std::nullopt;
  }
  bool blank = body.find_first_not_of(" \t\r\n") == std::string::npos;
  if (blank) return json::object();
  boost::system::error_code ec;
  json::value v = json::parse(body, ec);
  if (ec || !v.is_object()) {
    refusal = error(400, "The request must be a JSON object.");
    return std::nullopt;
  }
  return std::move(v.get_object());
}

struct Route {
  std::string_view method, path;
  bool auth;
};
constexpr Route ROUTES[] = {
    {"GET", "/api/health", false},      {"HEAD", "/api/health", false},
    {"POST", "/api/player", false},     {"PATCH", "/api/player", true},
    {"GET", "/api/me", true},           {"GET", "/api/rooms", false},
    {"GET", "/api/leaderboard", true},  {"POST", "/api/refill", true},
    {"POST", "/api/login/claim", true}, {"POST", "/api/quest/claim", true},
    {"POST", "/api/transfer", true},    {"POST", "/api/transfer/claim", false},
    {"POST", "/api/match", true},       {"GET", "/api/rounds", true},
    {"GET", "/api/rounds/", true},      {"GET", "/api/rounds/stats", true},
};
// "/api/rounds/<id>" and "/api/rounds/<id>/replay" are one route whatever the id.
constexpr std::string_view ONE_ROUND = "/api/rounds/";
constexpr std::string_view STATS = "/api/rounds/stats";
constexpr std::string_view REPLAY = "/replay";

std::string_view route_path_of(std::string_view path) {
  return path != STATS && path.starts_with(ONE_ROUND) ? ONE_ROUND : path;
}

}  // namespace

std::string_view route_label(std::string_view target) {
  const std::string_view path = route_path_of(target.substr(0, target.find('?')));
  for (const Route& r : ROUTES) {
    if (r.path != path) continue;
    if (path != ONE_ROUND) return r.path;
    return target.substr(0, target.find('?')).ends_with(REPLAY) ? "/api/rounds/<id>/replay"
                                                                : "/api/rounds/<id>";
  }
  return "other";
}

std::string table_id_of(const std::string& target) {
  constexpr std::string_view PREFIX = "/api/table/";
  std::string_view t = target;
  t = t.substr(0, t.find('?'));
  if (t.substr(0, PREFIX.size()) != PREFIX || t.size() == PREFIX.size()) return "";
  return percent_decoded(t.substr(PREFIX.size()));
}

HttpResponse ApiRouter::handle(const HttpRequest& request) {
  std::string_view target = request.target;
  size_t q = target.find('?');
  std::string_view path = target.substr(0, q);
  std::string_view query = q == std::string_view::npos ? "" : target.substr(q + 1);
  const std::string& m = request.method;

  const std::string_view route_path = route_path_of(path);
  const Route* route = nullptr;
  bool path_known = false;
  for (const Route& r : ROUTES) {
    if (r.path != route_path) continue;
    path_known = true;
    if (r.method == m) route = &r;
  }
  if (!route) {
    return path_known ? error(405, "That method is not allowed here.")
                      : error(404, "There is nothing here.");
  }

  HttpResponse refusal;
  std::optional<json::object> body;
  if (m == "POST" || m == "PATCH") {
    body = body_object(request.body, refusal);
    if (!body) return refusal;
  }

  int64_t id = 0;
  if (route->auth) {
    if (!request.x_player) return error(401, SIGN_IN);
    AuthCheck check = _lobby.authenticate(*request.x_player, request.address);
    switch (check.status) {
      case AuthStatus::ok:
        id = check.account_id;
        break;
      case AuthStatus::unknown: {
        HttpResponse refused = error(401, SIGN_IN);
        refused.delay_ms = check.delay_ms;
        return refused;
      }
      case AuthStatus::failed:
        return error(500, SERVER_TROUBLE);
    }
  }

  if (path == "/api/health") {
    // A stopping server tells a balancer to send new players elsewhere.
    if (_tables.draining()) return error(503, "The server is restarting.");
    return {200, R"({"ok":true})"};
  }
  if (path == "/api/player") {
    return to_response(m == "POST" ? _lobby.create_account(*body, request.address)
                                   : _lobby.rename(id, *body));
  }
  if (path == "/api/me") return to_response(_lobby.me(id));
  if (path == "/api/rooms") {
    return to_response(
        _lobby.rooms([this](const std::string& room) { return _tables.online(room); }));
  }
  if (path == "/api/leaderboard")
    return to_response(_lobby.leaderboard(id, query_value(query, "board")));
  if (path == "/api/refill") return to_response(_lobby.refill(id));
  if (path == "/api/rounds") return to_response(_lobby.history().list(id));
  if (path == STATS) return to_response(_lobby.history().stats(id));
  if (route_path == ONE_ROUND) {
    std::string_view round = path.substr(ONE_ROUND.size());
    if (!round.ends_with(REPLAY))
      return to_response(_lobby.history().one(id, percent_decoded(round)));
    round.remove_suffix(REPLAY.size());
    const auto found = _lobby.history().find(id, percent_decoded(round));
    if (!found) return to_response(RoundHistory::not_in_history());
    return to_response(round_replay(*found, _tables.deck()));
  }
  if (path == "/api/login/claim") return to_response(_lobby.claim_login(id));
  if (path == "/api/quest/claim") return to_response(_lobby.claim_quest(id, *body));
  if (path == "/api/transfer") return to_response(_lobby.issue_transfer(id));
  if (path == "/api/transfer/claim") {
    int64_t delay_ms = 0;
    HttpResponse out = to_response(_lobby.claim_transfer(*body, request.address, delay_ms));
    out.delay_ms = delay_ms;
    return out;
  }
  int64_t delay_ms = 0;
  HttpResponse out = to_response(_tables.match(id, *body, request.address, delay_ms));
  out.delay_ms = delay_ms;
  return out;
}

}  // namespace drovik::server
