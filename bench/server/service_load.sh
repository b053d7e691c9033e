#!/usr/bin/env bash
# The server as it runs as a service, under load: /api/me per second and bot-only tables per
# core, one row per configuration. Each server runs on one core of its own (taskset), keeps its
# database in a file and writes its log (the access log included) to a file, as under systemd.
#
#   bench/server/service_load.sh [BUILD_DIR] [SECONDS] [TABLES] [ROW...]
#
# A row is "NAME=SERVER_OPTIONS" (options separated by spaces, "{db}" standing for a fresh
# database file of the row); without rows, the SQLite rows with the access log and without it.
# DROVIK_LOAD_PROGRAM=PATH runs the rows with another build's server (an older one compares
# before and after; it may not know every option). DROVIK_LOAD_CPUS="S L" are the cores of the
# server and of the load generator (2 and 3).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-10}"
tables="${3:-1000}"
shift $(($# < 3 ? $# : 3))
rows=("$@")
[[ ${#rows[@]} -gt 0 ]] || rows=("SQLite, access log=--db={db}"
  "SQLite, no access log=--db={db} --no-access-log")
server="${DROVIK_LOAD_PROGRAM:-$build/server/app/drovik-server}"
load="$build/bench/server/drovik-load"
read -r server_cpu load_cpu <<<"${DROVIK_LOAD_CPUS:-2 3}"
for program in "$server" "$load"; do
  [[ -x "$program" ]] || { echo "service_load: build $(basename "$program") first ($program)" >&2; exit 1; }
done

work="$(mktemp -d)"
pid=""
stop_server() {
  [[ -n "$pid" ]] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}
trap 'stop_server; rm -rf "$work"' EXIT

start_server() { # start_server LOG [server options...]: sets pid and port
  local log="$1"; shift
  # Every load connection comes from loopback: lift the cap per address.
  taskset -c "$server_cpu" "$server" --port=0 --no-rate-limit --max-per-address=0 "$@" 2>"$log" &
  pid=$!
  port=""
  for _ in $(seq 100); do
    port="$(sed -n 's/.*listening on [^ ]*:\([0-9]*\).*/\1/p' "$log")"
    [[ -n "$port" ]] && break
    sleep 0.1
  done
  [[ -n "$port" ]] || { echo "service_load: the server did not start" >&2; cat "$log" >&2; exit 1; }
}

figure() { # figure PATTERN TEXT: the number the sed pattern captures
  sed -n "s/$1/\1/p" <<<"$2" | head -n 1
}

echo "server: $server"
# "per core": the rate divided by the share of one core the server used, which a machine busy
# with other work changes less than the rate itself.
printf '| %-28s | %12s | %12s | %12s | %10s | %11s | %7s |\n' "configuration" \
  "me/s, 1 conn" "me/s, 32" "me/core, 32" "me median" "tables/core" "log MB"
printf '|%s|%s|%s|%s|%s|%s|%s|\n' "------------------------------" "--------------" \
  "--------------" "--------------" "------------" "-------------" "---------"
n=0
for row in "${rows[@]}"; do
  n=$((n + 1))
  name="${row%%=*}"
  options="${row#*=}"
  options="${options//\{db\}/$work/row$n.db}"
  log="$work/row$n.log"
  # shellcheck disable=SC2086 # the options are words
  start_server "$log" $options
  one="$(taskset -c "$load_cpu" "$load" --port="$port" me --connections=1 --seconds="$seconds" --pid="$pid")"
  many="$(taskset -c "$load_cpu" "$load" --port="$port" me --connections=32 --seconds="$seconds" --pid="$pid")"
  at_tables="$(taskset -c "$load_cpu" "$load" --port="$port" tables --tables="$tables" --seconds="$seconds" --pid="$pid")"
  stop_server
  rate="$(figure '.*= \([0-9]*\) requests\/s.*' "$many")"
  share="$(figure '.*server CPU \([0-9.]*\)% of one core.*' "$many")"
  printf '| %-28s | %12s | %12s | %12s | %7s ms | %11s | %7s |\n' "$name" \
    "$(figure '.*= \([0-9]*\) requests\/s.*' "$one")" \
    "$rate" \
    "$(awk -v r="$rate" -v s="$share" 'BEGIN { if (s > 0) printf "%.0f", r * 100 / s }')" \
    "$(figure '.*median \([0-9.]*\) ms.*' "$many")" \
    "$(figure '.*about \([0-9]*\) such tables.*' "$at_tables")" \
    "$(awk -v b="$(stat -c %s "$log")" 'BEGIN { printf "%.1f", b / 1048576 }')"
done
