#!/usr/bin/env bash
# The bots' strength table: every pairing of random, trivial, easy and strong, at three players
# and head to head, plus the four pairings the strong bot is held to at full length.
#   bench/bots/run_strength.sh [BUILD_DIR] [ROUNDS_PER_ROW] [THREADS]
# 20,000 rounds per row of the aims take about ten minutes on four idle cores.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
rounds="${2:-20000}"
threads="${3:-4}"
program="$build/bench/bots/bot_strength"
[[ -x "$program" ]] || { echo "run_strength: build bot_strength first ($program)" >&2; exit 1; }
echo "## The strong bot's aims"
"$program" --rounds="$rounds" --threads="$threads" --only=aims
echo
echo "## Every pairing"
"$program" --rounds="$((rounds / 10 > 0 ? rounds / 10 : 1))" --threads="$threads"
