#pragma once
// The invite code of a friends' table as a player types or pastes it: any letter case, spaces
// and dashes between groups, or the whole link to the table. Codes never hold characters that look
// alike, so one typed in is refused with a clear reason instead of a trip to the server.

#include <string>
#include <string_view>

namespace drovik {

// Six characters of this alphabet: none of 0 O, 1 I L, 2 Z, 5 S, 8 B.
inline constexpr std::string_view INVITE_ALPHABET = "ACDEFGHJKMNPQRTUVWXY34679";
inline constexpr std::size_t INVITE_LENGTH = 6;

struct InviteCheck {
  std::string code;     // the code in capitals when it can be one
  std::string problem;  // else why not, for the player
};

InviteCheck check_invite_code(std::string_view typed);

}  // namespace drovik
