#!/usr/bin/env bash
# Starts drovik-server on a free loopback port with an in-memory database and drives it with
# drovik-load: /api/me throughput and latency, then bot-only tables with updates flowing.
#   bench/server/run_load.sh [BUILD_DIR] [TABLES] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
tables="${2:-1000}"
seconds="${3:-10}"
server="$build/server/app/drovik-server"
load="$build/bench/server/drovik-load"
for program in "$server" "$load"; do
  [[ -x "$program" ]] || { echo "run_load: build $(basename "$program") first ($program)" >&2; exit 1; }
done

log="$(mktemp)"
pid=""
stop_server() {
  [[ -n "$pid" ]] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}
trap 'stop_server; rm -f "$log"' EXIT

start_server() { # start_server [server options...]: sets pid and port
  : >"$log"
  # Every load connection comes from loopback: lift the cap per address.
  "$server" --port=0 --db=:memory: --no-rate-limit --max-per-address=0 "$@" 2>"$log" &
  pid=$!
  port=""
  for _ in $(seq 100); do
    port="$(sed -n 's/.*listening on [^ ]*:\([0-9]*\).*/\1/p' "$log")"
    [[ -n "$port" ]] && break
    sleep 0.1
  done
  [[ -n "$port" ]] || { echo "run_load: the server did not start" >&2; cat "$log" >&2; exit 1; }
}

start_server
"$load" --port="$port" me --connections=1 --seconds="$seconds" --pid="$pid" --aim=50000
"$load" --port="$port" me --connections=32 --seconds="$seconds" --pid="$pid" --aim=50000
"$load" --port="$port" tables --tables="$tables" --seconds="$seconds" --pid="$pid" --aim=20000
echo "server memory: peak $(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$pid/status")"
stop_server

# The same tables with the searching bot in every seat (its searches count in the server's CPU).
start_server --practice-bots=strong
echo "with strong bots:"
"$load" --port="$port" tables --tables="$tables" --seconds="$seconds" --pid="$pid"
echo "server memory: peak $(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$pid/status")"
