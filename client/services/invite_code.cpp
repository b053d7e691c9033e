/*
 * Turns what a player typed or pasted into a bare code, or into a message saying why it can't be
 * one. On return exactly one of code and problem is filled.
 */
#include "client/services/invite_code.hpp"

namespace drovik {

InviteCheck check_invite_code(std::string_view typed) {
  InviteCheck out;
  // A pasted link to the table: the code is its "join" value.
  if (const auto at = typed.find("join="); at != std::string_view::npos) {
    typed.remove_prefix(at + 5);
    // "join=ACDEFG&x=1" leaves "ACDEFG"; with neither "&" nor "#" the whole rest is kept.
    typed = typed.substr(0, typed.find_first_of("&#"));
  }
  for (char c : typed) {
    if (c == ' ' || c == '-' || c == '\t') continue;
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (INVITE_ALPHABET.find(upper) != std::string_view::npos) {
      out.code.push_back(upper);
      continue;
    }
    // Only characters outside the alphabet get here: "O" or "0" gets the look-alike message, while
    // "!" gets the general one.
    const bool alphanumeric = (upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9');
    out.problem = alphanumeric ? std::string("Codes never use ") + upper +
                                     ": it looks like another character. Check the code with "
                                     "your friend."
                               : "A code has only letters and digits.";
    out.code.clear();
    return out;
  }
  if (out.code.empty()) {
    out.problem = "Enter the code of your friend's table.";
  } else if (out.code.size() != INVITE_LENGTH) {
    out.problem = "A code has 6 letters and digits.";
    out.code.clear();
  }
  return out;
}

}  // namespace drovik
