#!/usr/bin/env bash
# The reads of the settings file in one start and close of the calculator itself, with a file
# that another program wrote just before the start: started under an X server, its window
# waited for, ended with `mirvane --quit` (which saves). Counted with strace: the read() calls
# on the settings file that returned bytes.
#
#   bench/settings_reads.sh [BUILD_DIR]   (needs strace)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
bin="$build/bin"
. "$here/bench_display.sh"
need_programs mirvane settings_memory window_start
command -v strace >/dev/null || { echo "needs strace" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'stop_display; rm -rf "$tmp"' EXIT
start_display
settings="$XDG_CONFIG_HOME/MIRVANE.INI"
"$bin/settings_memory" --write utf8 0 "$settings"
"$bin/window_start" wait "ミルヴァン３号" mirvane \
  strace -f -qq -y -e trace=read -o "$tmp/trace" "$bin/mirvane" >"$tmp/pid" </dev/null
pid=$(head -n1 "$tmp/pid")
"$bin/mirvane" --quit
while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
echo "reads of the settings file in one start and close: $(grep -E 'read\([0-9]+<[^>]*/MIRVANE\.INI>' "$tmp/trace" | grep -cvE '= 0$')"
