#include "server/lobby/round_history.hpp"

#include <boost/json.hpp>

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
    rounds.push_back(json::object{{"id", p.round.id},
                                  {"at", p.round.at},
                                  {"room", p.round.room},
                                  {"seats", seat_names(p.round.seats)},
                                  {"winner", p.round.winner},
                                  {"seat", p.person.seat},
                                  {"coins", p.person.coins}});
  }
  return {200, {{"rounds", std::move(rounds)}}};
}

Reply RoundHistory::one(int64_t account_id, std::string_view id_text) {
  // One answer for a round that does not exist, has not ended or is someone else's, so that
  // nobody learns which ids are taken.
  static constexpr std::string_view NOT_YOURS = "That round is not in your history.";
  const auto id = round_id(id_text);
  if (!id) return error_reply(404, NOT_YOURS);
  const auto person = _storage.round_person(*id, account_id);
  if (!person) return error_reply(404, NOT_YOURS);
  const auto round = _storage.load_round(*id);
  if (!round) return error_reply(404, NOT_YOURS);
  return {200,
          {{"id", round->id},
           {"at", round->at},
           {"room", round->room},
           {"rules", round->rules_version},
           {"winner", round->winner},
           {"seats", parsed(round->seats)},
           {"seat", person->seat},
           {"coins", person->coins},
           {"log", parsed(round->log)}}};
}

}  // namespace drovik::server
