/*
 * Runs one game table through its waiting, playing and result phases, driven by player messages,
 * connection changes and timer ticks that carry the caller's clock. Seats belong to humans or
 * bots, and whoever arrives during a round watches until the next deal. A human's or a bot's move
 * goes through the same step, which logs it and then schedules the next turn or ends the round.
 * The end of a round with coins waits for the settler's answer before the result is shown and
 * recorded. Timers are plain fields where a negative value means unset; the caller asks for the
 * next wake time and ticks then.
 */
#include "server/table/table.hpp"

#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <cctype>
#include <climits>

#include "server/bots/strong_bot.hpp"
#include "server/fair/deck_order.hpp"
#include "server/lobby/fields.hpp"
#include "server/lobby/log.hpp"
#include "server/rules/events.hpp"

namespace json = boost::json;

namespace drovik::server {

namespace {

constexpr std::array<const char*, 12> BOT_NAMES = {"Mina",  "Joon",  "Hana",  "Sora",
                                                   "Taeho", "Yuri",  "Bora",  "Kang",
                                                   "Dami",  "Eunji", "Minho", "Seri"};
// Half the minimum, so that subtracting it from the current time cannot overflow: a seat's first
// emote passes the gap check.
constexpr int64_t NEVER = INT64_MIN / 2;
// A search answers within milliseconds; if it has not after this long, the easy bot moves.
constexpr int64_t SEARCH_PATIENCE_MS = 3000;
// Dead floors are rare (well under 1 % of deals); this many in a row means a broken deck.
constexpr int MAX_DEAD_DEALS = 64;

const char* phase_name(TablePhase p) {
  switch (p) {
    case TablePhase::waiting:
      return "waiting";
    case TablePhase::playing:
      return "playing";
    case TablePhase::result:
      return "result";
  }
  return "";
}

// Tells end_round whether the engine already announced the result, so that the event is sent once
// and not twice.
bool has_result_event(const json::array& events) {
  for (const auto& e : events) {
    if (e.is_object()) {
      auto it = e.get_object().find("e");
      if (it != e.get_object().end() && it->value() == "result") return true;
    }
  }
  return false;
}

}  // namespace

// An empty seat is a null pointer, not a Seat without a player. Humans carry a bot too, because it
// moves for them when they are offline, have left, run out of time or switch on automatic play.
struct Table::Seat {
  bool human = false;
  Player player;
  bool online = false;
  bool auto_play = false;
  bool ready = false;
  bool sends_seeds = false;  // the client answers each commitment with a client seed
  bool left = false;         // left during a round: the bot plays it out, the seat frees at its end
  TableClient* client = nullptr;
  int64_t last_emote = NEVER;
  rules::Bot bot;
  uint64_t search_seed;  // the strong bot's seed for this seat's next search
  int64_t searches = 0;

  // The constant makes the search seed differ from the easy bot's, so the two do not start from
  // the same random state.
  explicit Seat(uint64_t seed) : bot(seed), search_seed(seed ^ 0x2545f4914f6cdd1dULL) {}
};

// The client is null between add_player and attach, and again after a dropped connection;
// begin_next_round removes watchers it finds in that state.
struct Table::Watcher {
  Player player;
  TableClient* client = nullptr;
  bool sends_seeds = false;
};

// fresh_deal reads _deal_seeds and may draw from _deal_rng, so the class must declare both before
// _next_deal: members are initialised in declaration order. Fixed deals have their own generator,
// so that bot names, pauses and seat seeds drawn from _rng do not shift which cards come.
Table::Table(std::string id, const Room& room, std::shared_ptr<const rules::Deck> deck,
             const TableTiming& timing, Settler settler, uint64_t seed, DealSeeds deal_seeds,
             int64_t now)
    : _id(std::move(id)),
      _room(room),
      _deck(std::move(deck)),
      _timing(timing),
      _settler(std::move(settler)),
      _rng(seed),
      _deal_seeds(deal_seeds),
      _deal_rng(seed ^ 0x5deece66dULL),
      _next_deal(fresh_deal()) {
  _seats.resize(static_cast<size_t>(_room.mode));
  // Every table waits the same for its humans to connect: a practice table deals as soon as its
  // player is here, and one that nobody comes to closes instead of staying for good.
  _phase_end = now + _timing.scaled(_timing.wait_ms);
}

// Replaces the deadline the constructor set. If the host has not started by then, tick closes the
// table instead of dealing.
void Table::invite_only(std::string code, int64_t host_account_id, int64_t now) {
  _invite = Invitation{std::move(code), host_account_id, false};
  // Friends sit together even in a room of bot tables; one that plays for no coins stays so.
  _room.bots_only = false;
  _phase_end = now + _timing.private_wait_ms;
}

// Gives -1 both for a table without an invitation and for a host who is not seated.
int Table::host_seat() const {
  if (!_invite) return -1;
  for (size_t i = 0; i < _seats.size(); ++i) {
    const auto& seat = _seats[i];
    if (seat && seat->human && !seat->left && seat->player.account_id == _invite->host)
      return static_cast<int>(i);
  }
  return -1;
}

Table::~Table() {
  for (auto& seat : _seats) {
    if (seat && seat->client) seat->client->close();
  }
  for (auto& w : _watchers) {
    if (w.client) w.client->close();
  }
}

// Seats held by bots or by players who left count as free, since a human can have them by the next
// deal. Watchers are already queued for those seats: with three seats, one human, two bots and one
// watcher, 2 - 1 leaves room for one more.
int Table::room_for_players() const {
  if (_room.bots_only || _finished) return 0;
  int free = 0;
  for (const auto& seat : _seats) {
    if (!seat || !seat->human || seat->left) ++free;
  }
  return std::max(0, free - static_cast<int>(_watchers.size()));
}

// Someone who left during the round is not a member, which lets add_player go on and give the seat
// back.
bool Table::is_member(int64_t account_id) const {
  for (const auto& seat : _seats) {
    if (seat && seat->human && !seat->left && seat->player.account_id == account_id) return true;
  }
  for (const auto& w : _watchers) {
    if (w.player.account_id == account_id) return true;
  }
  return false;
}

// Reserves a place without a connection; attach brings the client later. True also means that the
// account was here already, so a repeated call does no harm to the seat. False means that the
// table is full or takes nobody.
bool Table::add_player(const Player& player, int64_t now) {
  if (is_member(player.account_id)) return true;
  for (auto& seat : _seats) {
    // Back before the round that they left is over: the seat is theirs again.
    if (seat && seat->human && seat->left && seat->player.account_id == player.account_id) {
      seat->left = false;
      broadcast({}, now);
      return true;
    }
  }
  // A table of bots has one human, who takes the first seat, so an occupied first seat means it is
  // taken. The check comes after the one for returning players, whose old seat may already be set
  // against a watcher.
  if (_room.bots_only ? !_seats.empty() && _seats[0] : !has_room_for_player()) return false;
  if (_phase == TablePhase::playing) {
    _watchers.push_back({player, nullptr});
    return true;
  }
  // Between rounds a human takes an empty seat, else one a bot holds.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& seat : _seats) {
      bool take = pass == 0 ? !seat : (seat && !seat->human);
      if (!take) continue;
      // Replacing the pointer drops the bot that sat here, together with its name and coins.
      seat = std::make_unique<Seat>(_rng.next());
      seat->human = true;
      seat->player = player;
      // Filled at once, so the next attach finds every seat taken and can deal without waiting for
      // the countdown.
      if (_room.bots_only) fill_with_bots();
      broadcast({}, now);
      return true;
    }
  }
  // Only a seat given up during the last round is left; it frees at the next deal.
  _watchers.push_back({player, nullptr});
  return true;
}

// What leaving does depends on the phase. A watcher is just removed. During a round the seat stays
// and keeps its account, so the bot plays it out and the coins are still settled with the person
// who left. In the other phases the seat is emptied immediately.
void Table::remove_player(int64_t account_id, int64_t now) {
  for (auto it = _watchers.begin(); it != _watchers.end(); ++it) {
    if (it->player.account_id == account_id) {
      if (it->client) it->client->close();
      _watchers.erase(it);
      check_finished();
      return;
    }
  }
  for (size_t i = 0; i < _seats.size(); ++i) {
    auto& seat = _seats[i];
    if (!seat || !seat->human || seat->player.account_id != account_id) continue;
    if (seat->client) seat->client->close();
    seat->client = nullptr;
    seat->online = false;
    if (_phase == TablePhase::playing) {
      seat->left = true;
      // The turn was waiting for a human, with a long deadline or none at all; scheduling anew
      // gives it to the bot after a short pause.
      if (_round && _round->turn == static_cast<int>(i)) schedule_turn(now);
    } else {
      seat.reset();
    }
    // A host who leaves before the start hands it to the friend who sat down first.
    if (awaiting_host() && _invite->host == account_id) {
      for (const auto& other : _seats) {
        if (other && other->human) {
          _invite->host = other->player.account_id;
          break;
        }
      }
    }
    broadcast({}, now);
    check_finished();
    return;
  }
}

// Called after a removal. A round that nobody is left to see still runs to its end, so that its
// coins get settled; begin_next_round then finds no humans and finishes the table.
void Table::check_finished() {
  if (_phase == TablePhase::playing) return;  // a round in progress is played out first
  if (humans_present() == 0) _finished = true;
}

// Watchers count, so a table whose players have all left stays open for those queued for the next
// round.
int Table::humans_present() const {
  int n = static_cast<int>(_watchers.size());
  for (const auto& seat : _seats) {
    if (seat && seat->human && !seat->left) ++n;
  }
  return n;
}

// Connects an account that add_player has already placed; for anyone else nothing happens. It may
// start the deal when this was the last player missing.
void Table::attach(int64_t account_id, TableClient* client, int64_t now, bool sends_seeds) {
  auto connect = [&](TableClient*& slot) {
    // The same client attaching twice is left alone; only a different connection pushes the old
    // one out.
    if (slot && slot != client) {
      slot->send(json::serialize(
          json::object{{"t", "kicked"}, {"msg", "You joined this table from another device."}}));
      slot->close();
    }
    slot = client;
  };
  for (size_t i = 0; i < _seats.size(); ++i) {
    auto& seat = _seats[i];
    if (!seat || !seat->human || seat->left || seat->player.account_id != account_id) continue;
    connect(seat->client);
    seat->online = true;
    seat->sends_seeds = sends_seeds;
    // The bot may be about to move for this player. Scheduling again cancels that and gives a full
    // turn time from now.
    if (_phase == TablePhase::playing && _round && _round->turn == static_cast<int>(i)) {
      schedule_turn(now);
    }
    // Must come before the deal below: this update carries the commitment, and the client can
    // answer with a seed only after seeing it.
    broadcast({}, now);
    bool everyone_here = true;
    for (const auto& s : _seats) {
      // An empty seat also counts as someone missing, so an open table goes on waiting for more
      // players until its countdown ends.
      if (!s || (s->human && !s->online)) everyone_here = false;
    }
    if (awaiting_host()) {
      // Friends keep arriving until the host starts.
    } else if (_phase == TablePhase::waiting && everyone_here) {
      deal(now);
    } else if (_phase == TablePhase::waiting && _timing.wait_for_players && !_room.bots_only &&
               _phase_end < 0) {
      deal_after_waiting(now);  // the countdown ended while this player was still connecting
    }
    return;
  }
  for (auto& w : _watchers) {
    if (w.player.account_id != account_id) continue;
    connect(w.client);
    w.sends_seeds = sends_seeds;
    // Only the watcher gets this update, because a watcher's connection changes nothing that the
    // others see.
    send_update(client, account_id, -1, true, {}, now);
    return;
  }
}

// A dropped connection keeps the seat, unlike leaving. During a round the bot moves until the
// player attaches again; between rounds an offline seat is given up before the next deal. A
// connection that attach has already replaced matches no seat, so its late close does not disturb
// the newer one.
void Table::detach(TableClient* client, int64_t now) {
  int index = -1;
  if (Seat* seat = seat_of_client(client, index)) {
    seat->client = nullptr;
    seat->online = false;
    if (_phase == TablePhase::playing && _round && _round->turn == index) schedule_turn(now);
    broadcast({}, now);
    return;
  }
  for (auto& w : _watchers) {
    if (w.client == client) w.client = nullptr;
  }
}

// The client must not be null: seats without a connection hold null and would match. `index` is
// written only when a seat is found.
Table::Seat* Table::seat_of_client(TableClient* client, int& index) {
  for (size_t i = 0; i < _seats.size(); ++i) {
    if (_seats[i] && _seats[i]->client == client) {
      index = static_cast<int>(i);
      return _seats[i].get();
    }
  }
  return nullptr;
}

// Messages from connections that neither sit nor watch here are ignored. Leaving and seeds are
// handled before the split between seats and watchers, because both may send them; the rest needs
// a seat.
void Table::on_message(TableClient* client, const json::object& message, int64_t now) {
  std::string t;
  text_field(message, "t", t);
  int index = -1;
  Seat* seat = seat_of_client(client, index);
  Watcher* watcher = nullptr;
  for (auto& w : _watchers) {
    if (w.client == client) watcher = &w;
  }
  if (!seat && !watcher) return;
  const int64_t account_id = seat ? seat->player.account_id : watcher->player.account_id;
  if (t == "leave") {
    remove_player(account_id, now);
    return;
  }
  if (t == "seed") {
    std::string commitment, seed_hex;
    text_field(message, "commit", commitment);
    text_field(message, "seed", seed_hex);
    if (_next_deal) _next_deal->offer(account_id, commitment, seed_hex);
    // A deal held back for seeds goes ahead with the last one that comes, without using up the
    // rest of the wait.
    if (_seed_wait_end >= 0 && !seeds_missing()) deal(now);
    return;
  }
  if (!seat) {
    if (t == "act") send_error(client, "You are watching this round. You play from the next one.");
    return;
  }
  if (t == "act") {
    // Checked here because act hands the move to the engine and relies on a round being in
    // progress.
    if (_phase != TablePhase::playing || !_round || _round->turn != index) {
      send_error(client, "It is not your turn.");
      return;
    }
    auto it = message.find("a");
    if (it == message.end()) {
      send_error(client, "That move is missing.");
      return;
    }
    auto action = rules::parse_action(it->value());
    if (!action) {
      send_error(client, action.error);
      return;
    }
    std::string refused = act(index, *action, now);
    if (!refused.empty()) send_error(client, refused);
    return;
  }
  if (t == "auto") {
    // Without a boolean "on" the message flips the setting. A request for the setting already in
    // force ends here, so it neither restarts the turn timer nor sends an update.
    auto it = message.find("on");
    bool on =
        it != message.end() && it->value().is_bool() ? it->value().get_bool() : !seat->auto_play;
    if (on == seat->auto_play) return;
    seat->auto_play = on;
    // Switching on at one's own turn hands it to the bot after a pause; switching off starts a
    // fresh turn deadline.
    if (_phase == TablePhase::playing && _round && _round->turn == index) schedule_turn(now);
    show_auto_change(now);
    return;
  }
  if (t == "emote") {
    int64_t id = 0;
    if (int_field(message, "id", id) == Field::invalid) return;
    // An emote that comes too soon is dropped without an error, and does not extend the gap.
    if (now - seat->last_emote < _timing.emote_gap_ms) return;
    seat->last_emote = now;
    // The sender's seat gets the emote too. Ids are forced into 0 to 5, so 9 goes out as 5.
    std::string text = json::serialize(
        json::object{{"t", "emote"}, {"seat", index}, {"id", std::clamp<int64_t>(id, 0, 5)}});
    for (auto& s : _seats) {
      if (s && s->client) s->client->send(text);
    }
    for (auto& w : _watchers) {
      if (w.client) w.client->send(text);
    }
    return;
  }
  if (t == "ready") {
    seat->ready = true;
    // While the coins are being stored, the settlement still has to write into this round's
    // result, so the next round must not begin.
    if (_phase != TablePhase::result || _settling) return;
    for (const auto& s : _seats) {
      // Offline players are not waited for; they lose their seats when the next round begins.
      if (s && s->human && s->online && !s->ready) return;
    }
    begin_next_round(now);
    return;
  }
  if (t == "start") {
    start(*seat, client, now);
    return;
  }
  send_error(client, "The table does not know that message.");
}

// Ends the wait for friends. The checks run from the table to the person, so a late request by the
// host hears that the table has started.
void Table::start(Seat& seat, TableClient* client, int64_t now) {
  if (!_invite) return send_error(client, "This table starts by itself.");
  if (_invite->started) return send_error(client, "This table has already started.");
  if (seat.player.account_id != _invite->host)
    return send_error(client, "Only the host can start the table.");
  // Set before dealing, because the deal may be put off for a missing connection or seeds; attach
  // must then see a started table to carry it on.
  _invite->started = true;
  _phase_end = -1;
  deal_after_waiting(now);  // the empty seats go to bots
}

// The wait is written out in the message, while the real one is private_wait_ms, so a change to
// that timing needs a change here as well.
void Table::close_unstarted() {
  const std::string text = json::serialize(
      json::object{{"t", "error"},
                   {"msg", "Nobody started this table within 15 minutes, so it has closed."},
                   {"fatal", true}});
  // Takes the pointer by reference and clears it, so the destructor does not close the same client
  // again.
  auto tell = [&](TableClient*& client) {
    if (!client) return;
    client->send(text);
    client->close();
    client = nullptr;
  };
  for (auto& seat : _seats) {
    if (seat) tell(seat->client);
  }
  for (auto& w : _watchers) tell(w.client);
  _finished = true;
}

// Compares without regard to ASCII case, so "mina" blocks "Mina". The sizes are compared first
// because std::equal reads as many characters from `name` as `other` has. The casts matter:
// std::toupper is undefined for negative char values, which bytes of UTF-8 text can be.
bool Table::name_in_use(const std::string& name, const Seat* except) const {
  auto same = [&](const std::string& other) {
    return other.size() == name.size() &&
           std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
             return std::toupper(static_cast<unsigned char>(a)) ==
                    std::toupper(static_cast<unsigned char>(b));
           });
  };
  for (const auto& seat : _seats)
    if (seat && seat.get() != except && same(seat->player.name)) return true;
  // Watchers count because they may be sitting beside the bot in the next round.
  for (const auto& w : _watchers)
    if (same(w.player.name)) return true;
  return false;
}

std::string Table::free_bot_name(const Seat* seat) {
  std::vector<const char*> free;
  for (const char* name : BOT_NAMES)
    if (!name_in_use(name, seat)) free.push_back(name);
  // More seats and watchers than names cannot happen with a dozen names, but stay safe.
  if (free.empty()) return BOT_NAMES[static_cast<size_t>(_rng.below(BOT_NAMES.size()))];
  return free[static_cast<size_t>(_rng.below(static_cast<int>(free.size())))];
}

// Afterwards no seat is null, and deal depends on that when it reads balances, seeds and ready
// flags without checking.
void Table::fill_with_bots() {
  for (auto& seat : _seats) {
    if (seat) continue;
    seat = std::make_unique<Seat>(_rng.next());
    seat->player.name = free_bot_name(seat.get());
    seat->player.avatar = _rng.below(12);
    // Gives a bot 2 to 10 times the room's minimum, with 10,000 as the least base: a minimum of
    // 50,000 gives 100,000 to 500,000, and a minimum of 0 gives 20,000 to 100,000.
    int64_t floor = std::max<int64_t>(_room.min, 10000);
    seat->player.coins = floor * (2 + _rng.below(9));
    seat->online = true;
  }
  // A human who sat down since may share a bot's name; the bot takes another, so that every
  // banner and result line names one seat.
  for (auto& seat : _seats) {
    if (!seat->human && name_in_use(seat->player.name, seat.get()))
      seat->player.name = free_bot_name(seat.get());
  }
}

// Makes the secret half of a coming deal. Nothing is returned when the random source fails, and
// deal then tries again.
std::optional<fair::CommittedDeal> Table::fresh_deal() {
  if (_deal_seeds == DealSeeds::fixed) {
    // The number is split into bytes from the highest down, so a fixed seed gives the same deals
    // whatever the machine's byte order.
    std::array<std::uint8_t, 8> word{};
    uint64_t x = _deal_rng.next();
    for (auto& b : word) {
      b = static_cast<std::uint8_t>(x >> 56);
      x <<= 8;
    }
    return fair::CommittedDeal(crypto::sha256(word));
  }
  fair::Digest seed{};
  if (crypto::random_bytes(seed)) return fair::CommittedDeal(seed);
  return std::nullopt;
}

// Counts only humans who are connected and whose client takes part, so a client that sends no
// seeds, or a player who has dropped, does not hold up the deal.
bool Table::seeds_missing() const {
  if (!_next_deal) return false;
  for (const auto& seat : _seats) {
    if (seat && seat->human && seat->online && seat->sends_seeds &&
        !_next_deal->seed_of(seat->player.account_id))
      return true;
  }
  return false;
}

// The first call starts the wait and later calls do not extend it. With a wait of 2,000 ms begun
// at 10,000, calls return true until 11,999 and false from 12,000, when the deal goes ahead
// without the missing seeds.
bool Table::waiting_for_seeds(int64_t now) {
  if (!seeds_missing()) return false;
  if (_seed_wait_end < 0) {
    _seed_wait_end = now + _timing.seed_wait_ms;
    // Otherwise the countdown that led here would still be due and tick would act on it again once
    // the seed wait is over.
    _phase_end = -1;
  }
  return now < _seed_wait_end;
}

// May return without dealing when it has to wait for seeds; the last seed or tick then calls it
// again. It must therefore be able to start over, which is why the count of dead deals and the
// mission are kept in members and not in local variables.
void Table::deal(int64_t now) {
  if (waiting_for_seeds(now)) return;
  _seed_wait_end = -1;
  fill_with_bots();
  rules::RoundConfig config;
  config.seats = _room.mode;
  config.stake = _room.stake;
  config.mult = _mult;
  config.dealer = _dealer;
  // Balances are passed only where coins are at stake; other rooms leave the list empty.
  if (_room.stake > 0) {
    for (const auto& seat : _seats) config.balances.push_back(seat->player.coins);
  }
  // Falls back to the waiting phase and tries again a second later through the ordinary countdown.
  auto cannot_deal = [&](const std::string& why) {
    log_line("table " + _id + ": cannot deal: " + why);
    _phase = TablePhase::waiting;
    _phase_end = now + 1000;
  };
  for (;;) {
    // Only empty here when the random source failed on the previous attempt.
    if (!_next_deal) _next_deal = fresh_deal();
    if (!_next_deal) return cannot_deal("the random source failed");
    const fair::CommittedDeal used = std::move(*_next_deal);
    _next_deal = fresh_deal();  // its commitment goes out with the updates from now on
    // _round_no goes up only after a playable deal, so repeated deals of one round all use the
    // same number.
    const auto round = static_cast<uint64_t>(_round_no + 1);
    // One entry per seat in seat order, empty for bots and for humans who sent none. The digest
    // mixes them with the server seed and the round number, so no one side chooses the cards
    // alone.
    std::vector<std::optional<fair::ClientSeed>> seeds;
    for (const auto& seat : _seats) {
      seeds.push_back(_deal_seeds == DealSeeds::fixed || !seat->human
                          ? std::nullopt
                          : used.seed_of(seat->player.account_id));
    }
    const fair::Digest digest = fair::deal_digest(used.server_seed(), round, seeds);
    const std::vector<int> order = fair::deck_order(digest, static_cast<int>(_deck->cards.size()));
    // Drawn from the first deal's digest and then kept, so a redeal changes the cards but not the
    // mission.
    if (!_redeal_mission) {
      rules::Rng rng(fair::digest_word(digest));
      _redeal_mission = rules::random_mission(*_deck, rng);
    }
    json::object reveal = fair::reveal_json(used, round, config.dealer, seeds, order);
    if (const int month = rules::dead_floor_month(_deck, config, order); month > 0) {
      // A dead deal is shown and checked like any deal, and the round is dealt again from the
      // next committed deal, with the same round number and mission.
      // The update with the dead deal also carries the next deal's commitment, which must
      // reach the clients before that deal is dealt and before their seeds can come.
      json::object redeal = rules::events::redeal(month);
      redeal["deal"] = std::move(reveal);
      broadcast(json::array{std::move(redeal)}, now);
      if (++_dead_deals > MAX_DEAD_DEALS) {
        _dead_deals = 0;
        _redeal_mission.reset();
        return cannot_deal("no deal without four cards of one month on the floor");
      }
      // The dead deal used up the seeds' commitment, and the broadcast has just shown a new one.
      // Returning keeps _redeal_mission and _dead_deals for the call that carries on.
      if (waiting_for_seeds(now)) return;
      _seed_wait_end = -1;
      continue;
    }
    auto dealt = rules::deal_from_order(_deck, config, order, *_redeal_mission);
    if (!dealt) return cannot_deal(dealt.error);
    // From here the deal stands. The reveal is kept aside until the round ends, since it tells the
    // order of the cards.
    _round = std::move(*dealt);
    _reveal = std::move(reveal);
    _log = rules::start_log(*_round);
    break;
  }
  _redeal_mission.reset();
  _dead_deals = 0;
  ++_round_no;
  _phase = TablePhase::playing;
  _phase_end = -1;
  _result = {};
  _specials.assign(_seats.size(), 0);
  for (auto& seat : _seats) seat->ready = false;
  json::array events = _round->deal_events;
  // The deal alone can decide a round. end_round then sends these events with the result, so no
  // turn is scheduled.
  if (_round->over) return end_round(std::move(events), now);
  // Must come before the broadcast, which reads the new turn deadline into the update.
  schedule_turn(now);
  broadcast(events, now);
}

// True when a bot has to move for the seat, whether or not a human owns it.
bool Table::turn_is_automatic(int index) const {
  const auto& seat = _seats[static_cast<size_t>(index)];
  return !seat || !seat->human || seat->auto_play || !seat->online || seat->left;
}

// Restarts the clock for whoever is at turn, so it is called after each move and whenever the
// player at turn changes between human and automatic play. At most one of the two timers is set
// afterwards.
void Table::schedule_turn(int64_t now) {
  _turn_deadline = -1;
  _bot_due = -1;
  _search_ticket = 0;  // a search under way is for a turn scheduled anew
  if (!_round || _round->over) return;
  if (turn_is_automatic(_round->turn)) {
    // With a minimum of 600 and a maximum of 1,400 the pause is 600 to 1,399 ms before scaling.
    // Equal limits give a fixed pause, and the check avoids asking for a random number below 0.
    int64_t spread = std::max<int64_t>(0, _timing.bot_max_ms - _timing.bot_min_ms);
    int64_t pause = _timing.bot_min_ms + (spread > 0 ? _rng.below(static_cast<int>(spread)) : 0);
    _bot_due = now + _timing.scaled(pause);
  } else if (!_timing.wait_for_players) {
    _turn_deadline = now + _timing.scaled(_timing.turn_ms);
  }
}

// Lets searches run outside the table's own calls. The clock is needed because an answer arrives
// without the time that tick would bring; if either is missing, bot_move searches on the spot.
void Table::use_bot_runner(BotRunner* runner, std::function<int64_t()> now) {
  _runner = runner;
  _now = std::move(now);
}

// Moves for the seat at turn, which may also be a human's whose time ran out. The easy bot answers
// at once; the strong one either searches here or hands the search to the runner and returns,
// leaving the turn open until the answer or the patience limit.
void Table::bot_move(int index, int64_t now) {
  rules::fill_seat_view(*_round, index, _bot_view);
  const rules::SeatView& view = _bot_view;
  if (view.legal.empty()) {
    log_line("table " + _id + ": no legal move for the seat at turn");
    _bot_due = now + 1000;
    return;
  }
  Seat& seat = *_seats[static_cast<size_t>(index)];
  // A search still out when its patience ran out is given up: the easy bot moves instead.
  const bool waited = _search_ticket != 0;
  _search_ticket = 0;
  if (!_room.strong_bots || waited) {
    play_bot_move(index, seat.bot.choose(view), now);
    return;
  }
  // Each search of a seat gets its own seed: the first adds nothing, the third adds twice the
  // constant. Unsigned arithmetic wraps, so the product may overflow.
  const uint64_t seed =
      seat.search_seed + 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(seat.searches++);
  if (!_runner || !_now) {
    play_bot_move(index, rules::StrongBot(seed).choose(view), now);
    return;
  }
  // Counted up before use, so a ticket is not 0, the value that means no search is out.
  const uint64_t ticket = ++_searches;
  // Captures the view by value, because _bot_view is refilled for the next bot move while this
  // search may still be running.
  auto search = [view, seed] { return rules::StrongBot(seed).choose(view); };
  // The weak pointer tells whether the table still exists, so it must be checked before `this` is
  // used.
  auto done = [this, alive = std::weak_ptr<int>(_alive), ticket, index](const rules::Action& a) {
    if (!alive.expired()) searched(ticket, index, a);
  };
  if (!_runner->run(std::move(search), std::move(done))) {
    // The pool is full: no table waits for it.
    play_bot_move(index, seat.bot.choose(rules::seat_view(*_round, index)), now);
    return;
  }
  // Set only once the runner has accepted the search. An answer delivered from inside run would
  // find no matching ticket and be ignored.
  _search_ticket = ticket;
  // The bot timer now serves as the patience limit: when it passes, tick calls bot_move again,
  // which sees the ticket and uses the easy bot.
  _bot_due = now + SEARCH_PATIENCE_MS;
}

// Takes a search's answer. Each new schedule clears the ticket, so a move worked out for a player
// who has since come back is not played.
void Table::searched(uint64_t ticket, int index, const rules::Action& move) {
  if (ticket != _search_ticket) return;  // given up, or the round moved on
  _search_ticket = 0;
  if (_phase != TablePhase::playing || !_round || _round->over || _round->turn != index) return;
  play_bot_move(index, move, _now());
}

void Table::play_bot_move(int index, const rules::Action& move, int64_t now) {
  std::string refused = act(index, move, now);
  if (!refused.empty()) {
    log_line("table " + _id + ": the bot's move was refused: " + refused);
    _bot_due = now + 1000;
  }
}

// Applies a move for a human or a bot. It returns the engine's reason when the move is refused,
// before the table's log or timers change, and an empty string on success. The caller makes sure
// that a round exists.
std::string Table::act(int index, const rules::Action& action, int64_t now) {
  auto applied = rules::apply(*_round, index, action);
  if (!applied.ok()) return applied.error;
  _search_ticket = 0;  // whatever a search was for, the round has moved on
  // Only accepted moves are logged, so the engine can play the stored log again from the deal.
  _log.moves.emplace_back(index, action);
  // The engine reports specials as events, and the count per seat goes into the players'
  // statistics at the end.
  for (const rules::Event& e : applied.events) {
    if (e.kind == rules::EventKind::Special && e.seat >= 0 &&
        e.seat < static_cast<int>(_specials.size()))
      ++_specials[static_cast<size_t>(e.seat)];
  }
  json::array events = applied.events_json();
  if (_round->over) {
    end_round(std::move(events), now);
    return "";
  }
  schedule_turn(now);
  broadcast(events, now);
  return "";
}

// Closes the round and works out the next one's multiplier and dealer. With coins at stake the
// result goes out only after the settler answers; otherwise it is shown at once. The round must
// already hold its result.
void Table::end_round(json::array events, int64_t now) {
  const rules::RoundResult& r = *_round->result;
  _result = rules::result_json(r);
  _result["deal"] = _reveal;
  if (!has_result_event(events)) events.push_back(json::object{{"e", "result"}});
  _phase = TablePhase::result;
  // No timer runs while the coins are being stored, so tick cannot begin the next round before
  // show_result sets one.
  _phase_end = -1;
  _turn_deadline = -1;
  _bot_due = -1;
  // Never below 1, so a next_mult of 0 cannot wipe out the next round's stakes. Without a winner
  // the dealer stays the same.
  _mult = std::max(1, r.next_mult);
  if (r.winner >= 0) _dealer = r.winner;

  std::vector<SeatSettlement> humans;
  std::vector<int> human_seats;
  // In a room without a stake the loop does not run, so `humans` stays empty and the settler is
  // not asked.
  for (size_t i = 0; _room.stake > 0 && i < _seats.size(); ++i) {
    const auto& seat = _seats[i];
    int64_t delta = i < r.coins.size() ? r.coins[i] : 0;
    if (!seat->human) continue;
    RoundStats s;
    s.won = !r.nagari && r.winner == static_cast<int>(i);
    s.points = s.won ? r.score : 0;
    s.gos = _round->go[i];
    for (int card : _round->captured[i]) {
      auto kind = _deck->card(card).kind;
      if (kind == rules::Kind::Gwang) ++s.brights;
      if (kind == rules::Kind::Tti) ++s.ribbons;
    }
    s.specials = _specials[i];
    s.coins = delta;
    humans.push_back({seat->player.account_id, s, _id + "#" + std::to_string(_round_no)});
    human_seats.push_back(static_cast<int>(i));
  }
  if (humans.empty()) return show_result(events, now);
  // Set before the call, so that an answer given from inside the settler is not undone by setting
  // the flag afterwards.
  _settling = true;
  // A copy, because the original is moved into the settler while the answer still has to be
  // matched to its accounts.
  auto asked = humans;
  _settler(std::move(humans),
           [this, alive = std::weak_ptr<int>(_alive), asked, human_seats, events](
               std::optional<std::vector<SettledSeat>> settled, int64_t at) {
             if (alive.expired())
               return;  // the table went meanwhile; the coins are stored all the same
             _settling = false;
             apply_settlement(settled, asked, human_seats);
             show_result(events, at);
           });
}

// Replaces the engine's coin changes with what the storage really moved. The answers are read by
// position, so they must come in the order in which the seats were asked.
void Table::apply_settlement(const std::optional<std::vector<SettledSeat>>& settled,
                             const std::vector<SeatSettlement>& asked,
                             const std::vector<int>& human_seats) {
  // A seat whose player left while the coins were stored may be empty now.
  auto still_seated = [&](size_t k) -> Seat* {
    // The account is compared too, since someone else may have taken the seat in the meantime.
    const auto& seat = _seats[static_cast<size_t>(human_seats[k])];
    return seat && seat->human && seat->player.account_id == asked[k].account_id ? seat.get()
                                                                                 : nullptr;
  };
  json::array& coins = _result["coins"].as_array();
  if (!settled) {
    log_line("table " + _id + ": the round's coins could not be stored");
    // Nothing was stored, so the result shows 0 for everyone and the bots' coins stay as they were
    // too.
    for (auto& c : coins) c = 0;
    for (size_t k = 0; k < human_seats.size(); ++k) {
      if (Seat* seat = still_seated(k)) {
        send_error(seat->client, "This round's coins could not be saved, so none moved.");
      }
    }
    return;
  }
  json::object level_ups;
  int64_t unpaid = 0;  // what losers could not pay after all, which a winning bot does not get
  for (size_t k = 0; k < human_seats.size(); ++k) {
    const auto i = static_cast<size_t>(human_seats[k]);
    const SettledSeat& done = (*settled)[k];
    if (Seat* seat = still_seated(k)) seat->player.coins = done.coins;
    // A loser due to pay 500 who had only 300 moves -300, so -300 - (-500) adds 200. A winning bot
    // listed with 500 then receives 300.
    unpaid += done.moved - coins[i].to_number<int64_t>();
    coins[i] = done.moved;
    if (done.level_up.level > 0) {
      level_ups[std::to_string(i)] = {{"level", done.level_up.level},
                                      {"reward", done.level_up.reward}};
    }
  }
  if (!level_ups.empty()) _result["levelUps"] = std::move(level_ups);
  const int winner = _round->result->winner;
  for (size_t i = 0; i < _seats.size(); ++i) {
    auto& seat = _seats[i];
    // Bots have no stored account, so their coins change only here, and they stop at 0.
    if (!seat || seat->human) continue;
    if (static_cast<int>(i) == winner) coins[i] = coins[i].to_number<int64_t>() - unpaid;
    seat->player.coins = std::max<int64_t>(0, seat->player.coins + coins[i].to_number<int64_t>());
  }
}

// The time for looking at the result starts here and not at the last move, so slow storage does
// not shorten it. It is set before the broadcast, which sends it as the countdown. Without a
// timer, the next round comes when the players are ready.
void Table::show_result(const json::array& events, int64_t now) {
  _phase_end = _timing.wait_for_players ? -1 : now + _timing.scaled(_timing.result_ms);
  record_round();
  broadcast(events, now);
}

// Runs after the settlement, so the history keeps the coins that really moved. Watchers are listed
// with seat -1 and no coins, so that the round is in their history too.
void Table::record_round() {
  if (!_history || !_round || !_round->result) return;
  json::array seats;
  std::vector<RoundPerson> people;
  const json::value* coins = _result.if_contains("coins");
  for (size_t i = 0; i < _seats.size(); ++i) {
    const auto& seat = _seats[i];
    seats.push_back(json::object{{"name", seat->player.name}, {"bot", !seat->human}});
    if (!seat->human) continue;
    const bool listed = coins && coins->is_array() && i < coins->get_array().size();
    const int64_t moved = listed ? coins->get_array()[i].to_number<int64_t>() : 0;
    people.push_back({seat->player.account_id, static_cast<int>(i), moved});
  }
  for (const auto& w : _watchers) people.push_back({w.player.account_id, -1, 0});
  if (people.empty()) return;
  json::object log = rules::round_log_json(_log);
  // The deal's reveal and the settled result are stored beside the moves, since playing the log
  // again would give neither.
  log["deal"] = _reveal;
  log["result"] = _result;
  RoundRecord record;
  record.room = _room.id;
  record.ref = _id + "#" + std::to_string(_round_no);
  record.rules_version = _log.rules_version;
  record.winner = _round->result->nagari ? -1 : _round->result->winner;
  record.seats = json::serialize(seats);
  record.log = json::serialize(log);
  _history(record, people);
}

// Called when a countdown ends, or when the host starts. The two modes differ: a table that waits
// for its players puts the deal off until all have connected, while others free the seats of those
// missing and deal.
void Table::deal_after_waiting(int64_t now) {
  if (_timing.wait_for_players) {
    for (const auto& seat : _seats) {
      if (seat && seat->human && !seat->online) {
        _phase_end = -1;  // the deal comes when they connect (attach)
        return;
      }
    }
  }
  // A human who matched but is not connected when the countdown ends (never came, or dropped
  // while waiting) gives up the seat: a bot must not play a whole round on their coins.
  bool humans = false;
  for (auto& seat : _seats) {
    if (seat && seat->human && !seat->online) seat.reset();
    if (seat && seat->human) humans = true;
  }
  if (!humans) {
    _finished = true;
    return;
  }
  deal(now);
}

// Works in a fixed order: seats are freed first, then watchers take them, and deal gives what
// remains to bots. Seating watchers earlier could leave them without the seats just given up.
void Table::begin_next_round(int64_t now) {
  for (auto& seat : _seats) {
    if (!seat || !seat->human) continue;
    // Those who left or dropped give up the seat; so does whoever can no longer cover the room.
    if (seat->left || !seat->online) {
      seat.reset();
    } else if (_room.stake > 0 && seat->player.coins < _room.min) {
      if (seat->client) {
        seat->client->send(
            json::serialize(json::object{{"t", "kicked"},
                                         {"msg", "You need at least " + std::to_string(_room.min) +
                                                     " coins to stay at this table."}}));
        seat->client->close();
      }
      seat.reset();
    }
  }
  for (auto it = _watchers.begin(); it != _watchers.end();) {
    // A watcher without a connection is dropped, since seating one would put coins at stake for
    // someone who is not there.
    if (!it->client) {
      it = _watchers.erase(it);
      continue;
    }
    bool seated = false;
    for (int pass = 0; pass < 2 && !seated; ++pass) {
      for (auto& seat : _seats) {
        // The second pass needs no null check: it runs only when the first found no empty seat.
        bool take = pass == 0 ? !seat : !seat->human;
        if (!take) continue;
        seat = std::make_unique<Seat>(_rng.next());
        seat->human = true;
        seat->player = it->player;
        seat->client = it->client;
        seat->online = true;
        // Carried over so that the coming deal waits for this player's seed as well.
        seat->sends_seeds = it->sends_seeds;
        seated = true;
        break;
      }
    }
    // Those who found no seat stay on and watch another round.
    it = seated ? _watchers.erase(it) : it + 1;
  }
  bool humans = false;
  for (const auto& seat : _seats) {
    if (seat && seat->human) humans = true;
  }
  if (!humans) {
    _finished = true;
    _phase = TablePhase::waiting;
    return;
  }
  deal(now);
}

// Sends at most one such update per gap and puts the rest off to its end. With a gap of 1,000 ms
// and the last one at 5,000, a toggle at 5,400 is shown at 6,000, along with others made until
// then.
void Table::show_auto_change(int64_t now) {
  // Each update carries the whole table to every seat: toggles as fast as a client can send
  // them must not become updates as fast.
  if (_auto_due >= 0) return;
  if (now - _auto_shown_at >= _timing.auto_gap_ms) {
    _auto_shown_at = now;
    broadcast({}, now);
  } else {
    _auto_due = _auto_shown_at + _timing.auto_gap_ms;
  }
}

// Carries out whatever is due. The loop is there because one step can make another due at the same
// moment, such as a bot's move after a deal; the limit keeps a table without pauses from holding
// the caller for a whole game.
void Table::tick(int64_t now) {
  if (_auto_due >= 0 && now >= _auto_due && !_finished) {
    _auto_shown_at = now;
    broadcast({}, now);
  }
  for (int guard = 0; guard < 64 && !_finished; ++guard) {
    // Comes first because a deal held back for seeds can happen in the waiting, playing or result
    // phase check's place, and must be finished before other timers count.
    if (_seed_wait_end >= 0 && now >= _seed_wait_end) {
      deal(now);
    } else if (_phase == TablePhase::waiting && _phase_end >= 0 && now >= _phase_end) {
      if (awaiting_host()) {
        close_unstarted();
      } else {
        deal_after_waiting(now);
      }
    } else if (_phase == TablePhase::playing && _round && _bot_due >= 0 && now >= _bot_due) {
      bot_move(_round->turn, now);
    } else if (_phase == TablePhase::playing && _round && _turn_deadline >= 0 &&
               now >= _turn_deadline) {
      bot_move(_round->turn, now);
    } else if (_phase == TablePhase::result && _phase_end >= 0 && now >= _phase_end) {
      begin_next_round(now);
    } else {
      return;
    }
  }
}

// The time at which tick next has work, or -1 for none. It must cover each timer that tick looks
// at, or that timer would pass unnoticed. While a bot is due or searching, _bot_due takes the
// place of the turn deadline.
int64_t Table::next_wake() const {
  if (_finished) return -1;
  int64_t at = -1;
  switch (_phase) {
    case TablePhase::waiting:
    case TablePhase::result:
      at = _phase_end;
      break;
    case TablePhase::playing:
      at = _bot_due >= 0 ? _bot_due : _turn_deadline;
      break;
  }
  if (_auto_due >= 0 && (at < 0 || _auto_due < at)) at = _auto_due;
  if (_seed_wait_end >= 0 && (at < 0 || _seed_wait_end < at)) at = _seed_wait_end;
  return at;
}

// Builds the part of an update that is the same for everyone, in the form a watcher gets: seat -1,
// no hand of one's own and no legal moves. Everything tied to one seat has to stay out, because
// this goes to the whole table. The memory behind `sp` must outlive the returned object.
json::object Table::shared_state(int64_t now, json::storage_ptr sp) const {
  json::array seats(sp);
  seats.reserve(_seats.size());
  for (const auto& seat : _seats) {
    if (!seat) {
      seats.push_back(nullptr);
      continue;
    }
    json::object info({{"name", seat->player.name},
                       {"avatar", seat->player.avatar},
                       {"coins", seat->player.coins}},
                      sp);
    if (!seat->human) info["bot"] = true;
    info["online"] = !seat->human || seat->online;
    info["auto"] = seat->human && seat->auto_play;
    seats.push_back(std::move(info));
  }
  auto remaining = [&](int64_t end) { return end >= 0 ? std::max<int64_t>(0, end - now) : 0; };
  json::object st({{"you", -1},
                   {"phase", phase_name(_phase)},
                   {"round", _round_no},
                   {"mult", _round && _phase != TablePhase::waiting ? _round->config.mult : _mult},
                   {"room", {{"id", _room.id}, {"name", _room.name}, {"stake", _room.stake}}},
                   {"seats", std::move(seats)}},
                  sp);
  if (_round && _phase != TablePhase::waiting) st["view"] = rules::view(*_round, -1, sp);
  st["legal"] = json::array();
  st["deadline"] = _phase == TablePhase::playing ? remaining(_turn_deadline) : 0;
  // A private table before its start waits for the host, not for a clock.
  st["countdown"] = _phase == TablePhase::playing || awaiting_host() ? 0 : remaining(_phase_end);
  if (_invite) {
    st["invite"] = {{"code", _invite->code}, {"host", host_seat()}, {"started", _invite->started}};
  }
  st["queued"] = true;
  if (_phase == TablePhase::result) st["result"] = _result;
  if (_next_deal) st["commit"] = _next_deal->commitment();
  return st;
}

// For a single connection; broadcast builds the shared state once and uses the other overload.
void Table::send_update(TableClient* client, int64_t account_id, int you, bool queued,
                        const json::array& events, int64_t now) {
  if (!client) return;
  send_update(client, account_id, you, queued, UpdateText(shared_state(now), events));
}

void Table::send_update(TableClient* client, int64_t account_id, int you, bool queued,
                        const UpdateText& update) {
  // The update carries the next deal's commitment, so the deal is told that this account is being
  // shown it.
  if (_next_deal) _next_deal->shown_to(account_id);
  if (you < 0 && queued) {
    client->send(update.watcher_text());
    return;
  }
  const bool dealt = _round && _phase != TablePhase::waiting;
  // The shared state was made for seat -1, so the player's own hand is added only to the text for
  // that seat. Legal moves go only to the player at turn.
  const json::array hand = dealt ? rules::view_hand(*_round, you) : json::array();
  const json::array legal =
      _phase == TablePhase::playing && _round && you >= 0 && _round->turn == you
          ? rules::legal_json(*_round, you)
          : json::array();
  client->send(update.text(you, queued, hand, legal));
}

void Table::broadcast(const json::array& events, int64_t now) {
  _auto_due = -1;  // this update shows every seat's "auto" as it is now
  // The state every connection shares is built and written once for them all, in memory that
  // lives as long as this update: one allocation or two instead of hundreds.
  unsigned char memory[16 * 1024];
  json::monotonic_resource arena(memory, sizeof memory);
  const UpdateText update(shared_state(now, &arena), events);
  for (size_t i = 0; i < _seats.size(); ++i) {
    if (_seats[i] && _seats[i]->client) {
      send_update(_seats[i]->client, _seats[i]->player.account_id, static_cast<int>(i), false,
                  update);
    }
  }
  for (auto& w : _watchers) {
    if (w.client) send_update(w.client, w.player.account_id, -1, true, update);
  }
}

// Accepts a null client, which the settlement relies on when a player has dropped. "fatal" is
// false because the player stays at the table, unlike in close_unstarted.
void Table::send_error(TableClient* client, const std::string& msg) {
  if (!client) return;
  client->send(json::serialize(json::object{{"t", "error"}, {"msg", msg}, {"fatal", false}}));
}

}  // namespace drovik::server
