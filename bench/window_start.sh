#!/usr/bin/env bash
# Window start and resident memory: the calculator, with no settings file and with a full one,
# against the floor program (a bare Qt dialog with a few controls and Japanese text), all
# started afresh under one X server in alternating order, round after round.
#
#   bench/window_start.sh [BUILD_DIR] [ROUNDS] [STARTS_PER_ROUND]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rounds=${2:-3}
starts=${3:-7}
bin="$build/bin"
. "$here/bench_display.sh"
need_programs mirvane floor window_start
tmp=$(mktemp -d)
trap 'stop_display; rm -rf "$tmp"' EXIT
start_display

title="ミルヴァン３号"
settings="$XDG_CONFIG_HOME/MIRVANE.INI"

. "$here/full_settings.sh"

# One start of one kind; appends "<ms> <kB>" to $tmp/<kind>.<round>.
start_one() {
  local kind=$1 round=$2
  case $kind in
    floor) "$bin/window_start" map "$title" floor "$bin/floor" ;;
    empty) rm -f "$settings"
           "$bin/window_start" map "$title" mirvane "$bin/mirvane" ;;
    full) full_settings >"$settings"
          "$bin/window_start" map "$title" mirvane "$bin/mirvane" ;;
  esac >>"$tmp/$kind.$round"
}

# A warm-up start each, so that all find the libraries and fonts in the page cache.
for kind in floor empty full; do start_one "$kind" warm; done

kinds=(floor empty full)
for r in $(seq "$rounds"); do
  for s in $(seq "$starts"); do
    # The order turns each time, so that none always runs first or last.
    k=$(((r + s) % 3))
    for i in 0 1 2; do start_one "${kinds[$(((k + i) % 3))]}" "$r"; done
  done
done

col() { cat "$tmp/$1".[0-9]* | cut -d' ' -f"$2"; }
echo "rounds: $rounds x $starts starts of each, alternating"
for r in $(seq "$rounds"); do
  f=$(cut -d' ' -f1 "$tmp/floor.$r" | median)
  e=$(cut -d' ' -f1 "$tmp/empty.$r" | median)
  u=$(cut -d' ' -f1 "$tmp/full.$r" | median)
  awk -v r="$r" -v f="$f" -v e="$e" -v u="$u" 'BEGIN {
    printf "round %d medians: floor %.1f ms, calculator %.1f ms (%.3fx), full settings %.1f ms (%.3fx)\n",
      r, f, e, e / f, u, u / f }'
done
f=$(col floor 1 | median); e=$(col empty 1 | median); u=$(col full 1 | median)
fm=$(col floor 2 | median); em=$(col empty 2 | median); um=$(col full 2 | median)
awk -v f="$f" -v e="$e" -v u="$u" -v fm="$fm" -v em="$em" -v um="$um" 'BEGIN {
  printf "window mapped (median of all): floor %.1f ms, calculator %.1f ms, with full settings %.1f ms\n", f, e, u
  printf "ratio calculator / floor: %.3f; with full settings: %.3f (target <= 0.95)\n", e / f, u / f
  printf "resident 1 s after the window (median): floor %.1f MB, calculator %.1f MB (%+.1f MB), with full settings %.1f MB (%+.1f MB) (target <= +1 MB)\n",
    fm / 1024, em / 1024, (em - fm) / 1024, um / 1024, (um - fm) / 1024 }'
