#!/usr/bin/env bash
# Peak resident memory of the calculator itself over a long settings file: started under an X
# server, its window waited for, then ended with `mirvane --quit` or SIGTERM (both save the
# settings); the peak is the kernel's, through /usr/bin/time. Once with the calculator's own
# sections alone, then once for each kind of long file, last written an hour before the start;
# then the UTF-8 file written just before the start, ended each way, and the same without the
# calculator's sections, so that the first save adds every key.
#
#   bench/settings_memory_window.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
megabytes=${2:-100}
bin="$build/bin"
. "$here/bench_display.sh"
need_programs mirvane settings_memory window_start
tmp=$(mktemp -d)
trap 'stop_display; rm -rf "$tmp"' EXIT
start_display
settings="$XDG_CONFIG_HOME/MIRVANE.INI"

# Writes "<file MB> <peak MB>" to $tmp/result for one run over the file as it stands:
# run_one [old|fresh] [quit|term].
run_one() {
  [ "${1:-old}" = old ] && touch -d '1 hour ago' "$settings"
  local pid size
  size=$(stat -c %s "$settings")
  "$bin/window_start" wait "ミルヴァン３号" mirvane \
    /usr/bin/time -f %M -o "$tmp/peak" "$bin/mirvane" >"$tmp/pid" </dev/null
  pid=$(head -n1 "$tmp/pid")
  if [ "${2:-quit}" = quit ]; then
    "$bin/mirvane" --quit
  else
    kill -TERM "$(pgrep -P "$pid" -x mirvane)"
  fi
  while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  awk -v size="$size" -v kb="$(tail -n1 "$tmp/peak")" \
    'BEGIN { printf "%.1f %.1f\n", size / 1e6, kb * 1024 / 1e6 }' >"$tmp/result"
}

"$bin/settings_memory" --write utf8 0 "$settings"
run_one
read -r _ base <"$tmp/result"
printf '%-30s %10s %10s %8s\n' lines "file MB" "peak MB" ratio
printf '%-30s %10s %10.1f\n' "own sections alone" - "$base"
for kind in utf8 cp932 one-cp932; do
  "$bin/settings_memory" --write "$kind" "$megabytes" "$settings"
  run_one
  read -r size peak <"$tmp/result"
  awk -v k="$kind" -v s="$size" -v p="$peak" -v b="$base" \
    'BEGIN { printf "%-30s %10.1f %10.1f %7.2fx\n", k, s, p, (p - b) / s }'
done
# Without the calculator's sections: the lines before "[Input History]", less the first six.
without_own() {
  awk 'NR > 6 && /^\[Input History\]$/ { exit } NR > 6' "$settings" >"$tmp/foreign"
  mv "$tmp/foreign" "$settings"
}
for variant in "fresh quit" "fresh term" "foreign fresh term" "foreign fresh quit"; do
  "$bin/settings_memory" --write utf8 "$megabytes" "$settings"
  set -- $variant
  if [ "$1" = foreign ]; then without_own; shift; label="no own sections,"; else label="utf8,"; fi
  run_one "$1" "$2"
  read -r size peak <"$tmp/result"
  awk -v k="$label $1, $2" -v s="$size" -v p="$peak" -v b="$base" \
    'BEGIN { printf "%-30s %10.1f %10.1f %7.2fx\n", k, s, p, (p - b) / s }'
done
