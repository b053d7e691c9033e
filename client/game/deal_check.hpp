#pragma once
// The client's own check of every deal it sees. It reads each table update as it arrives: it
// answers a new commitment with a fresh client seed, notes the commitment shown before a deal,
// the hand and floor dealt and every card taken from the pile, and on the result checks them
// all against the order the revealed seeds lead to (docs/fairness.md).

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

namespace drovik {

struct DealVerdict {
  struct Check {
    std::string text;
    bool ok = false;
  };
  bool fair = false;
  std::string commitment;
  std::string server_seed;
  std::vector<std::string> seeds;  // per seat, hex, "" for none
  std::vector<Check> checks;
};

class DealCheck {
 public:
  static constexpr std::size_t KEPT = 4;  // verdicts and sent seeds kept, newest last

  // `is_bonus` per card id: a bonus card played from a hand draws from the pile.
  explicit DealCheck(std::vector<bool> is_bonus);

  // Reads one message from the table. When an update brings a new commitment, gives the "seed"
  // message to send for it (nothing when the random source failed).
  std::optional<boost::json::object> observe(const boost::json::object& message);
  // The verdict on round `round`, when its deal and its result were both seen.
  const DealVerdict* verdict(std::int64_t round) const;

 private:
  struct Seen {
    std::int64_t round = 0;
    std::string commitment;  // shown before the deal
    int you = -1;
    int seats = 0;
    int dealer = 0;
    std::vector<int> hand;
    std::vector<int> floor;
    // Cards taken from the pile in order: a turned card, or a draw after a bonus card (with the
    // hand it landed in when it was the player's, else empty).
    struct Take {
      bool turned = true;
      int card = -1;
      std::vector<int> hand_after;
      bool mine = false;
    };
    std::vector<Take> taken;
  };

  DealVerdict _judge(const Seen& seen, const boost::json::object& reveal) const;
  std::optional<boost::json::object> _answer(const std::string& commitment);

  std::vector<bool> _is_bonus;
  std::string _last_commitment;
  std::deque<std::pair<std::string, std::string>> _sent;  // commitment, seed hex
  std::optional<Seen> _seen;
  std::map<std::int64_t, DealVerdict> _verdicts;
};

}  // namespace drovik
