#!/usr/bin/env bash
# The server as a cluster, under load: one, two and four instances over one PostgreSQL, beside
# one instance over a SQLite file. Not a test: it prints the figures. Per row:
#   me/s, me median   GET /api/me per second over all instances together (32 connections to
#                     each), and the median latency
#   me CPU            the share of one core each instance used meanwhile (mean; below 100 % an
#                     instance waits, on the database or on the load generators' cores)
#   me/core           /api/me answered per second of the instances' CPU
#   db CPU            the share of one core PostgreSQL's processes used meanwhile; db/1000me
#                     that share for a thousand /api/me a second
#   tables            bot-only practice tables on all instances at once (one seated player on
#                     auto-play each); table CPU the share of one core each instance used,
#                     tables/core what one core would carry
#   CPU/1000p, MB/1000p   what a thousand seated players cost one instance: its CPU share, and
#                     its peak memory above what it held before they sat down
#   log MB            what the instances' logs (the access log is on) grew to
#
#   bench/server/cluster_load.sh [BUILD_DIR] [SECONDS] [TABLES_PER_INSTANCE] [ROWS]
#
# ROWS: words "sqlite" and "pgN" (N instances), "sqlite pg1 pg2 pg4" by default; a word may
# come again (each row has a fresh database), so that rows measured in the same minutes of a
# busy machine can be set side by side. The instances reach the database straight, not through
# nginx (the load generator speaks plain HTTP); each writes its log, access log included, to a
# file, as a service does. Instance i runs on core DROVIK_LOAD_FIRST_CPU + i (8 by default), the
# load generators on DROVIK_LOAD_CPUS ("12-14"). PostgreSQL is a throwaway cluster with its
# durable settings (fsync on), on any core.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-8}"
tables="${3:-1000}"
rows="${4:-sqlite pg1 pg2 pg4}"
server="$build/server/app/drovik-server"
load="$build/bench/server/drovik-load"
first_cpu="${DROVIK_LOAD_FIRST_CPU:-8}"
load_cpus="${DROVIK_LOAD_CPUS:-12-14}"
for program in "$server" "$load"; do
  [[ -x "$program" ]] || { echo "cluster_load: build $(basename "$program") first ($program)" >&2; exit 1; }
done

work="$(mktemp -d)"
chmod 755 "$work"
pids=() ports=() loads=()
stop_instances() {
  local pid
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=() ports=()
}
cleanup() {
  stop_instances
  "$root/tests/server/support/throwaway-postgres" stop "$work/postgres" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

start_instances() { # start_instances COUNT DB: sets pids and ports
  local count="$1" db="$2" i log port
  for ((i = 0; i < count; i++)); do
    log="$work/instance$i.log"
    : >"$log"
    # Every load connection comes from loopback: no per-address caps.
    taskset -c $((first_cpu + i)) "$server" --instance="i$i" --port=0 --db="$db" \
      --no-rate-limit --max-per-address=0 2>"$log" &
    pids+=($!)
  done
  for ((i = 0; i < count; i++)); do
    port=""
    for _ in $(seq 200); do
      port="$(sed -n 's/.*listening on [^ ]*:\([0-9]*\).*/\1/p' "$work/instance$i.log")"
      [[ -n "$port" ]] && break
      sleep 0.1
    done
    [[ -n "$port" ]] || { echo "cluster_load: instance $i did not start" >&2; cat "$work/instance$i.log" >&2; exit 1; }
    ports+=("$port")
  done
}

# CPU seconds used so far by the processes named (utime + stime).
cpu_seconds() {
  local total=0 pid
  for pid in "$@"; do
    [[ -r "/proc/$pid/stat" ]] || continue
    total=$((total + $(sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }')))
  done
  awk -v t="$total" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", t / hz }'
}

database_pids() { # the PostgreSQL server and its backends
  local main
  main="$(head -n 1 "$(cat "$work/postgres/cluster")/data/postmaster.pid")"
  echo "$main"
  pgrep -P "$main" || true
}

rss_kb() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$1/status"; }
peak_kb() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$1/status"; }

sum() { awk '{ s += $1 } END { printf "%.0f", s }'; }
mean() { awk '{ s += $1; n++ } END { if (n) printf "%.1f", s / n }'; }

measure() { # measure NAME COUNT DB
  local name="$1" count="$2" db="$3" i
  rm -f "$work"/me*.out "$work"/tables*.out "$work"/instance*.log
  start_instances "$count" "$db"
  local db_pids db_before db_after started ended
  db_pids=()
  [[ "$db" == postgresql://* ]] && mapfile -t db_pids < <(database_pids)
  db_before="$(cpu_seconds "${db_pids[@]}")"
  started="$(date +%s.%N)"
  for ((i = 0; i < count; i++)); do
    taskset -c "$load_cpus" "$load" --port="${ports[$i]}" me --connections=32 \
      --seconds="$seconds" --pid="${pids[$i]}" >"$work/me$i.out" &
    loads+=($!)
  done
  wait_loads "$count" me
  ended="$(date +%s.%N)"
  db_after="$(cpu_seconds "${db_pids[@]}")"
  local me_rate me_median me_cpu db_share
  me_rate="$(cat "$work"/me*.out | sed -n 's/.*= \([0-9]*\) requests\/s.*/\1/p' | sum)"
  me_median="$(cat "$work"/me*.out | sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' | mean)"
  # Below 100 %, an instance waits (on the database, or on the load generators' cores).
  me_cpu="$(cat "$work"/me*.out | sed -n 's/.*server CPU \([0-9.]*\)% of one core.*/\1/p' | mean)"
  db_share="$(awk -v a="$db_before" -v b="$db_after" -v s="$started" -v e="$ended" \
    'BEGIN { printf "%.0f %%", 100 * (b - a) / (e - s) }')"
  # Per CPU second, which a busy machine moves less than the rates: /api/me answered per second
  # of the instances' CPU, and the database's CPU for a thousand of them a second.
  local me_per_core db_per_thousand
  me_per_core="$(awk -v r="$me_rate" -v c="$me_cpu" -v n="$count" \
    'BEGIN { if (c > 0) printf "%.0f", r * 100 / (c * n) }')"
  db_per_thousand="$(awk -v d="${db_share% %}" -v r="$me_rate" \
    'BEGIN { if (r > 0) printf "%.0f %%", d * 1000 / r }')"
  if [[ ${#db_pids[@]} -eq 0 ]]; then
    db_share="in-process"
    db_per_thousand="-"
  fi

  local rss_before=()
  for ((i = 0; i < count; i++)); do rss_before+=("$(rss_kb "${pids[$i]}")"); done
  for ((i = 0; i < count; i++)); do
    taskset -c "$load_cpus" "$load" --port="${ports[$i]}" tables --tables="$tables" \
      --seconds="$seconds" --pid="${pids[$i]}" >"$work/tables$i.out" &
    loads+=($!)
  done
  wait_loads "$count" tables
  local shares=() grown=()
  for ((i = 0; i < count; i++)); do
    shares+=("$(sed -n 's/.*server CPU \([0-9.]*\)% of one core.*/\1/p' "$work/tables$i.out")")
    grown+=("$(( $(peak_kb "${pids[$i]}") - ${rss_before[$i]} ))")
  done
  local share per_core mb_per_thousand log_mb
  share="$(printf '%s\n' "${shares[@]}" | mean)"
  per_core="$(awk -v t="$tables" -v s="$share" 'BEGIN { if (s > 0) printf "%.0f", t * 100 / s }')"
  mb_per_thousand="$(printf '%s\n' "${grown[@]}" | awk -v t="$tables" \
    '{ s += $1; n++ } END { printf "%.1f", s / n / 1024 * 1000 / t }')"
  log_mb="$(cat "$work"/instance*.log | wc -c | awk '{ printf "%.1f", $1 / 1048576 }')"
  stop_instances
  printf '| %-24s | %9s | %8s ms | %6s %% | %9s | %10s | %10s | %9s | %7s %% | %11s | %9s | %9s | %6s |\n' \
    "$name" "$me_rate" "$me_median" "$me_cpu" "$me_per_core" "$db_share" "$db_per_thousand" "$((tables * count))" "$share" "$per_core" \
    "$(awk -v s="$share" -v t="$tables" 'BEGIN { printf "%.1f %%", s * 1000 / t }')" \
    "$mb_per_thousand MB" "$log_mb"
}

wait_loads() { # wait_loads COUNT KIND: every load generator of the kind ended well
  local i
  for job in "${loads[@]}"; do wait "$job" || true; done
  loads=()
  for ((i = 0; i < $1; i++)); do
    grep -q ' 0 errors' "$work/$2$i.out" ||
      { echo "cluster_load: $2 load on instance $i: $(cat "$work/$2$i.out")" >&2; exit 1; }
  done
}

echo "server: $server; $seconds s per figure; $tables practice tables per instance; access log on"
printf '| %-24s | %9s | %11s | %8s | %9s | %10s | %10s | %9s | %9s | %11s | %9s | %9s | %6s |\n' \
  "configuration" "me/s" "me median" "me CPU" "me/core" "db CPU" "db/1000me" "tables" "table CPU" "tables/core" \
  "CPU/1000p" "MB/1000p" "log MB"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n' "--------------------------" "-----------" \
  "-------------" "----------" "-----------" "------------" "------------" "-----------" "-----------" "-------------" \
  "-----------" "-----------" "--------"
n=0
for row in $rows; do
  case "$row" in
    sqlite)
      n=$((n + 1))
      measure "SQLite, 1 instance" 1 "$work/sqlite$n.db"
      ;;
    pg[0-9]*)
      if [[ ! -f "$work/postgres/uri" ]]; then
        DROVIK_PG_DURABLE=1 "$root/tests/server/support/throwaway-postgres" start "$work/postgres"
      fi
      # A fresh database for each row, so that no row reads another's accounts.
      base="$(cat "$work/postgres/uri")"
      n=$((n + 1))
      "${DROVIK_PG_BIN:-/usr/lib/postgresql/15/bin}/psql" "$base" -qc "CREATE DATABASE row_$n"
      measure "PostgreSQL, ${row#pg} instance$([[ ${row#pg} -gt 1 ]] && echo s)" "${row#pg}" "${base%/*}/row_$n"
      ;;
    *) echo "cluster_load: unknown row $row (sqlite or pgN)" >&2; exit 2 ;;
  esac
done
