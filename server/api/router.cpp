/*
 * Matches a request to a table of routes, checks it and answers it, either at once or through a
 * storage job. `handle` settles route, method, body and the presence of credentials in that order,
 * then picks a `Work`. `in_storage` checks the credentials and runs the `Work` on a storage thread
 * with a `Lobby` of its own; the `Finish` it returns yields the response back on the server's
 * thread. The guard and the tables are called only on the server's thread, so a job gets what it
 * needs from them beforehand or leaves it to its `Finish`.
 */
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

// Decodes %XX: in "a%2Fb" the pair gives 2 * 16 + 15 = 47, so the result is "a/b". A % without two
// hex digits after it, as in "50%" or "%4", is kept as it stands, and "+" does not become a space.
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

// The first pair with the key wins, and keys are compared undecoded. A missing key, a bare "board"
// and "board=" all give "", so the caller cannot tell them apart.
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
  // Tested before parsing, so an oversized body costs no parse. `refusal` is filled only when
  // nullopt is returned.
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
// A new row needs a branch in `handle` as well: a path without one would reach the last `else`
// there and be handled as /api/transfer.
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

// "/api/rounds/7/replay" becomes "/api/rounds/", while "/api/rounds" lacks the final slash and
// stays as it is. The stats path shares the prefix, so it is ruled out first or it would be taken
// for a round id.
std::string_view route_path_of(std::string_view path) {
  return path != STATS && path.starts_with(ONE_ROUND) ? ONE_ROUND : path;
}

}  // namespace

// Returns views of literals, so the label outlives `target`. The method plays no part: a 405 is
// labelled by its path too.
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

// The job owns copies of the credentials and the address, so it does not depend on the request
// still existing when it runs. Without `signed_in` the token starts as ok with account 0 and no
// check is made. An empty `finish` means refusal, so a `Work` must not return one. `respond` is
// copied into the job, not moved, because it is still needed here when `run` turns the job away.
void ApiRouter::in_storage(const HttpRequest& request, bool signed_in, Respond respond, Work work) {
  std::optional<std::string> credentials;
  if (signed_in) credentials = request.x_player;
  auto job = [this, credentials = std::move(credentials), address = request.address, respond,
              work = std::move(work)](Storage& storage) -> StorageJobs::Then {
    Lobby lobby(storage, _clock);
    TokenCheck token{AuthStatus::ok, 0, ""};
    if (credentials) token = lobby.check_token(*credentials);
    Finish finish = token.status == AuthStatus::ok ? work(lobby, token.account_id) : nullptr;
    return [this, token, address, respond, finish] {
      if (finish) return respond(finish());
      refuse(token, address, respond);
    };
  };
  if (!_storage.run(StorageJobs::Kind::request, std::move(job))) {
    respond(error(503, SERVER_BUSY));
  }
}

// `x_player` is dereferenced untested, so only a route marked `auth` may come here, after `handle`
// has seen the credentials. `me` is serialised on the storage thread whatever the check says; the
// token then decides whether it is sent.
void ApiRouter::me_in_storage(const HttpRequest& request, Respond respond) {
  auto job = [this, credentials = *request.x_player, address = request.address,
              respond](Storage& storage) -> StorageJobs::Then {
    Lobby lobby(storage, _clock);
    Reply me;
    const TokenCheck token = lobby.check_token_me(credentials, me);
    const HttpResponse out = to_response(me);
    return [this, token, address, respond, out] {
      if (token.status == AuthStatus::ok) return respond(out);
      refuse(token, address, respond);
    };
  };
  if (!_storage.run(StorageJobs::Kind::request, std::move(job))) {
    respond(error(503, SERVER_BUSY));
  }
}

// Status `failed` gives a 500 without delay; any other gives a 401, held back for as long as the
// guard says.
void ApiRouter::refuse(const TokenCheck& token, const std::string& address,
                       const Respond& respond) {
  AuthCheck check = _guard.judge(token, address);
  if (check.status == AuthStatus::failed) return respond(error(500, SERVER_TROUBLE));
  HttpResponse refused = error(401, SIGN_IN);
  refused.delay_ms = check.delay_ms;
  respond(std::move(refused));
}

namespace {

// A finished lobby answer, carried back to the server's thread as it is.
template <class Operation>
auto answer(Operation operation) {
  // Serialises on the storage thread, which leaves the server's thread only a copy of the finished
  // response. The return type is spelled out because `Finish` is private to `ApiRouter`.
  return [operation](Lobby& lobby, int64_t id) -> std::function<HttpResponse()> {
    HttpResponse out = to_response(operation(lobby, id));
    return [out] { return out; };
  };
}

}  // namespace

void ApiRouter::handle(const HttpRequest& request, Respond respond) {
  std::string_view target = request.target;
  size_t q = target.find('?');
  std::string_view path = target.substr(0, q);
  std::string query(q == std::string_view::npos ? "" : target.substr(q + 1));
  const std::string& m = request.method;

  const std::string_view route_path = route_path_of(path);
  const Route* route = nullptr;
  bool path_known = false;
  // Keeps a wrong method apart from an unknown path: DELETE /api/rooms gives 405, /api/nothing
  // gives 404.
  for (const Route& r : ROUTES) {
    if (r.path != route_path) continue;
    path_known = true;
    if (r.method == m) route = &r;
  }
  if (!route) {
    return respond(path_known ? error(405, "That method is not allowed here.")
                              : error(404, "There is nothing here."));
  }

  HttpResponse refusal;
  json::object body;
  if (m == "POST" || m == "PATCH") {
    auto parsed = body_object(request.body, refusal);
    if (!parsed) return respond(std::move(refusal));
    body = std::move(*parsed);
  }
  // Only presence is tested here; the storage job checks the value. As the body comes first, a
  // malformed POST gets 400 even without credentials.
  if (route->auth && !request.x_player) return respond(error(401, SIGN_IN));

  if (path == "/api/health") {
    // A stopping server tells a balancer to send new players elsewhere.
    if (_tables.draining()) return respond(error(503, "The server is restarting."));
    return respond({200, R"({"ok":true})"});
  }
  if (path == "/api/rooms") {
    return respond(to_response(
        Lobby::rooms([this](const std::string& room) { return _tables.online(room); })));
  }
  // PATCH on this path goes on to the rename below. The draft is validated first, so a bad one is
  // refused without asking the guard.
  if (path == "/api/player" && m == "POST") {
    AccountRecord draft;
    if (auto bad = Lobby::read_new_account(body, draft)) return respond(to_response(*bad));
    if (!_guard.allow_new_account(request.address)) {
      return respond(error(429, "Too many new accounts from here. Please wait a few minutes."));
    }
    return in_storage(request, false, respond, answer([draft](Lobby& lobby, int64_t) {
                        return lobby.create_account(draft);
                      }));
  }
  // Storage judges the claim, but a wrong guess reaches the guard only in the `Finish`, which puts
  // the returned delay on the response.
  if (path == "/api/transfer/claim") {
    return in_storage(request, false, respond,
                      [this, body, address = request.address](Lobby& lobby, int64_t) -> Finish {
                        TransferClaim claim = lobby.claim_transfer(body);
                        HttpResponse out = to_response(claim.reply);
                        std::optional<std::string> wrong = claim.wrong_guess;
                        return [this, out, wrong, address]() mutable {
                          if (wrong) out.delay_ms = _guard.failed("code", address, *wrong);
                          return out;
                        };
                      });
  }
  // The storage part only loads the account; the matching waits for the `Finish`, since it works
  // on the live tables. The account may be absent, and `match` then receives the empty optional.
  if (path == "/api/match") {
    return in_storage(request, true, respond,
                      [this, body, address = request.address](Lobby& lobby, int64_t id) -> Finish {
                        std::optional<AccountRecord> account = lobby.account(id);
                        return [this, account, body, address] {
                          int64_t delay_ms = 0;
                          HttpResponse out =
                              to_response(_tables.match(account, body, address, delay_ms));
                          out.delay_ms = delay_ms;
                          return out;
                        };
                      });
  }
  Work work;
  if (path == "/api/player") {
    work = answer([body](Lobby& lobby, int64_t id) { return lobby.rename(id, body); });
  } else if (path == "/api/me") {
    return me_in_storage(request, respond);
  } else if (path == "/api/leaderboard") {
    // `query` is local to this call, so the value is extracted now and the job owns it.
    work = answer([board = query_value(query, "board")](Lobby& lobby, int64_t id) {
      return lobby.leaderboard(id, board);
    });
  } else if (path == "/api/refill") {
    work = answer([](Lobby& lobby, int64_t id) { return lobby.refill(id); });
  } else if (path == "/api/rounds") {
    work = answer([](Lobby& lobby, int64_t id) { return lobby.history().list(id); });
  } else if (path == STATS) {
    work = answer([](Lobby& lobby, int64_t id) { return lobby.history().stats(id); });
  } else if (route_path == ONE_ROUND) {
    // The suffix is cut before decoding: "7/replay" asks for the replay of "7", while "a%2Freplay"
    // stays one id, "a/replay".
    std::string_view round = path.substr(ONE_ROUND.size());
    const bool replay = round.ends_with(REPLAY);
    if (replay) round.remove_suffix(REPLAY.size());
    work = answer(
        [replay, round = percent_decoded(round), deck = _tables.deck()](Lobby& lobby, int64_t id) {
          if (!replay) return lobby.history().one(id, round);
          const auto found = lobby.history().find(id, round);
          if (!found) return RoundHistory::not_in_history();
          return round_replay(*found, deck);
        });
  } else if (path == "/api/login/claim") {
    work = answer([](Lobby& lobby, int64_t id) { return lobby.claim_login(id); });
  } else if (path == "/api/quest/claim") {
    work = answer([body](Lobby& lobby, int64_t id) { return lobby.claim_quest(id, body); });
  } else {
    work = answer([](Lobby& lobby, int64_t id) { return lobby.issue_transfer(id); });
  }
  in_storage(request, route->auth, respond, std::move(work));
}

}  // namespace drovik::server
