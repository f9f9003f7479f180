#!/usr/bin/env bash
# The program before the toolkit: a refused second copy, --quit, --help and a usage error
# end without mapping a Qt library; the window library is found only beside the program
# (../lib/mirvane/), whatever LD_LIBRARY_PATH or the current folder say, and a program
# without it says so and ends with 1. Without a Japanese font the program says so and runs.
# Usage: launcher_test.sh PATH_TO_MIRVANE
set -uo pipefail

program=$1
work=$(mktemp -d)
first=
cleanup() {
  [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir -m 700 "$work/run" "$work/config"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen

# Runs the program with the loader's file log; fails the case when a Qt library was mapped.
# usage: no_qt NAME EXPECTED_CODE ARGS...
no_qt() {
  local name=$1 expected=$2
  shift 2
  LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld.$name" "$program" "$@" >"$work/out" 2>"$work/err"
  local code=$?
  [ "$code" -eq "$expected" ] || fail "$name: ended with $code, not $expected: $(cat "$work/err")"
  if cat "$work/ld.$name".* 2>/dev/null | grep -q 'file=libQt6'; then
    fail "$name: loaded Qt"
  fi
}

no_qt help 0 --help
no_qt usage_error 2 --nonsense
no_qt quit_none_running 1 --quit
grep -qx 'mirvane: no copy of the calculator is running' "$work/err" || fail "--quit said: $(cat "$work/err")"

"$program" &
first=$!
for _ in $(seq 100); do
  [ -S "$work/run/MirvaneFrameClass.socket" ] && break
  sleep 0.1
done
[ -S "$work/run/MirvaneFrameClass.socket" ] || fail "the first copy opened no request channel"
no_qt refused 255
no_qt quit 0 --quit
for _ in $(seq 100); do
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$first" 2>/dev/null && fail "the first copy did not end on --quit"
wait "$first"
code=$?
first=
[ "$code" -eq 0 ] || fail "the first copy ended with $code"

# Without a Japanese font the program says so once and runs all the same: a copy that sees
# only a Latin font takes a --quit; one that sees the machine's fonts says nothing.
mkdir -p "$work/latin" "$work/fc-cache"
latin=$(fc-list --format '%{file}\n' ':lang=en' 2>/dev/null | while read -r f; do
  fc-query -f '%{lang}' "$f" 2>/dev/null | grep -qw ja || { echo "$f"; break; }
done)
[ -n "$latin" ] && cp "$latin" "$work/latin/"
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
  "$work/latin" "$work/fc-cache" >"$work/latin.conf"
for fonts in latin machine; do
  if [ "$fonts" = latin ]; then
    FONTCONFIG_FILE="$work/latin.conf" "$program" 2>"$work/fonts.err" &
  else
    "$program" 2>"$work/fonts.err" &
  fi
  first=$!
  for _ in $(seq 100); do
    [ -S "$work/run/MirvaneFrameClass.socket" ] && break
    sleep 0.1
  done
  "$program" --quit || fail "$fonts fonts: the program took no --quit"
  wait "$first"
  code=$?
  first=
  [ "$code" -eq 0 ] || fail "$fonts fonts: the program ended with $code"
  said=$(grep -c 'no Japanese font' "$work/fonts.err")
  [ "$fonts" = latin ] && expected=1 || expected=0
  [ "$said" -eq "$expected" ] || fail "$fonts fonts: said $said times: $(cat "$work/fonts.err")"
done

# A copy of the program without its library: neither the environment nor the current folder
# lends it one.
mkdir -p "$work/alone/bin"
cp "$program" "$work/alone/bin/mirvane"
real_library=$(dirname "$program")/../lib/mirvane
cp "$real_library/libmirvane_gui.so" "$work/"
(cd "$work" && LD_LIBRARY_PATH=$real_library "$work/alone/bin/mirvane" >"$work/out" 2>"$work/err")
code=$?
[ "$code" -eq 1 ] || fail "without its library the program ended with $code"
grep -q "^mirvane: cannot load the calculator's window library: .*alone/bin/../lib/mirvane/libmirvane_gui.so" \
  "$work/err" || fail "without its library the program said: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "launcher: all cases passed"
exit "$failures"
