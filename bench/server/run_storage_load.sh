#!/usr/bin/env bash
# The server's figures on each database engine, one instance: SQLite in a file against a local
# PostgreSQL (a throwaway cluster, as the tests start it). Per engine: /api/me throughput and
# latency over 32 connections; while 32 others load the server with /api/me, the latency a lone
# client sees and the time four live practice tables wait for an answer (what every other table
# and player waits behind the storage work); coin tables, whose every round settles in storage.
#   bench/server/run_storage_load.sh [BUILD_DIR] [SECONDS] [TABLES]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-10}"
tables="${3:-300}"
server="$build/server/app/drovik-server"
load="$build/bench/server/drovik-load"
for program in "$server" "$load"; do
  [[ -x "$program" ]] || { echo "run_storage_load: build $(basename "$program") first ($program)" >&2; exit 1; }
done

work="$(mktemp -d)"
chmod 755 "$work"
log="$work/server.log"
pid=""
stop_server() {
  [[ -n "$pid" ]] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}
cleanup() {
  stop_server
  "$root/tests/server/support/throwaway-postgres" stop "$work/postgres" || true
  rm -rf "$work"
}
trap cleanup EXIT

start_server() { # start_server DB: sets pid and port
  : >"$log"
  "$server" --port=0 --db="$1" --no-rate-limit --max-per-address=0 2>"$log" &
  pid=$!
  port=""
  for _ in $(seq 100); do
    port="$(sed -n 's/.*listening on [^ ]*:\([0-9]*\).*/\1/p' "$log")"
    [[ -n "$port" ]] && break
    sleep 0.1
  done
  [[ -n "$port" ]] || { echo "run_storage_load: the server did not start" >&2; cat "$log" >&2; exit 1; }
}

measure() { # measure LABEL DB
  echo "== $1"
  start_server "$2"
  "$load" --port="$port" me --connections=32 --seconds="$seconds" --pid="$pid"
  "$load" --port="$port" me --connections=32 --seconds="$((2 * seconds + 6))" >/dev/null &
  local others=$!
  sleep 1
  echo -n "lone client beside 32 others: "
  "$load" --port="$port" me --connections=1 --seconds="$seconds" | sed -n 's/^me latency: //p'
  echo -n "live tables beside 32 others: "
  "$load" --port="$port" table-latency --tables=4 --seconds="$seconds" |
    sed -n 's/^table latency: //p'
  wait "$others" || true
  "$load" --port="$port" tables --tables="$tables" --room=dv-rookie --seconds="$seconds" --pid="$pid"
  echo "server memory: peak $(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$pid/status")"
  stop_server
}

DROVIK_PG_DURABLE=1 "$root/tests/server/support/throwaway-postgres" start "$work/postgres" >/dev/null
uri="$(cat "$work/postgres/uri")"
psql -q "$uri" -c "CREATE DATABASE bench" >/dev/null

measure "SQLite (a file)" "$work/server.db"
measure "PostgreSQL (local, one connection)" "${uri%/*}/bench"
