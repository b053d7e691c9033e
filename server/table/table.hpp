#pragma once
// One table's life: seats for humans and bots, the phases waiting → playing → result, turn
// deadlines and bot moves, watchers dealt in at the next round, and an update for every
// connected player after every change. Time comes in as monotonic milliseconds, so a test can
// drive a table without waiting.

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/bots/bot.hpp"
#include "server/fair/committed_deal.hpp"
#include "server/lobby/lobby.hpp"
#include "server/lobby/rooms.hpp"
#include "server/rules/round.hpp"
#include "server/rules/round_log.hpp"
#include "server/table/bot_runner.hpp"
#include "server/table/table_client.hpp"
#include "server/table/timing.hpp"
#include "server/table/update_text.hpp"

namespace drovik::server {

enum class TablePhase { waiting, playing, result };

// Where the server seeds of the deals come from: OpenSSL's random source, or (tests only) the
// table's seed, which then fixes every deal and leaves the client seeds out.
enum class DealSeeds { random, fixed };

// Who is coming to sit: taken from the account when matching.
struct Player {
  int64_t account_id = 0;
  std::string name;
  int avatar = 0;
  int64_t coins = 0;
};

// What a finished round needs from outside: the coins moved for the human seats, stored
// elsewhere. `done` gets the settlement per seat in the order given (nothing when it could not
// be stored) on the table's thread with the time then, at once or later; the table shows the
// round's result only then.
using Settled = std::function<void(std::optional<std::vector<SettledSeat>>, int64_t now)>;
using Settler = std::function<void(std::vector<SeatSettlement>, Settled done)>;
// Where an ended round goes to be kept, with who sat in it or watched it (the time is the
// receiver's to fill in).
using HistorySink = std::function<void(const RoundRecord&, const std::vector<RoundPerson>&)>;

class Table {
 public:
  Table(std::string id, const Room& room, std::shared_ptr<const rules::Deck> deck,
        const TableTiming& timing, Settler settler, uint64_t seed, DealSeeds deal_seeds,
        int64_t now);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& id() const { return _id; }
  const Room& room() const { return _room; }
  TablePhase phase() const { return _phase; }
  // The round has ended and its coins are being stored: its result is not shown yet.
  bool settling() const { return _settling; }

  // From now on the table is seated by invitation only: no countdown runs until the host starts
  // the first round with "start", and nobody starting it within `private_wait_ms` closes it.
  void invite_only(std::string code, int64_t host_account_id, int64_t now);
  bool is_private() const { return _invite.has_value(); }
  // The invite code of a private table, else "".
  std::string invite_code() const { return _invite ? _invite->code : ""; }

  // A seat could be given to one more human now or at the next deal.
  bool has_room_for_player() const { return room_for_players() > 0; }
  // How many more humans could be given a seat now or at the next deal.
  int room_for_players() const;
  bool is_member(int64_t account_id) const;
  // Seats the player, or queues them as a watcher until the next deal when no seat is free now.
  // False if there is no room.
  bool add_player(const Player& player, int64_t now);
  // Removes the player as "leave" does.
  void remove_player(int64_t account_id, int64_t now);

  // A connection that said "hello" for a member. A second connection for the same member
  // replaces the first, which is told "kicked". `sends_seeds`: its hello said that it answers
  // each deal's commitment with a client seed, which the deal then waits for a moment.
  void attach(int64_t account_id, TableClient* client, int64_t now, bool sends_seeds = false);
  // The connection went away (or was closed by the table); unknown clients are ignored.
  void detach(TableClient* client, int64_t now);
  // A message other than "hello" from an attached connection.
  void on_message(TableClient* client, const boost::json::object& message, int64_t now);

  // Strong bots search through `runner` from now on, and their moves are applied at `now()`.
  // Without one they search on the caller's thread.
  void use_bot_runner(BotRunner* runner, std::function<int64_t()> now);
  // Every round that ends from now on is handed to `sink`.
  void keep_history(HistorySink sink) { _history = std::move(sink); }

  // Runs what is due by `now`: countdowns, deadlines and bot moves.
  void tick(int64_t now);
  // The next moment something is due, or -1 when nothing is scheduled.
  int64_t next_wake() const;

  // Humans at the table and watching, for the room's online count.
  int humans_present() const;
  // The table has no humans left and can be dropped.
  bool finished() const { return _finished; }

 private:
  struct Seat;
  struct Watcher;
  struct Invitation {
    std::string code;
    int64_t host = 0;  // the account that starts the first round
    bool started = false;
  };

  // A private table whose host has not started it yet.
  bool awaiting_host() const { return _invite && !_invite->started; }
  void start(Seat& seat, TableClient* client, int64_t now);
  // Nobody started the private table in time: everyone is told and it closes.
  void close_unstarted();
  // The seat index of the private table's host, or -1.
  int host_seat() const;

  Seat* seat_of_client(TableClient* client, int& index);
  void deal(int64_t now);
  // A fresh committed deal, or nothing when the random source failed.
  std::optional<fair::CommittedDeal> fresh_deal();
  // A seated human whose client sends seeds has not sent one for the next deal.
  bool seeds_missing() const;
  // Starts or continues the short wait for missing client seeds; false once the deal may go.
  bool waiting_for_seeds(int64_t now);
  void deal_after_waiting(int64_t now);
  void begin_next_round(int64_t now);
  void fill_with_bots();
  // Whether another seat or a watcher goes by this name (letter case aside).
  bool name_in_use(const std::string& name, const Seat* except) const;
  std::string free_bot_name(const Seat* seat);
  void schedule_turn(int64_t now);
  // Applies a move of the seat at turn; returns why it was refused, or "".
  std::string act(int seat, const rules::Action& action, int64_t now);
  void bot_move(int seat, int64_t now);
  // Plays the move the table's bot chose, or looks after a refused one.
  void play_bot_move(int seat, const rules::Action& move, int64_t now);
  // A search sent to the runner came back.
  void searched(uint64_t ticket, int seat, const rules::Action& move);
  // The round is over: its result, settled first at a table that plays for coins.
  void end_round(boost::json::array events, int64_t now);
  // Puts the stored coins (or, when nothing could be stored, no coins) into the result.
  void apply_settlement(const std::optional<std::vector<SettledSeat>>& settled,
                        const std::vector<SeatSettlement>& asked, const std::vector<int>& seats);
  // Shows the ended round's result to everyone, keeps the round, and starts the countdown.
  void show_result(const boost::json::array& events, int64_t now);
  // Hands the ended round, its log, deal and result to the history.
  void record_round();
  void broadcast(const boost::json::array& events, int64_t now);
  void send_update(TableClient* client, int64_t account_id, int you, bool queued,
                   const boost::json::array& events, int64_t now);
  void send_update(TableClient* client, int64_t account_id, int you, bool queued,
                   const UpdateText& update);
  void send_error(TableClient* client, const std::string& msg);
  // The table's state as a watcher sees it; each seat's own members go into its update's text.
  boost::json::object shared_state(int64_t now, boost::json::storage_ptr sp = {}) const;
  bool turn_is_automatic(int seat) const;
  void check_finished();
  // Shows a changed "auto" flag to everyone now, or at the end of the gap since the last time.
  void show_auto_change(int64_t now);

  std::string _id;
  Room _room;
  std::shared_ptr<const rules::Deck> _deck;
  TableTiming _timing;
  Settler _settler;
  rules::Rng _rng;
  DealSeeds _deal_seeds;
  rules::Rng _deal_rng;  // the server seeds of fixed deals

  std::vector<std::unique_ptr<Seat>> _seats;
  std::vector<Watcher> _watchers;
  TablePhase _phase = TablePhase::waiting;
  std::optional<rules::Round> _round;
  rules::SeatView _bot_view;  // refilled for every bot move, so its buffers are kept
  int _round_no = 0;
  int _mult = 1;
  int _dealer = 0;
  int64_t _phase_end = -1;                 // the waiting or result countdown's end
  int64_t _turn_deadline = -1;             // a human's time for the move at turn
  int64_t _bot_due = -1;                   // when the bot moves for the seat at turn
  std::vector<int> _specials;              // special plays per seat this round
  boost::json::object _result;             // the last round's result, shown during "result"
  int64_t _auto_shown_at = INT64_MIN / 2;  // the last update sent for an "auto" toggle
  int64_t _auto_due = -1;                  // a toggle not shown yet goes out then
  bool _finished = false;
  bool _settling = false;
  std::optional<fair::CommittedDeal> _next_deal;  // its commitment is in every update
  int64_t _seed_wait_end = -1;                    // the deal waits for client seeds until then
  std::optional<rules::Mission> _redeal_mission;  // kept by a redeal of the same round
  int _dead_deals = 0;                            // dead deals in a row for this round
  boost::json::object _reveal;                    // the deal of the round, revealed in its result
  rules::RoundLog _log;                           // the round's deal and moves so far
  HistorySink _history;
  std::optional<Invitation> _invite;
  BotRunner* _runner = nullptr;
  std::function<int64_t()> _now;
  uint64_t _search_ticket = 0;  // the search the table waits for, 0 none
  uint64_t _searches = 0;       // searches started, for their tickets
  // Searches that come back after the table is gone find this expired.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace drovik::server
