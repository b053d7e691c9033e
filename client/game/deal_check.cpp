/*
 * Follows a round through the table's updates and judges afterwards whether the deal matched what
 * was promised. observe() opens a record at a deal event, adds pile cards to it while the round
 * runs, and hands it to _judge() at the result. _judge() recomputes the deck through deal_order
 * and compares it with the record. Messages must arrive in order, since the commitment is
 * remembered from one update to the next. A round whose deal was not observed gets no verdict.
 */
#include "client/game/deal_check.hpp"

#include <algorithm>

#include "client/game/deal_order.hpp"
#include "platform/crypto/digest.hpp"
#include "platform/crypto/hex.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

using boost::json::array;
using boost::json::object;

std::vector<int> ids(const array& list) {
  std::vector<int> out;
  for (const auto& v : list) out.push_back(static_cast<int>(json::to_int(v)));
  return out;
}

// Takes a copy, so the caller's list keeps its order. Hands and floors are compared this way
// because only which cards they hold matters, not how they are arranged.
std::vector<int> sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::string cards_word(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " card" : " cards");
}

}  // namespace

DealCheck::DealCheck(std::vector<bool> is_bonus) : _is_bonus(std::move(is_bonus)) {}

std::optional<object> DealCheck::observe(const object& message) {
  if (json::get_text_view(message, "t") != "update") return std::nullopt;
  const object& st = json::get_object(message, "st");
  const object& view = json::get_object(st, "view");
  for (const auto& entry : json::get_list(message, "ev")) {
    const object& event = json::to_object(entry);
    const std::string_view kind = json::get_text_view(event, "e");
    if (kind == "deal") {
      Seen seen;
      seen.round = json::get_int(st, "round");
      // The new commitment is read after this loop, so a deal arriving in the same update as the
      // next commitment still records the earlier one.
      seen.commitment = _last_commitment;
      seen.you = static_cast<int>(json::get_int(st, "you", -1));
      seen.seats = static_cast<int>(json::get_list(st, "seats").size());
      seen.dealer = static_cast<int>(json::get_int(view, "dealer"));
      seen.hand = ids(json::get_list(view, "hand"));
      seen.floor = ids(json::get_list(view, "floor"));
      _seen = std::move(seen);
    } else if (_seen && kind == "flip") {
      _seen->taken.push_back({true, static_cast<int>(json::get_int(event, "card", -1)), {}, false});
    } else if (_seen && kind == "play") {
      const auto card = json::get_int(event, "card", -1);
      // The id is range-checked before it is used as an index; a missing card reads as -1 and is
      // passed over.
      if (card >= 0 && static_cast<std::size_t>(card) < _is_bonus.size() &&
          _is_bonus[static_cast<std::size_t>(card)]) {
        // The defaults differ on purpose of the comparison: a missing seat reads as -2 and a
        // missing \"you\" as -1, so two absent values do not count as the player's own play.
        const bool mine = json::get_int(event, "seat", -2) == _seen->you;
        _seen->taken.push_back(
            {false, -1, mine ? ids(json::get_list(view, "hand")) : std::vector<int>{}, mine});
      }
    } else if (_seen && kind == "result") {
      const object& reveal = json::get_object(json::get_object(st, "result"), "deal");
      if (!reveal.empty()) {
        // Verdicts are keyed by round, and trimming drops the lowest round number first, leaving
        // at most KEPT.
        _verdicts[_seen->round] = _judge(*_seen, reveal);
        while (_verdicts.size() > KEPT) _verdicts.erase(_verdicts.begin());
      }
      // The record closes even when the result carries no reveal, so later flips and plays are not
      // added to a finished round.
      _seen.reset();
    }
  }
  const std::string commitment = json::get_text(st, "commit");
  if (commitment.empty() || commitment == _last_commitment) return std::nullopt;
  // Set before answering, so a repeated commitment brings no second seed, and the next deal is
  // still checked against it if the random source fails.
  _last_commitment = commitment;
  return _answer(commitment);
}

std::optional<object> DealCheck::_answer(const std::string& commitment) {
  std::vector<std::uint8_t> seed(16);
  if (!crypto::random_bytes(seed)) return std::nullopt;
  const std::string hex = crypto::to_hex(seed);
  // Kept with its commitment so that _judge() can later find which seed was sent for that deal.
  _sent.emplace_back(commitment, hex);
  while (_sent.size() > KEPT) _sent.pop_front();
  return object{{"t", "seed"}, {"commit", commitment}, {"seed", hex}};
}

const DealVerdict* DealCheck::verdict(std::int64_t round) const {
  auto it = _verdicts.find(round);
  return it == _verdicts.end() ? nullptr : &it->second;
}

DealVerdict DealCheck::_judge(const Seen& seen, const object& reveal) const {
  DealVerdict v;
  auto check = [&v](bool ok, std::string text) { v.checks.push_back({std::move(text), ok}); };
  v.commitment = json::get_text(reveal, "commit");
  v.server_seed = json::get_text(reveal, "seed");
  const auto server_seed = crypto::from_hex(v.server_seed, 32);
  // An empty recorded commitment fails here, even if the revealed one is empty too.
  check(!seen.commitment.empty() && v.commitment == seen.commitment,
        "commitment shown before deal");
  bool seed_ok = false;
  if (server_seed) {
    const crypto::Digest hash = crypto::sha256(*server_seed);
    seed_ok = crypto::to_hex(hash) == seen.commitment;
  }
  check(seed_ok, "server seed fits commitment");

  std::vector<std::vector<std::uint8_t>> seeds;
  bool seeds_ok = true;
  const array& listed = json::get_list(reveal, "seeds");
  for (const auto& entry : listed) {
    const std::string hex = entry.is_string() ? std::string(entry.get_string()) : "";
    v.seeds.push_back(hex);
    // A seat without a seed stays in the verdict's list, keeping indexes equal to seat numbers,
    // but adds no bytes to the digest.
    if (hex.empty()) continue;
    auto bytes = crypto::from_hex(hex, 16);
    if (bytes) seeds.push_back(std::move(*bytes));
    seeds_ok = seeds_ok && bytes.has_value();
  }
  // Without a seat of one's own there is no sent seed and no hand to compare, so those checks are
  // left out.
  if (seen.you >= 0) {
    const std::string mine =
        static_cast<std::size_t>(seen.you) < v.seeds.size() ? v.seeds[seen.you] : "";
    auto sent = std::find_if(_sent.begin(), _sent.end(),
                             [&](const auto& s) { return s.first == seen.commitment; });
    if (mine.empty()) {
      check(true, "your seed was not used in this deal");
    } else {
      check(sent != _sent.end() && sent->second == mine, "your seed went into the deal");
    }
  }

  const int cards = static_cast<int>(_is_bonus.size());
  std::vector<int> order;
  // If a seed cannot be decoded or the round differs, the order stays empty. lay_out() then
  // returns no hands, and the order, hand, floor and pile checks fail rather than compare against
  // a guess.
  if (server_seed && seeds_ok && json::get_int(reveal, "round") == seen.round) {
    order = deal_order::shuffle(
        deal_order::digest(*server_seed, static_cast<std::uint64_t>(seen.round), seeds), cards);
  }
  check(!order.empty() && ids(json::get_list(reveal, "order")) == order,
        "order follows from the seeds");
  const deal_order::Layout laid = deal_order::lay_out(order, seen.seats, seen.dealer, _is_bonus);
  if (seen.you >= 0) {
    const bool hand_ok =
        static_cast<std::size_t>(seen.you) < laid.hands.size() &&
        sorted(laid.hands[static_cast<std::size_t>(seen.you)]) == sorted(seen.hand);
    check(hand_ok, "your hand: " + cards_word(seen.hand.size()));
  }
  check(!laid.hands.empty() && sorted(laid.floor) == sorted(seen.floor),
        "the floor: " + cards_word(seen.floor.size()));
  std::size_t at = 0, turned = 0;
  bool pile_ok = !laid.hands.empty();
  // Walks the pile in step with the recorded takes. With a pile of 12, 5, 30, a turned 12 fits,
  // another player's draw passes over the 5 unseen, and the next turned card must be 30.
  for (const auto& take : seen.taken) {
    if (!take.turned && at >= laid.pile.size()) continue;  // the pile was empty: nothing drawn
    const int expected = at < laid.pile.size() ? laid.pile[at] : -1;
    ++at;
    if (take.turned) {
      ++turned;
      pile_ok = pile_ok && take.card == expected;
    } else if (take.mine) {
      ++turned;
      // A drawn card is not named by the event, so it is looked for in the hand the player held
      // after that update.
      pile_ok = pile_ok && std::find(take.hand_after.begin(), take.hand_after.end(), expected) !=
                               take.hand_after.end();
    }
  }
  // The count covers the cards that could be compared; draws by other seats move the position but
  // are not counted.
  check(pile_ok, "from the pile: " + cards_word(turned));
  v.fair = std::all_of(v.checks.begin(), v.checks.end(), [](const auto& c) { return c.ok; });
  return v;
}

}  // namespace drovik
