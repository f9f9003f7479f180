#!/usr/bin/env bash
# Window close: Esc in the calculator's window (not resident, a full settings file, so the
# window opens at start and its close saves and ends the program) against Esc in the floor
# program's dialog, from the key until the process has exited, in alternating order.
#
#   bench/window_close.sh [BUILD_DIR] [ROUNDS] [CLOSES_PER_ROUND] [SETTLE_MS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rounds=${2:-3}
closes=${3:-7}
settle=${4:-400}
bin="$build/bin"
. "$here/bench_display.sh"
need_programs mirvane floor window_start
tmp=$(mktemp -d)
trap 'stop_display; rm -rf "$tmp"' EXIT
start_display

title="ミルヴァン３号"
settings="$XDG_CONFIG_HOME/MIRVANE.INI"
. "$here/full_settings.sh"

# One close of one kind; appends "<ms> <exit status>" to $tmp/<kind>.<round>.
close_one() {
  local kind=$1 round=$2
  case $kind in
    floor) "$bin/window_start" close "$title" floor "$settle" "$bin/floor" ;;
    full) full_settings >"$settings"
          "$bin/window_start" close "$title" mirvane "$settle" "$bin/mirvane" ;;
  esac >>"$tmp/$kind.$round"
}

# A warm-up close each, so that both find the libraries and fonts in the page cache.
for kind in floor full; do close_one "$kind" warm; done
# The close saves: the file must still hold what the window loaded, and no socket stay.
grep -q '^History19=' "$settings" || { echo "the close lost the history" >&2; exit 1; }
[ -z "$(find "$XDG_RUNTIME_DIR" -type s)" ] || { echo "the close left a socket" >&2; exit 1; }

kinds=(floor full)
for r in $(seq "$rounds"); do
  for s in $(seq "$closes"); do
    k=$(((r + s) % 2))
    for i in 0 1; do close_one "${kinds[$(((k + i) % 2))]}" "$r"; done
  done
done

if grep -hv ' 0$' "$tmp"/floor.* "$tmp"/full.*; then
  echo "a program ended with a status other than 0" >&2
  exit 1
fi
col() { cat "$tmp/$1".[0-9]* | cut -d' ' -f1; }
echo "rounds: $rounds x $closes closes of each, alternating, $settle ms after the window mapped"
for r in $(seq "$rounds"); do
  f=$(cut -d' ' -f1 "$tmp/floor.$r" | median)
  u=$(cut -d' ' -f1 "$tmp/full.$r" | median)
  awk -v r="$r" -v f="$f" -v u="$u" 'BEGIN {
    printf "round %d medians: floor %.2f ms, calculator %.2f ms (%.3fx)\n", r, f, u, u / f }'
done
f=$(col floor | median); u=$(col full | median)
awk -v f="$f" -v u="$u" 'BEGIN {
  printf "Esc to exit (median of all): floor %.2f ms, calculator with full settings %.2f ms\n", f, u
  printf "ratio calculator / floor: %.3f (target <= 1.00)\n", u / f }'
