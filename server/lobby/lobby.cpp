/*
 * Answers the players' account requests and settles finished rounds. A request checks its body
 * first and then does its work in one storage transaction, mostly through with_account(), where
 * returning false gives up the writes and keeps whatever reply was set. Coins change through
 * move_coins(), so a balance and its ledger entry move together or not at all. The clock's seconds
 * are turned into UTC days and weeks, which decide the quest periods, refills, login rewards and
 * weekly scores.
 */
#include "server/lobby/lobby.hpp"

#include <algorithm>

#include <boost/json.hpp>

#include "server/lobby/credentials.hpp"
#include "server/lobby/fields.hpp"
#include "server/lobby/login_cycle.hpp"
#include "server/lobby/rooms.hpp"

namespace json = boost::json;

namespace drovik::server {

namespace {

constexpr std::string_view BAD_AVATAR = "Avatar must be a number from 0 to 11.";
constexpr std::string_view NO_ACCOUNT = "Your account was not found. Please sign in again.";
constexpr std::string_view BAD_CODE = "That code is not valid. Check it and try again.";

// A null `p` means no progress is stored yet and reads as zero, unclaimed. Stored progress is
// capped at the goal, so the board cannot show more than the goal.
json::object quest_json(const QuestDef& def, const QuestProgress* p) {
  return {{"id", def.id},         {"name", def.name},
          {"goal", def.goal},     {"progress", p ? std::min(p->progress, def.goal) : 0},
          {"reward", def.reward}, {"claimed", p && p->claimed}};
}

const QuestProgress* find_progress(const std::vector<QuestProgress>& list, const std::string& id) {
  for (const auto& p : list) {
    if (p.quest_id == id) return &p;
  }
  return nullptr;
}

// refills_used belongs to refill_day alone. On another day the stored count is stale and the full
// allowance applies, so no job has to reset it at midnight.
int refills_left(const AccountRecord& a, int64_t today) {
  return a.refill_day == today ? std::max(0, REFILLS_PER_DAY - a.refills_used) : REFILLS_PER_DAY;
}

// Reads name and avatar of a creation or rename body. Absent fields keep `name` / `avatar`
// unless `required`.
std::optional<Reply> read_identity(const json::object& body, bool required, std::string& name,
                                   int& avatar) {
  std::string raw;
  switch (text_field(body, "name", raw)) {
    case Field::ok: {
      NameCheck checked = check_name(raw);
      if (!checked.error.empty()) return error_reply(400, checked.error);
      // The name is written before the avatar is checked, so a refusal further down can leave
      // `name` changed. Callers must drop their record when a reply comes back.
      name = std::move(checked.name);
      break;
    }
    case Field::missing:
      if (required) return error_reply(400, NAME_LENGTH);
      break;
    case Field::invalid:
      return error_reply(400, NAME_LENGTH);
  }
  int64_t a = 0;
  switch (int_field(body, "avatar", a)) {
    case Field::ok:
      if (a < 0 || a > 11) return error_reply(400, BAD_AVATAR);
      avatar = static_cast<int>(a);
      break;
    case Field::missing:
      if (required) return error_reply(400, BAD_AVATAR);
      break;
    case Field::invalid:
      return error_reply(400, BAD_AVATAR);
  }
  return std::nullopt;
}

}  // namespace

Lobby::Lobby(Storage& storage, Clock& clock) : _storage(storage), _clock(clock) {}

std::vector<GuessCounter> Lobby::guess_counters() {
  std::vector<GuessCounter> counters;
  // The outcome is not looked at: if the transaction never gets to run, the list stays empty,
  // which looks the same as having no counters.
  _storage.transaction([&] {
    counters = _storage.load_guess_counters();
    return true;
  });
  return counters;
}

bool Lobby::save_guess_counters(const std::vector<GuessCounter>& counters) {
  return _storage.transaction([&] { return _storage.save_guess_counters(counters); }) ==
         TxOutcome::committed;
}

std::optional<LedgerAudit> Lobby::audit() {
  std::optional<LedgerAudit> audit;
  auto outcome = _storage.transaction([&] {
    audit = _storage.audit_ledger();
    return audit.has_value();
  });
  // The audit is passed on only if its transaction also committed; a failed read and a failed
  // commit both give nothing.
  return outcome == TxOutcome::committed ? audit : std::nullopt;
}

bool Lobby::move_coins(AccountRecord& a, int64_t delta, std::string_view kind,
                       std::string_view ref) {
  // A zero change writes no ledger entry. settle() relies on this, as it passes the level reward
  // on whether or not there is one.
  if (delta == 0) return true;
  // The record in memory changes before the ledger has answered. When this returns false the
  // caller has to leave its transaction with false and drop the record, as the callers here do.
  a.coins += delta;
  return _storage.move_coins({a.id, delta, std::string(kind), std::string(ref), _clock.now()});
}

TokenCheck Lobby::check_token(std::string_view header) {
  return check_credentials(header, {});
}

TokenCheck Lobby::check_token_me(std::string_view header, Reply& me) {
  return check_credentials(header, [&](const AccountRecord& a) { me = {200, me_body(a)}; });
}

// Expects "id:token", such as "12:abc". A malformed header returns before the database is touched
// and names no target. A well-formed one that fails, whether the account is unknown or the token
// wrong, carries the id in `target`, so that the failure can be counted against that account. A
// storage failure gets its own status and is not taken for a wrong token.
TokenCheck Lobby::check_credentials(std::string_view header,
                                    const std::function<void(const AccountRecord&)>& also) {
  TokenCheck check;
  auto colon = header.find(':');
  // At most 18 digits are let through. The largest, 999999999999999999, fits in an int64_t, so the
  // loop below cannot overflow.
  if (colon == std::string_view::npos || colon == 0 || colon > 18) return check;
  std::string_view id_text = header.substr(0, colon);
  std::string_view token = header.substr(colon + 1);
  if (token.empty() || token.size() > 256) return check;
  int64_t id = 0;
  for (char c : id_text) {
    if (c < '0' || c > '9') return check;
    id = id * 10 + (c - '0');
  }
  bool known = false;
  auto outcome = _storage.transaction([&] {
    const std::optional<AccountRecord> account = _storage.load_account(id);
    known = account && hashes_equal(account->token_hash, token_hash(token));
    // `also` runs inside the transaction because me_body() reads the quests from storage, and only
    // once the token has matched.
    if (known && also) also(*account);
    return true;
  });
  if (outcome == TxOutcome::failed) {
    check.status = AuthStatus::failed;
    return check;
  }
  if (!known) {
    check.target = std::to_string(id);
    return check;
  }
  check.status = AuthStatus::ok;
  check.account_id = id;
  return check;
}

Reply Lobby::with_account(int64_t id, const std::function<bool(AccountRecord&, Reply&)>& work,
                          Access access) {
  Reply reply;
  auto outcome = _storage.transaction([&] {
    // Work that changes the record starts from the locking load, so its checks still hold when it
    // writes. Read-only callers such as me() and leaderboard() pass Access::read and take the
    // plain load.
    auto account = access == Access::change ? _storage.lock_account(id) : _storage.load_account(id);
    if (!account) {
      reply = error_reply(401, NO_ACCOUNT);
      return false;
    }
    return work(*account, reply);
  });
  // Only a storage failure replaces the reply. A refusal also ends without a commit, but its own
  // message has to reach the player.
  if (outcome == TxOutcome::failed) return error_reply(500, SERVER_TROUBLE);
  return reply;
}

std::optional<Reply> Lobby::read_new_account(const json::object& body, AccountRecord& draft) {
  return read_identity(body, true, draft.name, draft.avatar);
}

// The plain token exists only here and in the reply; the account keeps its hash, so a lost token
// cannot be read back. The id is known only after the insert, and move_coins() needs it for the
// ledger, hence the order. If either step fails, no account is left without its starting coins.
Reply Lobby::create_account(AccountRecord a) {
  std::string token = new_token();
  if (token.empty()) return error_reply(500, SERVER_TROUBLE);
  a.token_hash = token_hash(token);
  a.created_at = _clock.now();
  std::optional<int64_t> id;
  auto outcome = _storage.transaction([&] {
    id = _storage.insert_account(a);
    if (!id) return false;
    a.id = *id;
    return move_coins(a, STARTING_COINS, "start");
  });
  if (outcome != TxOutcome::committed) return error_reply(500, SERVER_TROUBLE);
  return {200, {{"id", std::to_string(*id)}, {"token", token}}};
}

Reply Lobby::rename(int64_t id, const json::object& body) {
  return with_account(id, [&](AccountRecord& a, Reply& reply) {
    // `a` may already hold the new name when the avatar is refused. Returning false before
    // save_account() keeps that half change out of storage.
    if (auto bad = read_identity(body, false, a.name, a.avatar)) {
      reply = *bad;
      return false;
    }
    if (!_storage.save_account(a)) return false;
    reply = {200, {{"ok", true}}};
    return true;
  });
}

// Reads storage, so it has to be called inside a transaction. Progress is looked up by period: a
// new day or week finds no rows under its key and the board starts from zero without anything
// being cleared.
json::object Lobby::quest_board(const AccountRecord& a, int64_t now) {
  int64_t today = utc_day(now);
  auto daily = _storage.load_quests(a.id, daily_period(today));
  auto weekly = _storage.load_quests(a.id, weekly_period(utc_week(today)));
  json::array daily_list, weekly_list;
  int claimed = 0;
  for (const QuestDef* def : daily_quests(a.id, today)) {
    const QuestProgress* p = find_progress(daily, def->id);
    // Claimed quests are counted, not finished ones: the bonus becomes ready only after the daily
    // rewards have been collected.
    if (p && p->claimed) ++claimed;
    daily_list.push_back(quest_json(*def, p));
  }
  for (const QuestDef& def : weekly_quests()) {
    weekly_list.push_back(quest_json(def, find_progress(weekly, def.id)));
  }
  const QuestProgress* bonus = find_progress(daily, BONUS_ID);
  bool bonus_claimed = bonus && bonus->claimed;
  // resets_in is the number of seconds to the next UTC midnight. At second 90000 the day is 1, so
  // it is 2 * 86400 - 90000 = 82800; at midnight itself it is a full 86400.
  return {{"daily", std::move(daily_list)},
          {"weekly", std::move(weekly_list)},
          {"bonus",
           {{"ready", claimed >= DAILY_QUESTS && !bonus_claimed},
            {"reward", DAILY_BONUS},
            {"claimed", bonus_claimed}}},
          {"resets_in", (today + 1) * SECONDS_PER_DAY - now}};
}

// Calls quest_board(), so it needs an open transaction too; both me() and check_token_me() provide
// one. The time is read once and passed on, so that the login, refill and quest parts agree on the
// day even around midnight.
json::object Lobby::me_body(const AccountRecord& a) {
  int64_t now = _clock.now();
  int64_t today = utc_day(now);
  LoginState login = login_state(a, today);
  json::array cycle;
  for (int64_t r : LOGIN_CYCLE) cycle.push_back(r);
  int left = refills_left(a, today);
  return {
      {"profile",
       {{"id", std::to_string(a.id)},
        {"name", a.name},
        {"avatar", a.avatar},
        {"coins", a.coins},
        {"level", a.level},
        {"xp", a.xp},
        {"xp_next", xp_to_next(a.level)},
        {"rounds", a.rounds},
        {"wins", a.wins},
        {"best_win", a.best_win}}},
      {"login",
       {{"canClaim", login.can_claim},
        {"day", login.day},
        {"cycle", std::move(cycle)},
        {"total", login.total},
        {"streak", login.streak}}},
      {"quests", quest_board(a, now)},
      {"refill",
       {{"ready", a.coins < REFILL_BELOW && left > 0}, {"amount", REFILL_AMOUNT}, {"left", left}}},
  };
}

Reply Lobby::me(int64_t id) {
  return with_account(
      id,
      [&](AccountRecord& a, Reply& reply) {
        reply.body = me_body(a);
        return true;
      },
      Access::read);
}

Reply Lobby::rooms(const std::function<int(const std::string&)>& online) {
  json::array list;
  for (const Room& r : server::rooms()) {
    json::object o{{"id", r.id},   {"name", r.name},         {"mode", r.mode}, {"stake", r.stake},
                   {"min", r.min}, {"online", online(r.id)}, {"desc", r.desc}};
    // The key is present only for rooms that have it set; a client has to read its absence as
    // false.
    if (r.bots_only) o["bots_only"] = true;
    list.push_back(std::move(o));
  }
  return {200, {{"rooms", std::move(list)}}};
}

Reply Lobby::leaderboard(int64_t id, std::string_view board) {
  bool weekly = board == "weekly";
  // An unknown board is refused before a transaction is opened.
  if (!weekly && board != "coins") return error_reply(400, "There is no such leaderboard.");
  return with_account(
      id,
      [&](AccountRecord& a, Reply& reply) {
        int64_t week = utc_week(utc_day(_clock.now()));
        auto rows = weekly ? _storage.top_weekly(week, BOARD_ROWS) : _storage.top_coins(BOARD_ROWS);
        // `score` stays as it is for the reply and may be below zero on the weekly board. Only the
        // rank counts from zero: a score of -50 is ranked as 0. An account with no row for the
        // week scores 0 as well.
        int64_t score = weekly ? _storage.weekly_score(a.id, week).value_or(0) : a.coins;
        // On the weekly board a week of losses ranks with a week of no play: nothing was won.
        int64_t rank = 1 + (weekly ? _storage.count_weekly_above(week, std::max<int64_t>(score, 0))
                                   : _storage.count_coins_above(score));
        json::array list;
        // The list is cut at BOARD_ROWS, so the player may not be on it. The rank counted above
        // then stands; otherwise the position in the list replaces it.
        for (size_t i = 0; i < rows.size(); ++i) {
          const BoardEntry& e = rows[i];
          // The weekly board is of coins won: a week of losses is no place on it.
          if (weekly && e.score <= 0) break;
          // Ties share the score; the own row's position in the list is the rank shown.
          if (e.account_id == a.id) rank = static_cast<int64_t>(i) + 1;
          list.push_back({{"name", e.name},
                          {"score", e.score},
                          {"avatar", e.avatar},
                          {"level", e.level},
                          {"me", e.account_id == a.id}});
        }
        reply.body = {{"rows", std::move(list)}, {"mine", {{"rank", rank}, {"score", score}}}};
        return true;
      },
      Access::read);
}

Reply Lobby::refill(int64_t id) {
  return with_account(id, [&](AccountRecord& a, Reply& reply) {
    int64_t today = utc_day(_clock.now());
    int left = refills_left(a, today);
    if (a.coins >= REFILL_BELOW) {
      reply = error_reply(409, "Refills are only for balances under 3,000 coins.");
      return false;
    }
    if (left <= 0) {
      reply = error_reply(409, "No refills left today. Come back tomorrow.");
      return false;
    }
    // The count is reset only after both refusals, and together with the day. Resetting just one
    // of them would make refills_left() apply an old count to today or keep a full allowance.
    if (a.refill_day != today) {
      a.refill_day = today;
      a.refills_used = 0;
    }
    a.refills_used += 1;
    // The coins move first because move_coins() also updates `a`, so the record saved next has the
    // new balance. `left` was taken before this refill, hence left - 1 in the reply.
    if (!move_coins(a, REFILL_AMOUNT, "refill") || !_storage.save_account(a)) return false;
    reply.body = {{"reward", REFILL_AMOUNT}, {"left", left - 1}};
    return true;
  });
}

Reply Lobby::claim_login(int64_t id) {
  return with_account(id, [&](AccountRecord& a, Reply& reply) {
    int64_t today = utc_day(_clock.now());
    if (!login_state(a, today).can_claim) {
      reply = error_reply(409, "Today's reward is already collected. Come back tomorrow.");
      return false;
    }
    int64_t reward = 0;
    // The balance is kept because claim_login() below adds the reward to it. Without putting it
    // back, move_coins() would add the same reward a second time.
    int64_t before = a.coins;
    LoginState after = server::claim_login(a, today, reward);
    // The cycle adds the reward to the record; the ledger moves it.
    a.coins = before;
    if (!move_coins(a, reward, "login", "day " + std::to_string(after.day)) ||
        !_storage.save_account(a)) {
      return false;
    }
    reply.body = {{"day", after.day}, {"reward", reward}, {"streak", after.streak}};
    return true;
  });
}

Reply Lobby::claim_quest(int64_t id, const json::object& body) {
  std::string quest_id;
  if (text_field(body, "id", quest_id) != Field::ok) {
    return error_reply(400, "Say which quest to claim.");
  }
  return with_account(id, [&](AccountRecord& a, Reply& reply) {
    int64_t today = utc_day(_clock.now());
    std::string day_period = daily_period(today);
    auto daily = _storage.load_quests(a.id, day_period);
    // `p` is a copy, so the loaded list is not altered. The claimed mark, the ledger entry and the
    // account are written in one transaction: the reward cannot be paid without the mark that
    // stops a second claim.
    auto pay = [&](const std::string& period, QuestProgress p, int64_t reward) {
      p.claimed = true;
      if (!_storage.save_quest(a.id, period, p) || !move_coins(a, reward, "quest", p.quest_id) ||
          !_storage.save_account(a)) {
        return false;
      }
      reply.body = {{"reward", reward}};
      return true;
    };
    auto refuse = [&](int status, std::string_view message) {
      reply = error_reply(status, message);
      return false;
    };
    constexpr std::string_view TAKEN = "You already claimed that reward.";
    if (quest_id == BONUS_ID) {
      const QuestProgress* bonus = find_progress(daily, BONUS_ID);
      if (bonus && bonus->claimed) return refuse(409, TAKEN);
      int claimed = 0;
      // The claims are counted again from storage, not taken from what the client was shown. The
      // bonus itself is stored as a quest of the day under BONUS_ID, which is how a second claim
      // is noticed.
      for (const QuestDef* def : daily_quests(a.id, today)) {
        const QuestProgress* p = find_progress(daily, def->id);
        if (p && p->claimed) ++claimed;
      }
      if (claimed < DAILY_QUESTS) return refuse(409, "Claim all three daily quests first.");
      return pay(day_period, {BONUS_ID, claimed, false}, DAILY_BONUS);
    }
    // The answer has three states: nullopt when the quest is not in this list, so the search goes
    // on, and otherwise true or false as the transaction's result.
    auto try_list = [&](const std::vector<const QuestDef*>& defs, const std::string& period,
                        const std::vector<QuestProgress>& progress) -> std::optional<bool> {
      for (const QuestDef* def : defs) {
        if (def->id != quest_id) continue;
        const QuestProgress* p = find_progress(progress, def->id);
        if (p && p->claimed) return refuse(409, TAKEN);
        if (!p || p->progress < def->goal) return refuse(409, "That quest is not finished yet.");
        return pay(period, *p, def->reward);
      }
      return std::nullopt;
    };
    // The condition tests whether there is an answer, not whether it is true. A refusal from the
    // daily list must end the search too, or the 404 at the end would overwrite its message.
    if (auto done = try_list(daily_quests(a.id, today), day_period, daily)) return *done;
    std::vector<const QuestDef*> weekly_defs;
    // These are pointers into what weekly_quests() returns, so that list has to outlive this call.
    // They let the weekly quests go through the same lambda as the daily ones.
    for (const QuestDef& def : weekly_quests()) weekly_defs.push_back(&def);
    std::string week_period = weekly_period(utc_week(today));
    if (auto done = try_list(weekly_defs, week_period, _storage.load_quests(a.id, week_period))) {
      return *done;
    }
    return refuse(404, "That quest is not on your board.");
  });
}

Reply Lobby::issue_transfer(int64_t id) {
  return with_account(id, [&](AccountRecord& a, Reply& reply) {
    std::string code = random_code(TRANSFER_ALPHABET, TRANSFER_CODE_LENGTH);
    if (code.empty()) return false;
    int64_t now = _clock.now();
    // The first characters are stored in the clear as a selector to find the row by; the whole
    // code is stored only as a hash. The plain code leaves in the reply and cannot be shown again.
    TransferCode stored{code.substr(0, TRANSFER_SELECTOR_LENGTH),
                        token_hash(code),
                        a.id,
                        now + TRANSFER_VALID_SECONDS,
                        false,
                        0};
    // Spent and expired codes are kept a day for a clear answer, then forgotten.
    if (!_storage.put_transfer_code(stored, now - SECONDS_PER_DAY)) return false;
    reply.body = {{"code", code}, {"expires_in", TRANSFER_VALID_SECONDS}};
    return true;
  });
}

// The second part of the result is set only for a wrong guess, and it holds the selector that was
// tried. Other refusals and server trouble leave it empty, so that the caller can tell guessing
// from a code that was right but used, expired or withdrawn.
TransferClaim Lobby::claim_transfer(const json::object& body) {
  std::string raw;
  if (text_field(body, "code", raw) != Field::ok)
    return {error_reply(400, "Enter a transfer code."), std::nullopt};
  // As typed: any case, with spaces or dashes between groups.
  std::string code;
  for (char c : raw) {
    if (c == ' ' || c == '-' || c == '\t') continue;
    // "ab-cd 12" becomes "ABCD12". Other characters are kept, so that the alphabet check below
    // rejects them.
    code.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (code.empty()) return {error_reply(400, "Enter a transfer code."), std::nullopt};
  int64_t now = _clock.now();
  bool well_formed = code.size() == TRANSFER_CODE_LENGTH &&
                     code.find_first_not_of(TRANSFER_ALPHABET) == std::string::npos;
  std::string selector = well_formed ? code.substr(0, TRANSFER_SELECTOR_LENGTH) : "";
  auto wrong = [&] { return TransferClaim{error_reply(404, BAD_CODE), selector}; };
  // A malformed code cannot match a stored one, so it gets the same answer as a wrong guess
  // without a database visit.
  if (!well_formed) return wrong();
  Reply reply;
  bool guessed_wrong = false;
  // The token is made before the transaction: if the random source fails, the code has not been
  // spent.
  std::string token = new_token();
  if (token.empty()) return {error_reply(500, SERVER_TROUBLE), std::nullopt};
  std::string hash = token_hash(code);
  auto outcome = _storage.transaction([&] {
    std::optional<TransferCode> found;
    // Several codes can share a selector, so it only narrows the search; the hash of the full code
    // decides.
    for (TransferCode& c : _storage.find_transfer_codes(selector)) {
      if (hashes_equal(c.code_hash, hash)) found = c;
    }
    if (!found) {
      // Counted against the live codes it names, at once: a restart must not reset them.
      guessed_wrong = true;
      // This refusal returns the result of its write, so the failure count is committed. The
      // refusals below return false, since they have nothing to keep.
      return _storage.add_transfer_failure(selector, now);
    }
    // Checked before the used and expired cases and after the hash has matched: with too many
    // failures even the right code is refused. The order of these checks decides which message a
    // code gets when several apply.
    if (found->failures >= TRANSFER_MAX_FAILURES) {
      reply = error_reply(409,
                          "That code was withdrawn after too many wrong tries. Get a new "
                          "one on your old device.");
      return false;
    }
    constexpr std::string_view USED =
        "That code was already used. Get a new one on your old device.";
    if (found->used) {
      reply = error_reply(409, USED);
      return false;
    }
    // The expiry second itself already counts as expired.
    if (found->expires_at <= now) {
      reply = error_reply(410, "That code has expired. Codes work for 24 hours.");
      return false;
    }
    auto account = _storage.lock_account(found->account_id);
    if (!account) {
      reply = error_reply(404, BAD_CODE);
      return false;
    }
    // A new token moves the account: the old device's token no longer matches.
    account->token_hash = token_hash(token);
    // Another server may have taken the code since it was read: only one marks it used.
    if (!_storage.mark_transfer_used(found->code_hash)) {
      reply = error_reply(409, USED);
      return false;
    }
    if (!_storage.save_account(*account)) return false;
    reply.body = {{"id", std::to_string(account->id)}, {"token", token}};
    return true;
  });
  // Tested before guessed_wrong: if the failure count could not be stored, the answer is server
  // trouble and not a plain wrong code.
  if (outcome == TxOutcome::failed) return {error_reply(500, SERVER_TROUBLE), std::nullopt};
  if (guessed_wrong) return wrong();
  return {reply, std::nullopt};
}

// Nothing comes back either for an unknown id or when the transaction could not run; a caller
// cannot tell the two apart.
std::optional<AccountRecord> Lobby::account(int64_t id) {
  std::optional<AccountRecord> found;
  _storage.transaction([&] {
    found = _storage.load_account(id);
    return true;
  });
  return found;
}

// Settles a whole table in one transaction: if one seat fails, no seat is paid. `out` is written
// only after the commit, so on false it still holds what the caller had in it.
bool Lobby::settle(std::span<const SeatSettlement> seats, std::vector<SettledSeat>& out) {
  int64_t now = _clock.now();
  // The day and week are fixed once for the table, so a round that ends around midnight counts in
  // the same periods for every seat.
  int64_t today = utc_day(now);
  std::string day_period = daily_period(today);
  int64_t week = utc_week(today);
  std::string week_period = weekly_period(week);
  std::vector<SettledSeat> settled;
  auto count_quests = [&](int64_t id, const std::string& period,
                          const std::vector<const QuestDef*>& defs, const RoundStats& stats) {
    auto progress = _storage.load_quests(id, period);
    for (const QuestDef* def : defs) {
      int64_t gain = quest_gain(def->metric, stats);
      // A quest the round did not advance is skipped without a write. So is one that is claimed or
      // already at its goal.
      if (gain <= 0) continue;
      const QuestProgress* p = find_progress(progress, def->id);
      QuestProgress next = p ? *p : QuestProgress{def->id, 0, false};
      if (next.claimed || next.progress >= def->goal) continue;
      // Progress stops at the goal: 8 of 10 with a gain of 5 is stored as 10.
      next.progress = std::min(def->goal, next.progress + gain);
      if (!_storage.save_quest(id, period, next)) return false;
    }
    return true;
  };
  std::vector<const QuestDef*> weekly_defs;
  for (const QuestDef& def : weekly_quests()) weekly_defs.push_back(&def);
  auto outcome = _storage.transaction([&] {
    std::vector<AccountRecord> accounts;
    int64_t shortfall = 0;
    // All accounts are locked and the whole shortfall is added up before any coins move. A winner
    // may sit ahead of the loser who cannot pay, so a single pass would pay out too much.
    for (const SeatSettlement& seat : seats) {
      auto a = _storage.lock_account(seat.account_id);
      if (!a) return false;
      // Only the part of a loss that the balance cannot cover counts: losing 500 with 300 coins
      // adds 200, losing 100 adds nothing.
      shortfall += std::max<int64_t>(0, -seat.stats.coins - a->coins);
      accounts.push_back(std::move(*a));
    }
    for (size_t k = 0; k < seats.size(); ++k) {
      AccountRecord* a = &accounts[k];
      RoundStats s = seats[k].stats;
      // A loser pays no more than the balance, and a gain is cut by the shortfall but not below
      // zero. With one loser who owes 500 and has 300, the shortfall is 200: the loser moves -300
      // and a winner due 500 gets 300. From here on `s` holds these real amounts, so best win,
      // weekly score and quests follow the coins that moved.
      s.coins =
          s.coins < 0 ? -std::min(-s.coins, a->coins) : std::max<int64_t>(0, s.coins - shortfall);
      if (!move_coins(*a, s.coins, "round", seats[k].round)) return false;
      a->rounds += 1;
      if (s.won) a->wins += 1;
      if (s.coins > a->best_win) a->best_win = s.coins;
      int64_t before_level = a->coins;
      // Comes after the round's coins have moved, so the balance put back below includes them and
      // leaves out only the level reward.
      LevelUp up = add_experience(*a, XP_PER_ROUND + (s.won ? XP_PER_WIN : 0));
      a->coins = before_level;  // the level's reward moves through the ledger
      if (!move_coins(*a, up.reward, "level", "level " + std::to_string(up.level)) ||
          !_storage.save_account(*a) || !_storage.add_weekly_score(a->id, week, s.coins) ||
          !count_quests(a->id, day_period, daily_quests(a->id, today), s) ||
          !count_quests(a->id, week_period, weekly_defs, s)) {
        return false;
      }
      // Reports the balance after both the round and the level reward, with the coins that really
      // moved, which can differ from those asked for.
      settled.push_back({a->coins, up, s.coins});
    }
    return true;
  });
  if (outcome != TxOutcome::committed) return false;
  out = std::move(settled);
  return true;
}

}  // namespace drovik::server
