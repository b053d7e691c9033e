#pragma once
// The HTTP API: authentication by "x-player", body checks, and dispatch to the lobby and the
// matchmaker. Answers every request with a JSON object, an "error" sentence when it failed.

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

// The table id of a WebSocket target "/api/table/<id>" (percent-decoded), or "" if it is not one.
std::string table_id_of(const std::string& target);

}  // namespace drovik::server
