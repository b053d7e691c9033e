#pragma once

#include <string>

namespace drovik {

// Looks at the files the game cannot be shown without, in the resources folder: the card
// catalogue, the two fonts, the interface icons and every card image of the catalogue at both
// sizes. "" when all can be read; otherwise one line naming the folder and the first file that
// is missing or unreadable, and how to point the game at the right folder.
std::string check_resources();

}  // namespace drovik
