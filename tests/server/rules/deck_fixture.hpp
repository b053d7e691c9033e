/*
 * Shares one immutable deck among the tests, loaded on first use from the folder in
 * DROVIK_SOURCE_DIR, or from the working directory when that is unset.
 */
#pragma once
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "server/rules/deck.hpp"

namespace drovik::rules::testing {

// The committed card catalogue, read once per test program.
inline std::shared_ptr<const Deck> test_deck() {
  static const std::shared_ptr<const Deck> deck = [] {
    const char* src = std::getenv("DROVIK_SOURCE_DIR");
    std::ifstream in(std::string(src ? src : ".") + "/client/data/cards.json");
    std::stringstream text;
    text << in.rdbuf();
    auto loaded = load_deck(text.str());
    // A failed load is kept as a null pointer, not retried.
    return loaded ? *loaded : std::shared_ptr<const Deck>();
  }();
  return deck;
}

}  // namespace drovik::rules::testing
