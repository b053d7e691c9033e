#pragma once
// The invite codes of the private tables: which live code opens which table. Codes are typed
// back from a friend's screen, so they use the alphabet without look-alike characters; a new code
// is never one that is live. The one place that resolves a code, so that it can move to shared
// storage when several servers hold tables.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/lobby/lobby.hpp"

namespace drovik::server {

constexpr std::string_view INVITE_ALPHABET = TRANSFER_ALPHABET;
constexpr size_t INVITE_CODE_LENGTH = 6;
// Far below the 244 million codes of six characters: a new code is found at the first draws.
constexpr size_t MAX_LIVE_INVITES = 100000;

// The code as a player may type it (any case, spaces or dashes between groups) in its stored
// form; nothing when it cannot be a code at all.
std::optional<std::string> normal_invite_code(std::string_view typed);

class InviteCodes {
 public:
  // A fresh code for `table_id`, or "" when the random source failed or too many are live.
  std::string issue(const std::string& table_id);
  // The table a live code opens.
  std::optional<std::string> table_of(const std::string& code) const;
  // The code stops working (its table closed).
  void withdraw(const std::string& code);
  size_t live() const { return _tables.size(); }

 private:
  std::unordered_map<std::string, std::string> _tables;  // code → table id
};

}  // namespace drovik::server
