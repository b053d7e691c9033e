/*
 * Builds the JSON updates of one round at a table of three, honest or with a single cheat.
 * waiting() shows the commitment, and the seed the client answers with goes into round(), which
 * derives the card order from it and the server seed and returns the deal, the play and the result
 * in the order the client must see them. The honest layout is worked out first and the chosen
 * cheat then alters a copy or a shown field, so that the messages otherwise agree with one
 * another.
 */
#include "tests/client/game/cheating_table.hpp"

#include <algorithm>

#include "client/game/deal_order.hpp"
#include "platform/crypto/digest.hpp"
#include "platform/crypto/hex.hpp"

namespace drovik::test {

namespace {

using boost::json::array;
using boost::json::object;

constexpr int CARDS = 51;

std::string hex(const crypto::Digest& d) {
  return crypto::to_hex(d);
}

array list(const std::vector<int>& v) {
  array out;
  for (int x : v) out.push_back(x);
  return out;
}

array seat_list() {
  array seats;
  for (const char* name : {"You", "Bori", "Chul"})
    seats.push_back(object{{"name", name}, {"avatar", 0}, {"coins", 1000}});
  return seats;
}

// Indexed by card id; the bonus cards are the last three, 48 to 50.
std::vector<bool> bonus_cards() {
  std::vector<bool> out(CARDS, false);
  for (int id = 48; id < CARDS; ++id) out[static_cast<std::size_t>(id)] = true;
  return out;
}

}  // namespace

// Hashes the true server seed under every cheat, so a falsified seed in the reveal no longer fits
// it.
std::string ScriptedDeal::commitment() const {
  return hex(crypto::sha256(server_seed));
}

object ScriptedDeal::waiting() const {
  object st{
      {"you", 0}, {"phase", "waiting"}, {"round", 0}, {"seats", seat_list()}, {"countdown", 5000}};
  if (cheat != Cheat::late_commitment) st["commit"] = commitment();
  return object{{"t", "update"}, {"st", st}, {"ev", array{}}};
}

std::vector<object> ScriptedDeal::round(const std::string& client_seed) const {
  std::vector<std::vector<std::uint8_t>> seeds;
  // When no seed can be read from the hex text the list stays empty, and the order comes from the
  // server seed and the round number alone.
  if (auto bytes = crypto::from_hex(client_seed, 16)) seeds.push_back(*bytes);
  const std::vector<int> order =
      deal_order::shuffle(deal_order::digest(server_seed, 1, seeds), CARDS);
  // Three seats with seat 0 as dealer, which must match the "dealer" fields sent in the view and
  // in the reveal.
  deal_order::Layout laid = deal_order::lay_out(order, 3, 0, bonus_cards());
  std::vector<int> hand = laid.hands[0];
  std::vector<int> floor = laid.floor;
  std::vector<int> pile = laid.pile;
  // Swapping keeps every card in the deck exactly once. pile[5] is not one of the two cards turned
  // in this round, so the pile still turns as the order says and only the hand is wrong.
  if (cheat == Cheat::hand) std::swap(hand[0], pile[5]);
  if (cheat == Cheat::floor) std::swap(floor[0], pile[5]);
  // Both cards are turned in this round, so the right two appear but in the wrong order.
  if (cheat == Cheat::turned) std::swap(pile[0], pile[1]);

  // The bot plays a card that is not a bonus card: a bonus card would draw a card from the pile
  // before the turn, which this script does not deal.
  const std::vector<bool> is_bonus = bonus_cards();
  // The search cannot come up empty: a hand has seven cards and the deck only three bonus cards.
  const int bot_card = *std::find_if(laid.hands[1].begin(), laid.hands[1].end(), [&](int id) {
    return !is_bonus[static_cast<std::size_t>(id)];
  });

  // As long as a SHA-256 digest in hex, 64 digits. It stands for the next deal's commitment and
  // differs from this round's.
  const std::string next_commitment(64, 'c');
  object view{{"dealer", 0},          {"turn", 0},
              {"phase", "play"},      {"hand", list(hand)},
              {"floor", list(floor)}, {"hands", array{7, 7, 7}},
              {"pile", pile.size()}};
  object deal_st{{"you", 0},     {"phase", "playing"},       {"round", 1}, {"seats", seat_list()},
                 {"view", view}, {"commit", next_commitment}};
  object dealt{{"t", "update"}, {"st", deal_st}, {"ev", array{object{{"e", "deal"}}}}};

  object played_st = deal_st;
  played_st["view"].as_object()["turn"] = 2;
  object played{{"t", "update"},
                {"st", played_st},
                {"ev", array{object{{"e", "play"}, {"seat", 1}, {"card", bot_card}},
                             object{{"e", "flip"}, {"card", pile[0]}}}}};

  std::vector<std::uint8_t> revealed_seed = server_seed;
  // Flips one bit, 0x42 to 0x43, which is enough to change the hash and the order derived from the
  // seed.
  if (cheat == Cheat::seed) revealed_seed[0] ^= 1;
  std::vector<int> revealed_order = order;
  if (cheat == Cheat::order) std::swap(revealed_order[0], revealed_order[1]);
  // One entry per seat, null for a seat that sent no seed; the two bots never send one.
  array revealed_seeds{
      client_seed.empty() ? boost::json::value(nullptr) : boost::json::value(client_seed), nullptr,
      nullptr};
  // 32 hex digits are 16 bytes, the length of a real client seed, so only the value is wrong and
  // not the form.
  if (cheat == Cheat::client_seed) revealed_seeds[0] = std::string(32, 'e');
  object reveal{{"round", 1},
                {"dealer", 0},
                {"commit", commitment()},
                {"seed", crypto::to_hex(revealed_seed)},
                {"seeds", revealed_seeds},
                {"order", list(revealed_order)}};
  object result_st = played_st;
  result_st["phase"] = "result";
  result_st["countdown"] = 9000;
  result_st["result"] =
      object{{"winner", 1}, {"score", 3}, {"coins", array{-30, 60, -30}}, {"deal", reveal}};
  // Turns the second pile card, so the round shows two turned cards to check against the order.
  object result{{"t", "update"},
                {"st", result_st},
                {"ev", array{object{{"e", "flip"}, {"card", pile[1]}}, object{{"e", "result"}}}}};
  // The late commitment is shown only with the deal, which then comes from it.
  if (cheat == Cheat::late_commitment) dealt["st"].as_object()["commit"] = commitment();
  return {dealt, played, result};
}

}  // namespace drovik::test
