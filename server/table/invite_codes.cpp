#include "server/table/invite_codes.hpp"

#include "server/lobby/credentials.hpp"

namespace drovik::server {

std::optional<std::string> normal_invite_code(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == ' ' || c == '-' || c == '\t') continue;
    code.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    if (code.size() > INVITE_CODE_LENGTH) return std::nullopt;
  }
  if (code.size() != INVITE_CODE_LENGTH ||
      code.find_first_not_of(INVITE_ALPHABET) != std::string::npos)
    return std::nullopt;
  return code;
}

std::string InviteCodes::issue(const std::string& table_id) {
  if (_tables.size() >= MAX_LIVE_INVITES) return "";
  // With at most MAX_LIVE_INVITES live, a draw collides less than once in 2,400: a few tries
  // always find a free code unless the random source fails.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string code = random_code(INVITE_ALPHABET, INVITE_CODE_LENGTH);
    if (code.empty()) return "";
    if (_tables.try_emplace(code, table_id).second) return code;
  }
  return "";
}

std::optional<std::string> InviteCodes::table_of(const std::string& code) const {
  auto it = _tables.find(code);
  if (it == _tables.end()) return std::nullopt;
  return it->second;
}

void InviteCodes::withdraw(const std::string& code) {
  _tables.erase(code);
}

}  // namespace drovik::server
