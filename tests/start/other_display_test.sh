#!/usr/bin/env bash
# A second start on another display than the running copy's (the same user, logged in twice)
# brings that copy's calculator up where it is, which shows nothing here: it says in one line
# where the running copy is. A start on the copy's own display says nothing.
# Usage: other_display_test.sh PATH_TO_MIRVANE
set -uo pipefail

program=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
work=$(mktemp -d)
servers=()
first=
cleanup() {
  [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

source "$(dirname "$0")/../support/xvfb.sh"
mkdir -p "$work/a" "$work/b"
start_own_xvfb "$work/a" || { fail "Xvfb did not start"; exit 1; }
servers+=("$xvfb_pid")
display_a=$DISPLAY
start_own_xvfb "$work/b" || { fail "a second Xvfb did not start"; exit 1; }
servers+=("$xvfb_pid")
display_b=$DISPLAY

mkdir -m 700 "$work/run" "$work/config"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
DISPLAY=$display_a "$program" 2>"$work/first.err" &
first=$!
for _ in $(seq 100); do
  [ -S "$work/run/MirvaneFrameClass.socket" ] && break
  sleep 0.1
done

# usage: second_start DISPLAY EXPECTED_STATUS EXPECTED_LINE ARGS... ("" for no line)
second_start() {
  local display=$1 expected=$2 line=$3
  shift 3
  DISPLAY=$display timeout 20 "$program" "$@" 2>"$work/err"
  local code=$?
  [ "$code" -eq "$expected" ] || fail "$* on $display ended with $code, not $expected: $(cat "$work/err")"
  [ "$(cat "$work/err")" = "$line" ] ||
    fail "$* on $display said '$(cat "$work/err")', not '$line'"
}
second_start "$display_b" 255 \
  "mirvane: another copy runs on X11 display $display_a (it was asked to bring its calculator up there)"
second_start "$display_b" 0 \
  "mirvane: another copy runs on X11 display $display_a (it was asked to show its About box there)" \
  --about
second_start "$display_a" 255 ""
second_start "$display_a.0" 255 ""
# A Wayland session with XWayland: a start that takes Wayland finds the copy on its X11 here.
if command -v weston >/dev/null; then
  weston --backend=headless-backend.so --socket=wl-mirvane-other --idle-time=0 \
    >"$work/weston.log" 2>&1 &
  servers+=("$!")
  for _ in $(seq 100); do
    [ -S "$work/run/wl-mirvane-other" ] && break
    sleep 0.1
  done
  (
    failures=0 # counted here, given back as the status
    unset QT_QPA_PLATFORM
    export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wl-mirvane-other
    second_start "$display_a" 255 ""
    exit "$failures"
  )
  failures=$((failures + $?))
else
  echo "SKIP (no weston): a Wayland session with XWayland"
fi
second_start "$display_b" 0 "" --quit
wait "$first"
code=$?
first=
[ "$code" -eq 0 ] || fail "the copy ended with $code: $(cat "$work/first.err")"

[ "$failures" -eq 0 ] || exit 1
echo "other display: all cases passed"
