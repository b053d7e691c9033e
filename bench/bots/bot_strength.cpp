// The strength table: every pairing of the random, trivial, easy and strong policies, at three
// players (one seat against two copies of the opponent) and head to head, seats and dealer
// rotated, every round from a fixed seed. Prints rounds won, lost and without a winner, and the
// subject's mean coins per round in stakes (what GO or STOP plays for).
//
//   bot_strength [--rounds=N] [--threads=T] [--only=aims]
//
// --only=aims plays just the four pairings the strong bot is held to.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/bots/bot.hpp"
#include "server/bots/strong_bot.hpp"
#include "server/bots/trivial_policy.hpp"
#include "server/rules/round.hpp"

namespace {

using namespace drovik::rules;

const char* const POLICIES[] = {"random", "trivial", "easy", "strong"};

// One seat's player for one round.
class Player {
 public:
  Player(int policy, std::uint64_t seed)
      : _policy(policy), _rng(seed), _easy(seed), _strong(seed) {}
  Action choose(const SeatView& v) {
    switch (_policy) {
      case 0:
        return random_action(v, _rng);
      case 1:
        return trivial_action(v);
      case 2:
        return _easy.choose(v);
      default:
        return _strong.choose(v);
    }
  }

 private:
  int _policy;
  Rng _rng;
  Bot _easy;
  StrongBot _strong;
};

struct Tally {
  std::atomic<int> won{0}, lost{0}, nagari{0};
  std::atomic<long long> coins{0};
};

std::shared_ptr<const Deck> load() {
  const char* res = std::getenv("DROVIK_RESOURCES");
  std::string path = res && *res ? std::string(res) + "/data/cards.json" : DROVIK_CARDS_FILE;
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  auto deck = load_deck(text.str());
  if (!deck) {
    std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), deck.error.c_str());
    std::exit(1);
  }
  return *deck;
}

// Round i: the subject sits at seat i % seats, the dealer moves on every `seats` rounds.
void play_round(const std::shared_ptr<const Deck>& deck, int seats, int subject, int opponent,
                int i, Tally& tally) {
  RoundConfig cfg;
  cfg.seats = seats;
  cfg.stake = 1;
  cfg.dealer = (i / seats) % seats;
  const std::uint64_t seed = 0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(i + 1) + seats;
  auto dealt = deal_round(deck, cfg, seed);
  if (!dealt) return;
  Round r = std::move(*dealt);
  const int me = i % seats;
  std::vector<Player> players;
  for (int s = 0; s < seats; ++s)
    players.emplace_back(s == me ? subject : opponent, seed + 7 * s + 1);
  for (int moves = 0; !r.over && moves < 400; ++moves) {
    const SeatView v = seat_view(r, r.turn);
    if (!apply(r, r.turn, players[static_cast<std::size_t>(r.turn)].choose(v)).ok()) break;
  }
  if (!r.result) return;
  if (static_cast<std::size_t>(me) < r.result->coins.size())
    tally.coins += r.result->coins[static_cast<std::size_t>(me)];
  if (r.result->nagari)
    ++tally.nagari;
  else if (r.result->winner == me)
    ++tally.won;
  else
    ++tally.lost;
}

void run(const std::shared_ptr<const Deck>& deck, int seats, int subject, int opponent, int rounds,
         int threads) {
  Tally tally;
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (int i = next++; i < rounds; i = next++)
        play_round(deck, seats, subject, opponent, i, tally);
    });
  for (auto& t : pool) t.join();
  const int decided = tally.won + tally.lost;
  std::printf("| %-7s | %-7s | %d | %6d | %6d | %6d | %5.1f %% | %+6.2f |\n", POLICIES[subject],
              POLICIES[opponent], seats, tally.won.load(), tally.lost.load(), tally.nagari.load(),
              decided > 0 ? 100.0 * tally.won / decided : 0.0,
              static_cast<double>(tally.coins.load()) / rounds);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 2000, threads = 1;
  bool aims = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rounds=", 9) == 0)
      rounds = std::max(1, std::atoi(argv[i] + 9));
    else if (std::strncmp(argv[i], "--threads=", 10) == 0)
      threads = std::clamp(std::atoi(argv[i] + 10), 1, 64);
    else if (std::strcmp(argv[i], "--only=aims") == 0)
      aims = true;
    else {
      std::fprintf(stderr, "usage: bot_strength [--rounds=N] [--threads=T] [--only=aims]\n");
      return 2;
    }
  }
  const auto deck = load();
  std::printf("%d rounds per row; win %% = won / (won + lost), nagari apart\n\n", rounds);
  std::printf("| subject | against | seats | won | lost | nagari | win %% | coins |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  if (aims) {
    for (int seats : {3, 2})
      for (int opponent : {2, 1}) run(deck, seats, 3, opponent, rounds, threads);
    return 0;
  }
  for (int seats : {3, 2})
    for (int subject = 0; subject < 4; ++subject)
      for (int opponent = 0; opponent < 4; ++opponent)
        run(deck, seats, subject, opponent, rounds, threads);
  return 0;
}
