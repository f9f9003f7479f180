#!/usr/bin/env bash
# Without a session bus address the D-Bus library forks the whole process to run dbus-launch.
# Where none is installed, the program names the standard bus place instead, which the
# programs it starts (here the help viewer) see too; where dbus-launch is on PATH or installed
# the address stays unset, and D-Bus runs it as before.
# Usage: session_bus_test.sh PATH_TO_MIRVANE
set -uo pipefail

program=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
work=$(mktemp -d)
xvfb=
copy=
cleanup() {
  [ -n "$copy" ] && kill "$copy" 2>/dev/null
  # The bus an installed dbus-launch started for the display.
  local bus
  for bus in $(sed -n 's/^DBUS_SESSION_BUS_PID=//p' "$work"/home/.dbus/session-bus/* 2>/dev/null); do
    kill "$bus" 2>/dev/null
  done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
wait_until() {
  for _ in $(seq 100); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}

source "$(dirname "$0")/../support/xvfb.sh"
start_own_xvfb "$work" || { fail "Xvfb did not start"; exit 1; }
xvfb=$xvfb_pid
export LC_ALL=C.UTF-8 LANGUAGE=
unset DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM

# The help viewer writes down the bus address it was given.
mkdir -p "$work/viewer" "$work/launch"
printf '#!/bin/sh\nprintf "%%s\\n" "${DBUS_SESSION_BUS_ADDRESS-unset}" >"%s/seen.tmp"\nmv "%s/seen.tmp" "%s/seen"\n' \
  "$work" "$work" "$work" >"$work/viewer/xdg-open"
printf '#!/bin/sh\ntouch "%s/launched"\nexit 1\n' "$work" >"$work/launch/dbus-launch"
chmod +x "$work/viewer/xdg-open" "$work/launch/dbus-launch"

window_names() {
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    printf '[%s] ' "$(xdotool getwindowname "$w" 2>/dev/null)"
  done
}

# usage: run_case NAME PATH EXPECTED_ADDRESS
run_case() {
  local name=$1 path=$2 expected=$3
  rm -rf "$work/run" "$work/config" "$work/seen" "$work/launched"
  mkdir -m 700 "$work/run" "$work/config"
  XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" PATH="$path" "$program" >"$work/$name.log" 2>&1 &
  copy=$!
  local window=
  wait_until 'window=$(xdotool search --name "ミルヴァン３号" 2>/dev/null | tail -n1); [ -n "$window" ]' ||
    { fail "$name: no window"; return; }
  # The help button's access key; no window manager gives the focus.
  xdotool windowfocus "$window" 2>/dev/null
  wait_until 'xdotool key --window "$window" alt+h; [ -s "$work/seen" ] || { sleep 0.4; [ -s "$work/seen" ]; }' ||
    fail "$name: the help viewer was not started; windows: $(window_names); the program said: $(cat "$work/$name.log")"
  [ "$(cat "$work/seen" 2>/dev/null)" = "$expected" ] ||
    fail "$name: the viewer was given '$(cat "$work/seen" 2>/dev/null)', not '$expected'"
  XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" "$program" --quit ||
    fail "$name: --quit was not taken"
  wait "$copy"
  copy=
}

if [ -e /usr/bin/dbus-launch ]; then
  # Installed (dbus-x11, which desktops such as xfce4 bring): the D-Bus library runs it before
  # it searches PATH, so no stand-in can take its place, and the real one starts a bus for the
  # display and notes its address in the home folder.
  echo "dbus-launch is installed: the case without it and the stand-in's are left out"
  mkdir -p "$work/home"
  HOME=$work/home run_case installed_dbus_launch "$work/viewer:/usr/bin:/bin" unset
  noted=$(ls "$work/home/.dbus/session-bus/" 2>/dev/null)
  [ -n "$noted" ] || fail "installed_dbus_launch: D-Bus did not run /usr/bin/dbus-launch"
else
  run_case without_dbus_launch "$work/viewer:/usr/bin:/bin" "unix:path=$work/run/bus"
  [ -e "$work/launched" ] && fail "without_dbus_launch: dbus-launch ran"
  run_case with_dbus_launch "$work/viewer:$work/launch:/usr/bin:/bin" unset
  [ -e "$work/launched" ] || fail "with_dbus_launch: D-Bus did not run dbus-launch, so the case shows nothing"
fi

[ "$failures" -eq 0 ] || exit 1
echo "session bus: all cases passed"
