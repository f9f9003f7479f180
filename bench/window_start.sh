#!/usr/bin/env bash
# Window start: how long the calculator window takes to appear, against an empty Qt dialog,
# both started afresh under one X server in alternation; and the calculator's resident memory.
#
#   bench/window_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
bin="$build/bin"
for f in mirvane empty_dialog window_start; do
  [ -x "$bin/$f" ] || { echo "missing $bin/$f (configure with -DMIRVANE_BENCH=ON)" >&2; exit 2; }
done

tmp=$(mktemp -d)
trap 'kill "${xvfb:-0}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
display=""
for n in $(seq 91 120); do
  [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 0.5
  if kill -0 "$xvfb" 2>/dev/null; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no X server could be started" >&2; exit 2; }
export DISPLAY=$display XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

: >"$tmp/ours"; : >"$tmp/empty"
# One warm-up run each, so both find the libraries and fonts in the page cache.
"$bin/window_start" "empty dialog" 1 "$bin/empty_dialog" >/dev/null
"$bin/window_start" "ミルヴァン３号" 200 "$bin/mirvane" >/dev/null
for _ in $(seq "$runs"); do
  "$bin/window_start" "empty dialog" 1 "$bin/empty_dialog" >>"$tmp/empty"
  rm -f "$XDG_CONFIG_HOME/MIRVANE.INI"
  "$bin/window_start" "ミルヴァン３号" 200 "$bin/mirvane" >>"$tmp/ours"
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
ours=$(cut -d' ' -f1 "$tmp/ours" | median)
empty=$(cut -d' ' -f1 "$tmp/empty" | median)
rss=$(cut -d' ' -f2 "$tmp/ours" | sort -n | tail -1)
rss_empty=$(cut -d' ' -f2 "$tmp/empty" | sort -n | tail -1)
echo "runs: $runs"
echo "empty Qt dialog visible after (median): $empty ms, resident $rss_empty kB"
echo "calculator window visible after (median): $ours ms, resident at most $rss kB"
awk -v o="$ours" -v e="$empty" 'BEGIN {printf "ratio calculator / empty dialog: %.3f (target <= 1.10)\n", o / e}'
awk -v r="$rss" 'BEGIN {printf "resident: %.1f MB (target < 40 MB)\n", r / 1024}'
