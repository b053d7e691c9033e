#pragma once
// The HTTP API: authentication by "x-player", body checks, and dispatch to the lobby and the
// matchmaker. Answers every request with a JSON object, an "error" sentence when it failed.

#include <string_view>

#include "server/api/http_types.hpp"
#include "server/lobby/lobby.hpp"
#include "server/table/table_manager.hpp"

namespace drovik::server {

class ApiRouter {
 public:
  ApiRouter(Lobby& lobby, TableManager& tables) : _lobby(lobby), _tables(tables) {}

  HttpResponse handle(const HttpRequest& request);

 private:
  Lobby& _lobby;
  TableManager& _tables;
};

// The route a target belongs to, for the server's figures: one of the API's paths (one for every
// "/api/rounds/<id>"), or "other". A bounded set, whatever clients ask for.
std::string_view route_label(std::string_view target);

// The table id of a WebSocket target "/api/table/<id>" (percent-decoded), or "" if it is not one.
std::string table_id_of(const std::string& target);

}  // namespace drovik::server
