#pragma once
// The card catalogue every rules and bot benchmark plays with: the one in DROVIK_RESOURCES, or
// the source tree's when that is not set. Read once per program; a catalogue that does not load
// ends the program.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "server/rules/deck.hpp"

namespace drovik::bench {

inline std::shared_ptr<const rules::Deck> deck() {
  static const std::shared_ptr<const rules::Deck> DECK = [] {
    const char* res = std::getenv("DROVIK_RESOURCES");
    std::string path = res && *res ? std::string(res) + "/data/cards.json" : DROVIK_CARDS_FILE;
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    auto loaded = rules::load_deck(text.str());
    if (!loaded) {
      std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), loaded.error.c_str());
      std::exit(1);
    }
    return *loaded;
  }();
  return DECK;
}

}  // namespace drovik::bench
