#!/usr/bin/env bash
# The browser client's figures: what a visitor downloads (gzip, as the server sends it), time
# from navigation to the first drawn frame in headless Chromium, CPU per frame at the table, and
# the wasm heap. Not a test: it prints the figures.
#
#   bench/web/run_page_figures.sh [BUILD] [WEB_BUILD]   (defaults build, build-web; ./dev web first)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
PAGE="$(cd "${2:-$ROOT/build-web}/page" && pwd)"
CACHE="${DROVIK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/drovik}"
export NODE_PATH="$CACHE/playwright-core-1.64.1/node_modules"
[ -d "$NODE_PATH/playwright-core" ] || { echo "run tests/web/run once first (it installs playwright-core)" >&2; exit 2; }
WORK="$(mktemp -d)"
SERVER_PID=""
trap '[ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null; rm -rf "$WORK"' EXIT
"$BUILD/server/app/drovik-server" --port=0 --db="$WORK/db" --no-rate-limit --time-scale=0.7 \
  --cards="$ROOT/client/data/cards.json" --web="$PAGE" 2>"$WORK/log" &
SERVER_PID=$!
PORT=""
for _ in $(seq 100); do
  PORT="$(sed -n 's/.*listening on [^ ]*:\([0-9][0-9]*\).*/\1/p' "$WORK/log" | head -n 1)"
  [ -n "$PORT" ] && break
  sleep 0.1
done
ORIGIN="http://localhost:$PORT"

echo "transferred (gzip where the server compresses):"
total=0
for f in index.html drovik-page.js drovik.js drovik.wasm drovik.data sw.js manifest.webmanifest; do
  n="$(node -e '
    const http = require("http");
    http.get(process.argv[1], { headers: { "accept-encoding": "gzip" } }, (r) => {
      let n = 0; r.on("data", (c) => n += c.length); r.on("end", () => console.log(n));
    });' "$ORIGIN/$f")"
  raw="$(stat -c %s "$PAGE/$f")"
  printf '  %-22s %9d bytes (%d unpacked)\n' "$f" "$n" "$raw"
  total=$((total + n))
done
awk -v n="$total" 'BEGIN { printf "  %-22s %9d bytes (%.2f MB)\n", "all", n, n / 1e6 }'

echo "first frame, three cold loads (fresh profile each):"
for i in 1 2 3; do
  node "$ROOT/tests/web/page_run.js" "$ORIGIN/?autotest&rounds=0" "$WORK/load$i" 120 >/dev/null 2>&1 || true
  sed -n 's/.*"first_frame_ms":\([0-9.]*\).*/  \1 ms/p' "$WORK/load$i/figures.json"
done
echo "one round at practice: CPU per frame at the table (mean over 60 frames, worst sample), wasm heap:"
node "$ROOT/tests/web/page_run.js" "$ORIGIN/?autotest&rounds=1&room=practice" "$WORK/round" 300 >/dev/null 2>&1 || true
cat "$WORK/round/figures.json"
