#!/usr/bin/env bash
# A refused second copy, from exec to exit, its request to the running copy included, against
# an empty main linked against Qt Widgets; the two are started in alternation, round after round.
#
#   bench/refused_copy.sh [BUILD_DIR] [ROUNDS] [STARTS_PER_ROUND]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rounds=${2:-5}
starts=${3:-20}
bin="$build/bin"
. "$here/bench_display.sh"
need_programs mirvane empty_main window_start
tmp=$(mktemp -d)
first=""
# The running copy saves its settings as it ends: wait for it before the folder goes.
cleanup() {
  if [ -n "$first" ] && kill "$first" 2>/dev/null; then
    for _ in $(seq 500); do kill -0 "$first" 2>/dev/null || break; sleep 0.01; done
  fi
  stop_display
  rm -rf "$tmp"
}
trap cleanup EXIT
start_display

# The running copy, its window shown.
"$bin/window_start" wait "ミルヴァン３号" mirvane "$bin/mirvane" >"$tmp/first"
first=$(cat "$tmp/first")

# One start; appends "<ms>" to $tmp/<kind>.<round>. A copy that is not refused would stay:
# the time limit ends the benchmark then instead of letting it hang.
start_one() {
  local kind=$1 round=$2 program
  case $kind in
    copy) program="$bin/mirvane" ;;
    empty) program="$bin/empty_main" ;;
  esac
  read -r ms status < <(timeout 10 "$bin/window_start" exit "$program" || echo "- timeout")
  # The refused copy's own exit status is the program's business; only a hang is a failure.
  if [ "$status" = timeout ]; then
    echo "$kind: still running after 10 s" >&2
    exit 1
  fi
  echo "$ms" >>"$tmp/$kind.$round"
}

for kind in empty copy; do start_one "$kind" warm; done
for r in $(seq "$rounds"); do
  for s in $(seq "$starts"); do
    if (((r + s) % 2)); then start_one copy "$r"; start_one empty "$r"
    else start_one empty "$r"; start_one copy "$r"; fi
  done
done
kill -0 "$first" 2>/dev/null || { echo "the running copy has gone" >&2; exit 1; }

echo "rounds: $rounds x $starts starts of each, alternating"
for r in $(seq "$rounds"); do
  c=$(median <"$tmp/copy.$r"); e=$(median <"$tmp/empty.$r")
  awk -v r="$r" -v c="$c" -v e="$e" 'BEGIN {
    printf "round %d medians: empty main %.2f ms, refused copy %.2f ms (%.3fx)\n", r, e, c, c / e }'
done
c=$(cat "$tmp"/copy.[0-9]* | median); e=$(cat "$tmp"/empty.[0-9]* | median)
awk -v c="$c" -v e="$e" 'BEGIN {
  printf "exec to exit (median of all): empty main linked against Qt Widgets %.2f ms, refused copy %.2f ms\n", e, c
  printf "ratio refused copy / empty main: %.3f (target <= 1.00; stretch: the copy at most 5 ms)\n", c / e }'
