#pragma once
// Where drovik-server finds the card catalogue when no --cards is given.

#include <string>

namespace drovik::server {

// The first of: $DROVIK_RESOURCES/data/cards.json; beside an installed binary,
// ../share/drovik/data/cards.json or resources/data/cards.json; else `built_in`, the source
// tree's copy that a run from the build folder uses.
std::string default_cards_file(const std::string& built_in);

}  // namespace drovik::server
