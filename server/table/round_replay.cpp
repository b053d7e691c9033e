/*
 * Turns a stored round back into the series of table updates a client can play through. The stored
 * log is parsed and checked, the round is dealt again from its recorded order, and each recorded
 * move goes through the rules engine, with a snapshot taken after the deal and after each move.
 * The snapshots share the seat list, room and round number, which come from the record and not
 * from the engine. A log that fails at some step gives a 409 reply and no updates.
 */
#include "server/table/round_replay.hpp"

#include <string>

#include "server/lobby/rooms.hpp"
#include "server/rules/round_log.hpp"

namespace drovik::server {

namespace {

namespace json = boost::json;

// Broken text becomes null instead of an exception, so callers need only check for the type they
// expect.
json::value parsed(const std::string& text) {
  boost::system::error_code ec;
  json::value v = json::parse(text, ec);
  return ec ? json::value(nullptr) : v;
}

// The table's seat list as its updates carry it; names and bot flags are what the history keeps.
json::array seat_list(const std::string& stored) {
  json::array seats;
  const json::value v = parsed(stored);
  if (!v.is_array()) return seats;
  for (const auto& entry : v.get_array()) {
    // An entry that is not an object still yields a seat with an empty name, so positions in the
    // list keep matching seat numbers.
    const auto* o = entry.if_object();
    const auto* name = o ? o->if_contains("name") : nullptr;
    const auto* bot = o ? o->if_contains("bot") : nullptr;
    json::object seat{{"name", name && name->is_string() ? *name : json::value("")},
                      {"avatar", 0},
                      {"coins", 0},
                      {"online", true},
                      {"auto", false}};
    if (bot && bot->is_bool() && bot->get_bool()) seat["bot"] = true;
    seats.push_back(std::move(seat));
  }
  return seats;
}

// The round's number at its table: the stored reference is "table#round".
int64_t round_number(const std::string& ref) {
  // For example "t7#12" gives 12; a reference without "#" or with a non-digit after it gives 1.
  const auto hash = ref.rfind('#');
  if (hash == std::string::npos) return 1;
  int64_t n = 0;
  for (char c : ref.substr(hash + 1)) {
    // The size check comes before the multiplication, so n stays near ten billion at most and
    // cannot overflow.
    if (c < '0' || c > '9' || n > 1'000'000'000) return 1;
    n = n * 10 + (c - '0');
  }
  return n;
}

json::array open_hands(const rules::Round& round) {
  json::array hands;
  for (const auto& hand : round.hands) {
    json::array cards;
    for (int id : hand) cards.push_back(id);
    hands.push_back(std::move(cards));
  }
  return hands;
}

}  // namespace

Reply round_replay(const PlayerRound& stored, std::shared_ptr<const rules::Deck> deck) {
  const RoundRecord& record = stored.round;
  const json::value log_value = parsed(record.log);
  auto log = rules::parse_round_log(log_value);
  if (!log) return error_reply(409, "This round cannot be shown again: " + log.error + ".");
  // Checked before dealing, because other rules could deal or score the same log differently
  // without any error.
  if (log->rules_version != rules::RULES_VERSION)
    return error_reply(409, "This round was played under other rules and cannot be shown again.");
  auto dealt = rules::deal_from_order(deck, log->config, log->order, log->mission);
  if (!dealt) return error_reply(409, "This round cannot be shown again: " + dealt.error + ".");
  rules::Round round = std::move(*dealt);

  // A watcher is stored with seat -1, which passes through; a seat number beyond this round's
  // seats also becomes the watcher's view.
  const int you = stored.person.seat < round.seats ? stored.person.seat : -1;
  // A room that is no longer listed is shown by its id with stake 0.
  const Room* room = find_room(record.room);
  const json::object room_info{{"id", record.room},
                               {"name", room ? room->name : record.room},
                               {"stake", room ? room->stake : 0}};
  const json::array seats = seat_list(record.seats);
  const int64_t number = round_number(record.ref);
  const auto* log_object = log_value.if_object();
  const json::value* result = log_object ? log_object->if_contains("result") : nullptr;
  // The deal counts as a step of its own, so 20 moves make 21 steps.
  const std::size_t steps = log->moves.size() + 1;

  json::array updates;
  // Takes its snapshot from `round` as it stands, so it must run once after the deal and once
  // after each applied move, before the next one changes the round.
  auto push = [&](json::array events) {
    const bool over = round.over;
    json::object view = rules::view(round, you);
    view["open"] = open_hands(round);
    // A watcher's table shows seat 0 at the bottom: its hand is shown there, face up too.
    if (you < 0) view["hand"] = view["open"].as_array().at(0);
    json::object st{{"you", you},
                    {"phase", over ? "result" : "playing"},
                    {"round", number},
                    {"mult", round.config.mult},
                    {"room", room_info},
                    {"seats", seats},
                    {"view", std::move(view)},
                    {"legal", json::array()},
                    {"deadline", 0},
                    {"countdown", 0},
                    {"queued", false},
                    {"replay", {{"step", updates.size() + 1}, {"steps", steps}}}};
    // The stored result holds the coins as they were settled, which the engine alone cannot know.
    if (over && result && result->is_object()) st["result"] = *result;
    updates.push_back(
        json::object{{"t", "update"}, {"st", std::move(st)}, {"ev", std::move(events)}});
  };
  push(round.deal_events);
  for (std::size_t i = 0; i < log->moves.size(); ++i) {
    const auto& [seat, action] = log->moves[i];
    auto applied = rules::apply(round, seat, action);
    if (!applied.ok())
      return error_reply(
          409, "This round cannot be shown again: move " + std::to_string(i + 1) + " is refused.");
    json::array events = applied.events_json();
    // The table adds the result event when the engine's last move did not.
    if (round.over) {
      bool has_result = false;
      for (const auto& e : events) {
        const auto* o = e.if_object();
        if (o && o->contains("e") && o->at("e") == "result") has_result = true;
      }
      if (!has_result) events.push_back(json::object{{"e", "result"}});
    }
    push(std::move(events));
  }
  return {200, {{"id", record.id}, {"updates", std::move(updates)}}};
}

}  // namespace drovik::server
