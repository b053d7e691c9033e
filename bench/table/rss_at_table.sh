#!/usr/bin/env bash
# Resident memory of the game at the table: one practice round of self-play against a local
# server (360 x 640, headless), sampled from /proc when the round's "my turn" screenshot appears.
# Prints the resident and peak sizes beside the aim, the largest mappings with their owners
# and, with gdb installed, who made each anonymous mapping of 4 MiB or more at start-up.
# Not a test: it prints the figures.
#
#   bench/table/rss_at_table.sh [BUILD]   (default build)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
AIM_MB=32
WORK="$(mktemp -d)"
SERVER_PID="" CLIENT_PID=""
cleanup() {
  for pid in $CLIENT_PID $SERVER_PID; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
unset DISPLAY WAYLAND_DISPLAY

"$BUILD/server/app/drovik-server" --port=0 --db="$WORK/server.db" --time-scale=0.7 \
  --no-rate-limit --wait-for-players --deal-seed=7 --cards="$ROOT/client/data/cards.json" \
  2>"$WORK/server.log" &
SERVER_PID=$!
PORT=""
for _ in $(seq 100); do
  PORT="$(sed -n 's/.*listening on [^ ]*:\([0-9][0-9]*\).*/\1/p' "$WORK/server.log" | head -n 1)"
  [ -n "$PORT" ] && break
  sleep 0.1
done
[ -n "$PORT" ] || { echo "the server did not start" >&2; cat "$WORK/server.log" >&2; exit 1; }

# The run's own save folder and resource folder, so its screenshots are its own.
mkdir -p "$WORK/data" "$WORK/res"
ln -s "$ROOT/client/data" "$WORK/res/data"
ln -s "$ROOT/client/assets" "$WORK/res/assets"
SHOT="$WORK/res/tools/out/shots/10_my_turn.png"
DROVIK_API="http://127.0.0.1:$PORT" DROVIK_DATA_DIR="$WORK/data" DROVIK_RESOURCES="$WORK/res" \
  "$BUILD/client/drovik" --autotest --rounds=1 --room=practice --window=360x640 \
  >"$WORK/out" 2>"$WORK/err" &
CLIENT_PID=$!
for _ in $(seq 1200); do
  [ -e "$SHOT" ] && break
  kill -0 "$CLIENT_PID" 2>/dev/null || { echo "the game ended before its turn:" >&2; tail "$WORK/err" >&2; exit 1; }
  sleep 0.05
done
[ -e "$SHOT" ] || { echo "no turn within 60 s" >&2; exit 1; }
cp "/proc/$CLIENT_PID/status" "$WORK/status"
cp "/proc/$CLIENT_PID/smaps" "$WORK/smaps"

rss_kb="$(awk '/^VmRSS:/ { print $2 }' "$WORK/status")"
hwm_kb="$(awk '/^VmHWM:/ { print $2 }' "$WORK/status")"
awk -v r="$rss_kb" -v h="$hwm_kb" -v aim="$AIM_MB" 'BEGIN {
  printf "resident at the table: %.1f MB (peak %.1f MB)   aim: <= %d MB\n", r / 1024, h / 1024, aim }'
echo "largest mappings by resident size (kB; anonymous ones named by their neighbours' kind):"
# Each mapping's name (a file, [heap], [stack], or none) and its resident size, summed per name.
awk '
  /^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anonymous]" : $6); next }
  /^Rss:/ { rss[name] += $2 }
  END { for (n in rss) if (rss[n] > 0) printf "%8d  %s\n", rss[n], n }' "$WORK/smaps" |
  sort -rn | head -n 12
echo "single anonymous mappings of 4 MiB or more resident (kB):"
awk '
  /^[0-9a-f]+-[0-9a-f]+ / { range = $1; anon = ($6 == ""); next }
  /^Rss:/ { if (anon && $2 >= 4096) printf "%8d  %s\n", $2, range }' "$WORK/smaps"

if command -v gdb >/dev/null 2>&1; then
  echo "who maps 4 MiB or more of anonymous memory while the game starts (first frames of each):"
  # The first screen is enough: the audio device and the first atlas pages are made by then.
  mkdir -p "$WORK/data2"
  # Anonymous (flag 0x20) maps of 4 MiB or more: length in rsi, flags in rcx at the call.
  cat >"$WORK/gdb" <<'GDB'
set breakpoint pending on
break mmap if $rsi >= 4194304 && ($rcx & 0x20) != 0
commands
silent
printf "  mmap of %lu bytes from:\n", $rsi
bt 8
continue
end
run
GDB
  DROVIK_API="http://127.0.0.1:$PORT" DROVIK_DATA_DIR="$WORK/data2" DROVIK_RESOURCES="$WORK/res" \
    timeout 120 gdb -q -batch -nx -x "$WORK/gdb" \
    --args "$BUILD/client/drovik" --exit-after-first-frame --window=360x640 2>/dev/null |
    grep -E '^  mmap|^#[0-9]' | sed -E 's/ \(.*\) at / at /; s/0x[0-9a-f]+ in //; s/^#/    #/'
else
  echo "(install gdb to see who makes the large anonymous mappings)"
fi
