#!/usr/bin/env bash
# Kills drovik-server with SIGKILL again and again while players are at coin tables, and checks
# after every kill that the coin ledger still accounts for every balance (drovik-server --audit).
# Local only: the server listens on loopback, the database lives in a temporary folder.
#   bench/server/kill9_soak.sh [BUILD_DIR] [RESTARTS] [PLAYERS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
restarts="${2:-40}"
players="${3:-30}"
server="$build/server/app/drovik-server"
load="$build/bench/server/drovik-load"
for program in "$server" "$load"; do
  [[ -x "$program" ]] || { echo "kill9_soak: build $(basename "$program") first ($program)" >&2; exit 1; }
done

dir="$(mktemp -d)"
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true
  [[ -n "$pid" ]] && wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
db="$dir/soak.db"

start_server() {
  : >"$dir/server.log"
  "$server" --bind=127.0.0.1 --port=0 --db="$db" --time-scale=0.02 --no-rate-limit \
    --max-per-address=0 2>"$dir/server.log" &
  pid=$!
  port=""
  for _ in $(seq 200); do
    port="$(sed -n 's/.*listening on [^ ]*:\([0-9]*\).*/\1/p' "$dir/server.log")"
    [[ -n "$port" ]] && return 0
    sleep 0.05
  done
  echo "kill9_soak: the server did not start" >&2
  cat "$dir/server.log" >&2
  exit 1
}

rooms=(dv-rookie mg-rookie)
clean=0
for ((i = 1; i <= restarts; i++)); do
  start_server
  room="${rooms[$((i % ${#rooms[@]}))]}"
  # Players on auto-play at coin tables; the kill comes while their rounds are being played and
  # settled, at a moment that moves from run to run.
  "$load" --port="$port" tables --room="$room" --tables="$players" --seconds=2 \
    >"$dir/load.log" 2>&1 &
  load_pid=$!
  sleep "0.$(( (i * 37) % 9 + 1 ))"
  sleep 1
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  wait "$load_pid" 2>/dev/null || true
  if "$server" --audit --db="$db" >"$dir/audit.txt" 2>&1; then
    clean=$((clean + 1))
  else
    echo "kill9_soak: the audit failed after kill $i:" >&2
    cat "$dir/audit.txt" >&2
    exit 1
  fi
done
echo "kill9_soak: $restarts kills during play, audit clean after every one ($clean of $restarts)"
cat "$dir/audit.txt"
