#!/usr/bin/env bash
# CPU of the game left alone on its first screen (a first start: the onboarding screen over the
# lobby's sky), headless at 360 x 640, as a share of one core, beside the aim. Start-up is left
# out: the game's CPU time is read from /proc after a settling time and again SECONDS later.
# Not a test: it prints the figure.
#
#   bench/frame/idle_cpu.sh [BUILD] [SECONDS]   (defaults build, 10)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
SECONDS_MEASURED="${2:-10}"
AIM_PERCENT=10
SETTLE=2
WORK="$(mktemp -d)"
GAME_PID=""
trap '[ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null; rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
unset DISPLAY WAYLAND_DISPLAY
# A closed port: no server is looked for or started, and the first screen waits for none.
DROVIK_API="http://127.0.0.1:9" DROVIK_DATA_DIR="$WORK" DROVIK_RESOURCES="$ROOT/client" \
  "$BUILD/client/drovik" --window=360x640 >/dev/null 2>"$WORK/err" &
GAME_PID=$!
ticks() { # user + system clock ticks of the game so far
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$GAME_PID/stat"
}
sleep "$SETTLE"
kill -0 "$GAME_PID" 2>/dev/null || { echo "the game ended:" >&2; cat "$WORK/err" >&2; exit 1; }
start="$(ticks)"
sleep "$SECONDS_MEASURED"
end="$(ticks)"
awk -v t="$((end - start))" -v hz="$(getconf CLK_TCK)" -v s="$SECONDS_MEASURED" -v aim="$AIM_PERCENT" \
  'BEGIN { printf "idle first screen: %.1f %% of a core over %d s   aim: <= %d %%\n", 100 * t / hz / s, s, aim }'
