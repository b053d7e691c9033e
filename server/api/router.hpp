#pragma once
// The HTTP API: authentication by "x-player", body checks, and dispatch to the lobby and the
// matchmaker. Answers every request with a JSON object, an "error" sentence when it failed.
// What needs the database runs as one storage job (the caller's account checked first), and the
// answer comes back on the server's thread; when too much storage work waits, a request is
// answered 503 at once instead of queueing.

#include <functional>
#include <string_view>

#include "server/api/http_types.hpp"
#include "server/db/storage_jobs.hpp"
#include "server/lobby/lobby.hpp"
#include "server/lobby/lobby_guard.hpp"
#include "server/table/table_manager.hpp"

namespace drovik::server {

inline constexpr std::string_view SERVER_BUSY = "The server is busy. Please try again in a moment.";

class ApiRouter {
 public:
  using Respond = std::function<void(HttpResponse)>;

  ApiRouter(StorageJobs& storage, LobbyGuard& guard, Clock& clock, TableManager& tables)
      : _storage(storage), _guard(guard), _clock(clock), _tables(tables) {}

  // Calls `respond` once, on the server's thread: at once, or when the storage work is done.
  void handle(const HttpRequest& request, Respond respond);

 private:
  // Runs on the server's thread with what the storage work found.
  using Finish = std::function<HttpResponse()>;
  // Runs on a storage thread for the checked account (0 for a route without one).
  using Work = std::function<Finish(Lobby& lobby, int64_t account_id)>;
  void in_storage(const HttpRequest& request, bool signed_in, Respond respond, Work work);
  // /api/me: answered from the account its credentials were checked against, in the same
  // transaction (one transaction and one load of the account per request).
  void me_in_storage(const HttpRequest& request, Respond respond);
  // The answer to credentials that did not pass, on the server's thread.
  void refuse(const TokenCheck& token, const std::string& address, const Respond& respond);

  StorageJobs& _storage;
  LobbyGuard& _guard;
  Clock& _clock;
  TableManager& _tables;
};

// The route a target belongs to, for the server's figures: one of the API's paths (one for every
// "/api/rounds/<id>"), or "other". A bounded set, whatever clients ask for.
std::string_view route_label(std::string_view target);

// The table id of a WebSocket target "/api/table/<id>" (percent-decoded), or "" if it is not one.
std::string table_id_of(const std::string& target);

}  // namespace drovik::server
