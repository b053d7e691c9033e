/*
 * Parses command-line arguments into a ServerConfig and supplies the usage text and the default
 * database path. parse_options walks the arguments once, splits each into a key and a value and
 * checks the value before moving on. The first mistake ends the walk with a message, and an empty
 * string means success. The configuration file reader calls it too, one line at a time, so it must
 * leave settings that are not mentioned alone.
 */
#include "server/app/options.hpp"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "server/api/client_address.hpp"

namespace drovik::server {

namespace {

// The whole text must be a number that fits T: for a 16-bit port, "80x", "70000", "-1", " 80" and
// an empty text all fail. After a failure such as "80x", out may already hold 80, so callers must
// give up on false.
template <class T>
bool number(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// strtod is looser than number(): it also takes leading spaces, "inf" and "nan", so callers need
// range checks that refuse those.
bool real(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
}

// "ADDRESS:PORT", the address bracketed when it is IPv6 ("[::1]:9100").
bool host_and_port(const std::string& text, std::string& host, uint16_t& port) {
  // The last colon is the divider, because an IPv6 address has colons of its own. "[::1]:9100"
  // splits into "[::1]" and "9100", and the brackets are then removed.
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string address = text.substr(0, colon);
  if (address.size() > 2 && address.front() == '[' && address.back() == ']') {
    address = address.substr(1, address.size() - 2);
  }
  // host is written after both parts pass, so a bad text leaves it as it was.
  if (!canonical_address(address) || !number(text.substr(colon + 1), port)) return false;
  host = address;
  return true;
}

}  // namespace

// The configuration file reader asks this to choose between "true or false" and a plain value. A
// new option without a value must be added here as well as in parse_options.
bool is_flag_option(const std::string& name) {
  return name == "--wait-for-players" || name == "--no-rate-limit" || name == "--no-access-log";
}

// The defaults in brackets are typed in by hand, so a changed default in ServerConfig needs a
// change here too. The database path is the exception: it is worked out for the current user.
std::string usage() {
  return "usage: drovik-server [options]\n"
         "  --bind=ADDRESS       address to listen on (127.0.0.1)\n"
         "  --port=N             port to listen on, 0 for any free one (8787)\n"
         "  --db=PATH            SQLite database file, or :memory: (" +
         default_db_path() +
         "),\n"
         "                       or a PostgreSQL URI postgresql://USER@HOST:PORT/NAME (the\n"
         "                       password best in ~/.pgpass or PGPASSWORD, not on the command "
         "line)\n"
         "  --cards=PATH         the card catalogue (data/cards.json of the client)\n"
         "  --time-scale=X       multiply bot pauses, countdowns and deadlines by X (1)\n"
         "  --clock-offset=S     move the lobby's clock S seconds ahead (0)\n"
         "  --deal-seed=N        deal every table from this seed, for tests only; the server\n"
         "                       warns at start (random; --seed=N is the older name)\n"
         "  --wait-for-players   no clock moves a round on for a human: their seat waits until\n"
         "                       they connect, their turn has no limit, a result stays until\n"
         "                       they are ready; for scripted runs and tests only, the server\n"
         "                       warns at start\n"
         "  --no-rate-limit      accept any number of sign-ups per address and answer failed\n"
         "                       tokens and codes at once\n"
         "  --practice-bots=L    easy or strong: the bots of the practice table (easy; strong\n"
         "                       is for measuring the server with searching bots)\n"
         "  --trust-proxy=A,B    proxies whose X-Forwarded-For names the client (none)\n"
         "  --max-connections=N  open connections in all (what the descriptor limit allows)\n"
         "  --max-per-address=N  open connections per client address, 0 for no cap (64)\n"
         "  --audit              check that every balance equals the sum of its coin ledger,\n"
         "                       print the totals and exit (1 when they differ)\n"
         "  --web=DIR            serve the web client built in DIR (./dev web) at /\n"
         "  --metrics=ADDR:PORT  serve /metrics (Prometheus text) on this address (off)\n"
         "  --no-access-log      no line per request and per table connection\n"
         "  --grace=SECONDS      on SIGTERM, open no new tables and let the rounds in play\n"
         "                       finish for up to this long before stopping (0: stop at once)\n"
         "  --config=FILE        read options from FILE, one \"name = value\" a line with the\n"
         "                       long options' names; the command line wins\n"
         "  --version            the version, then quit\n"
         "  --instance=NAME      with several servers over one database: this one's name (1 to\n"
         "                       16 of a-z and 0-9), which starts each of its tables' ids;\n"
         "                       the servers then share their tables through the database\n"
         "  --heartbeat=SECONDS  with --instance: how often this server tells the others that\n"
         "                       it is alive and which tables it has open (2)\n"
         "  --instance-timeout=SECONDS  with --instance: a server silent for longer is dead;\n"
         "                       its open tables are forgotten (10; above the heartbeat)\n"
         "  --storage-threads=N  threads, each with its own connection, that run the database\n"
         "                       work off the thread serving tables (PostgreSQL: 4; SQLite\n"
         "                       always uses one)\n"
         "  --storage-queue=N    database requests that may wait for those threads; past it a\n"
         "                       request is answered 503 \"busy\" at once (256)\n";
}

// Works out a path and creates nothing; main makes the folder. A variable that is set but empty
// counts as unset. With HOME=/home/me and no XDG_DATA_HOME the result is
// /home/me/.local/share/drovik/drovik-server.db.
std::string default_db_path() {
  namespace fs = std::filesystem;
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::temp_directory_path();
  }
  return (base / "drovik" / "drovik-server.db").string();
}

// A repeated option overwrites the earlier one, which is how the command line wins over the file.
// After an error config may be partly filled, so the caller should not use it.
std::string parse_options(const std::vector<std::string>& args, ServerConfig& config, bool& help) {
  help = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string key = arg, value;
    bool has_value = false;
    // Splits at the first "=", so a database URI with "=" in its query stays whole.
    if (auto eq = arg.find('='); eq != std::string::npos) {
      key = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      has_value = true;
    }
    // Makes value ready from "--name=value" or from the next argument, and moves i past that one
    // so that it is not read as an option. The conditions below call it first, since value may be
    // empty until then. "--db=" counts as having a value, hence the separate tests for an empty
    // one.
    auto take = [&]() -> bool {
      if (has_value) return true;
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    if (key == "--help" || key == "-h") {
      help = true;
    } else if (key == "--wait-for-players") {
      config.timing.wait_for_players = true;
    } else if (key == "--no-rate-limit") {
      config.limits.accounts_per_window = 0;
      config.limits.slow_guesses = false;
    } else if (key == "--no-access-log") {
      config.access_log = false;
    } else if (key == "--instance") {
      // The name starts table ids such as "NAME.ROOM-N"; without dots or dashes in it, the first
      // dot marks its end.
      constexpr std::string_view ALLOWED = "abcdefghijklmnopqrstuvwxyz0123456789";
      if (!take() || value.empty() || value.size() > 16 ||
          value.find_first_not_of(ALLOWED) != std::string::npos) {
        return "--instance needs a name of 1 to 16 letters a-z and digits";
      }
      config.instance = value;
    } else if (key == "--audit") {
      config.audit = true;
    } else if (key == "--trust-proxy") {
      if (!take() || value.empty()) return "--trust-proxy needs addresses separated by commas";
      // A later list replaces an earlier one, so the command line can drop proxies that the file
      // names.
      config.connections.trusted_proxies.clear();
      size_t from = 0;
      while (from <= value.size()) {
        size_t comma = std::min(value.find(',', from), value.size());
        auto address = canonical_address(value.substr(from, comma - from));
        if (!address) return "--trust-proxy: not an address: " + value.substr(from, comma - from);
        config.connections.trusted_proxies.push_back(*address);
        from = comma + 1;
      }
    } else if (key == "--max-connections") {
      // 0 is refused here although ConnectionLimits gives it a meaning: leaving the option out is
      // how to get the limit derived from the descriptors.
      if (!take() || !number(value, config.connections.total) || config.connections.total < 1) {
        return "--max-connections needs a number above 0";
      }
    } else if (key == "--max-per-address") {
      if (!take() || !number(value, config.connections.per_address) ||
          config.connections.per_address < 0) {
        return "--max-per-address needs a number, 0 for no cap";
      }
    } else if (key == "--bind") {
      if (!take() || value.empty()) return "--bind needs an address";
      config.bind = value;
    } else if (key == "--port") {
      if (!take() || !number(value, config.port)) return "--port needs a number from 0 to 65535";
    } else if (key == "--db") {
      if (!take() || value.empty())
        return "--db needs a file name, :memory: or a postgresql:// URI";
      config.db = value;
    } else if (key == "--cards") {
      if (!take() || value.empty()) return "--cards needs a file name";
      config.cards_file = value;
    } else if (key == "--time-scale") {
      double scale = 0;
      // Written as !(scale > 0) so that "nan", for which every comparison is false, is refused as
      // well. The upper bound catches "inf".
      if (!take() || !real(value, scale) || !(scale > 0) || scale > 100) {
        return "--time-scale needs a number above 0";
      }
      config.timing.scale = scale;
    } else if (key == "--clock-offset") {
      if (!take() || !number(value, config.clock_offset)) return "--clock-offset needs seconds";
    } else if (key == "--deal-seed" || key == "--seed") {
      uint64_t seed = 0;
      // The message uses key, so it names whichever of the two spellings was given.
      if (!take() || !number(value, seed)) return key + " needs a whole number from 0";
      config.deal_seed = seed;
    } else if (key == "--practice-bots") {
      if (!take() || (value != "easy" && value != "strong"))
        return "--practice-bots needs easy or strong";
      config.strong_practice = value == "strong";
    } else if (key == "--metrics") {
      if (!take() || !host_and_port(value, config.metrics_bind, config.metrics_port)) {
        return "--metrics needs ADDRESS:PORT";
      }
    } else if (key == "--grace") {
      if (!take() || !number(value, config.grace_seconds) || config.grace_seconds < 0 ||
          config.grace_seconds > 86400) {
        return "--grace needs seconds from 0 to 86400";
      }
    } else if (key == "--storage-threads") {
      if (!take() || !number(value, config.storage_threads) || config.storage_threads < 1 ||
          config.storage_threads > 64) {
        return "--storage-threads needs a number from 1 to 64";
      }
    } else if (key == "--storage-queue") {
      // Parsed into a local, so that the two limits below change together and only after the
      // check.
      size_t limit = 0;
      if (!take() || !number(value, limit) || limit < 1 || limit > 100000) {
        return "--storage-queue needs a number from 1 to 100000";
      }
      // The round limit adds the default from a fresh StorageQueueLimits, not the current value,
      // so giving the option twice does not add up.
      config.storage_queue.request_limit = limit;
      // A finished round's work always has room beyond the requests.
      config.storage_queue.round_limit = limit + StorageQueueLimits{}.round_limit;
    } else if (key == "--heartbeat" || key == "--instance-timeout") {
      // Seconds are stored as whole milliseconds, rounded to the nearest: 0.0126 gives 12.6, plus
      // 0.5 is 13.1, cut to 13. That the timeout exceeds the heartbeat is checked in load_options,
      // since the two may come from different sources.
      double seconds = 0;
      // At least 0.01 seconds keeps the stored value at 10 ms or more, never 0; the negated test
      // also refuses "nan".
      if (!take() || !real(value, seconds) || !(seconds >= 0.01) || seconds > 3600) {
        return key + " needs seconds from 0.01 to 3600";
      }
      (key == "--heartbeat" ? config.heartbeat_ms : config.instance_timeout_ms) =
          static_cast<int64_t>(seconds * 1000 + 0.5);
    } else if (key == "--web") {
      if (!take() || value.empty()) return "--web needs the folder of the built page";
      config.web_dir = value;
    } else {
      // The configuration file reader looks for this exact beginning to shorten the message, so
      // the two must change together.
      return "unknown option " + arg;
    }
  }
  return "";
}

}  // namespace drovik::server
