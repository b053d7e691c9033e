#include "server/lobby/round_history.hpp"

#include <algorithm>
#include <boost/json.hpp>

#include "server/lobby/rooms.hpp"

namespace drovik::server {

namespace {

namespace json = boost::json;

// The stored JSON texts were written by this server; a broken one is shown as null.
json::value parsed(const std::string& text) {
  boost::system::error_code ec;
  json::value v = json::parse(text, ec);
  return ec ? json::value(nullptr) : v;
}

std::optional<int64_t> round_id(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t id = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + (c - '0');
  }
  return id;
}

json::array seat_names(const std::string& seats) {
  json::array names;
  const json::value v = parsed(seats);
  if (!v.is_array()) return names;
  for (const auto& seat : v.get_array()) {
    const auto* o = seat.if_object();
    const auto* name = o ? o->if_contains("name") : nullptr;
    names.push_back(name && name->is_string() ? *name : json::value(""));
  }
  return names;
}

// The stats' name of the room's kind of game.
std::string_view mode_of(const std::string& room_id) {
  const Room* room = find_room(room_id);
  if (!room || room->bots_only) return "practice";
  return room->mode == 2 ? "matgo" : "three";
}

}  // namespace

bool RoundHistory::record(const RoundRecord& round, const std::vector<RoundPerson>& people) {
  return _storage.transaction([&] {
    if (!_storage.insert_round(round, people)) return false;
    for (const RoundPerson& p : people) {
      if (!_storage.trim_rounds(p.account_id, KEEP_PER_PLAYER)) return false;
    }
    return true;
  }) == TxOutcome::committed;
}

Reply RoundHistory::list(int64_t account_id) {
  json::array rounds;
  for (const PlayerRound& p : _storage.player_rounds(account_id, LISTED)) {
    const Room* room = find_room(p.round.room);
    rounds.push_back(json::object{{"id", p.round.id},
                                  {"at", p.round.at},
                                  {"room", p.round.room},
                                  {"room_name", room ? room->name : p.round.room},
                                  {"seats", seat_names(p.round.seats)},
                                  {"winner", p.round.winner},
                                  {"seat", p.person.seat},
                                  {"coins", p.person.coins}});
  }
  return {200, {{"rounds", std::move(rounds)}}};
}

Reply RoundHistory::not_in_history() {
  // One answer for a round that does not exist, has not ended or is someone else's, so that
  // nobody learns which ids are taken.
  return error_reply(404, "That round is not in your history.");
}

std::optional<PlayerRound> RoundHistory::find(int64_t account_id, std::string_view id_text) {
  const auto id = round_id(id_text);
  if (!id) return std::nullopt;
  auto person = _storage.round_person(*id, account_id);
  if (!person) return std::nullopt;
  auto round = _storage.load_round(*id);
  if (!round) return std::nullopt;
  return PlayerRound{std::move(*round), *person};
}

Reply RoundHistory::one(int64_t account_id, std::string_view id_text) {
  const auto found = find(account_id, id_text);
  if (!found) return not_in_history();
  const RoundRecord& round = found->round;
  return {200,
          {{"id", round.id},
           {"at", round.at},
           {"room", round.room},
           {"rules", round.rules_version},
           {"winner", round.winner},
           {"seats", parsed(round.seats)},
           {"seat", found->person.seat},
           {"coins", found->person.coins},
           {"log", parsed(round.log)}}};
}

Reply RoundHistory::stats(int64_t account_id) {
  const auto account = _storage.load_account(account_id);
  if (!account) return error_reply(500, SERVER_TROUBLE);
  // Newest first, as kept.
  const std::vector<PlayerRound> rounds = _storage.player_rounds(account_id, KEEP_PER_PLAYER);
  json::object played{{"three", 0}, {"matgo", 0}, {"practice", 0}};
  json::object won = played;
  int64_t best = 0;
  int streak = 0;
  int longest = 0;
  for (auto it = rounds.rbegin(); it != rounds.rend(); ++it) {
    // A round watched is not one played: it neither counts nor breaks a streak.
    if (it->person.seat < 0) continue;
    const std::string_view mode = mode_of(it->round.room);
    played[mode] = played[mode].to_number<int64_t>() + 1;
    const bool win = it->round.winner == it->person.seat;
    if (win) won[mode] = won[mode].to_number<int64_t>() + 1;
    best = std::max(best, it->person.coins);
    streak = win ? streak + 1 : 0;
    longest = std::max(longest, streak);
  }
  // The balance after each charted round, oldest first: walked back from today's balance by
  // what each newer round moved, so the line ends where the coins are now.
  const std::size_t charted = std::min<std::size_t>(rounds.size(), CHARTED);
  std::vector<int64_t> after(charted);
  int64_t balance = account->coins;
  for (std::size_t i = 0; i < charted; ++i) {
    after[charted - 1 - i] = balance;
    balance -= rounds[i].person.coins;
  }
  json::array chart;
  for (int64_t b : after) chart.push_back(b);
  return {200,
          {{"played", std::move(played)},
           {"won", std::move(won)},
           {"best", best},
           {"streak", longest},
           {"balance", std::move(chart)}}};
}

}  // namespace drovik::server
