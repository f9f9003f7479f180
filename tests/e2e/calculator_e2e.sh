#!/usr/bin/env bash
# The real program on its own X server: type, Enter, copy with Alt+C, read the clipboard,
# close with Esc and read the settings file; a second copy is refused with 255 and adds no
# window; SIGTERM and SIGINT (Ctrl+C in the terminal) save the settings and end with 0; a
# read-only settings file stays as it is and the window still closes.
# Usage: calculator_e2e.sh PATH_TO_MIRVANE
set -uo pipefail

program=$1
title='ミルヴァン３号'
step_timeout=${MIRVANE_E2E_STEP_TIMEOUT:-30} # seconds per step, at most

for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
app_pids=()

cleanup() {
  for pid in "${app_pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs a condition every tenth of a second until it holds or the step's time is up.
wait_until() {
  local deadline=$((SECONDS + step_timeout))
  until eval "$1"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# A display of our own.
source "$(dirname "$0")/../support/xvfb.sh"
start_own_xvfb "$work" || fail "Xvfb did not start"

export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
settings="$XDG_CONFIG_HOME/MIRVANE.INI"

windows() { xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null; }
window_count() { windows | wc -l; }

# The calculator is the program's one window here (no tray, so no icon); the widest, should
# another ever show.
calculator_window() {
  local w best= best_width=0 WIDTH
  for w in $(windows); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    if [ "$WIDTH" -gt "$best_width" ]; then best=$w; best_width=$WIDTH; fi
  done
  echo "$best"
}

start_program() {
  "$program" >>"$work/program.log" 2>&1 &
  app_pid=$!
  app_pids+=("$app_pid")
  timeout "$step_timeout" xdotool search --sync --onlyvisible --name "^${title}\$" >/dev/null ||
    fail "no window appeared"
  wait_until '[ "$(window_count)" -ge 1 ]' || fail "the calculator window did not open"
  [ "$(window_count)" -eq 1 ] || fail "more than the calculator window showed"
  calc=$(calculator_window)
  timeout "$step_timeout" xdotool windowfocus --sync "$calc" || fail "the calculator took no focus"
}

type_and_enter() {
  timeout "$step_timeout" xdotool type --delay 20 "$1" || fail "typing $1"
  timeout "$step_timeout" xdotool key Return || fail "pressing Enter"
}

clipboard() { timeout 2 xclip -o -selection clipboard 2>/dev/null; }

# Calculates and copies the result with Alt+C: once the clipboard holds it, the program has
# handled the keys (a signal sent sooner could overtake them).
calculate_and_copy() {
  type_and_enter "$1"
  timeout "$step_timeout" xdotool key alt+c || fail "pressing Alt+C"
  local want=$2
  wait_until '[ "$(clipboard)" = "$want" ]' || fail "clipboard holds '$(clipboard)', not $want"
}

# The exit status of the program started last, waited for at most one step.
exit_status() {
  local deadline=$((SECONDS + step_timeout))
  while kill -0 "$app_pid" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the program did not end"
    sleep 0.1
  done
  wait "$app_pid"
}

setting() { grep -a -m1 "^$1=" "$settings" | cut -d= -f2-; }

# 1. First start without a settings file: calculate, copy, close with Esc.
[ -e "$settings" ] && fail "a settings file before the first start"
start_program
calculate_and_copy '1+2*3' 7
timeout "$step_timeout" xdotool key Escape || fail "pressing Esc"
exit_status
status=$?
[ "$status" -eq 0 ] || fail "closing with Esc ended with $status"
[ "$(setting History0)" = '1+2*3' ] || fail "History0 is '$(setting History0)'"
[ "$(setting A)" = 0 ] || fail "variable A is '$(setting A)'"
[ "$(setting Expr5)" = '' ] && grep -q '^Expr5=' "$settings" || fail "no empty Expr5"
grep -q 'Position' "$settings" && fail "a position was written for a window never moved"

# 2. A second copy while the first runs: refused with 255, and no new window.
start_program
before=$(window_count)
timeout "$step_timeout" "$program" >>"$work/program.log" 2>&1
status=$?
[ "$status" -eq 255 ] || fail "the second copy ended with $status, not 255"
[ "$(window_count)" -eq "$before" ] || fail "the second copy left a window"
kill -0 "$app_pid" 2>/dev/null || fail "the first copy did not survive the second"

# 3. SIGTERM while the window is open: the settings are saved and the exit status is 0.
timeout "$step_timeout" xdotool windowfocus --sync "$calc" || fail "refocusing the calculator"
calculate_and_copy 'B=5' 5
kill -TERM "$app_pid"
exit_status
status=$?
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with $status"
[ "$(setting History0)" = 'B=5' ] || fail "after SIGTERM History0 is '$(setting History0)'"
[ "$(setting History1)" = '1+2*3' ] || fail "after SIGTERM History1 is '$(setting History1)'"
[ "$(setting B)" = 5 ] || fail "after SIGTERM B is '$(setting B)'"

# 4. SIGINT, as Ctrl+C in the starting terminal sends it: saved like SIGTERM.
start_program
calculate_and_copy 'C=9' 9
kill -INT "$app_pid"
exit_status
status=$?
[ "$status" -eq 0 ] || fail "SIGINT ended the program with $status"
[ "$(setting History0)" = 'C=9' ] || fail "after SIGINT History0 is '$(setting History0)'"
[ "$(setting C)" = 9 ] || fail "after SIGINT C is '$(setting C)'"
[ "$(setting B)" = 5 ] || fail "after SIGINT B is '$(setting B)'"
ls "$XDG_CONFIG_HOME" | grep -q '\.tmp' && fail "a temporary file was left beside the settings"

# 5. A read-only settings file is never replaced: the window still closes, and one line on
#    standard error says the settings were not saved.
chmod 444 "$settings"
cp "$settings" "$work/before.ini"
start_program
type_and_enter 'D=4'
timeout "$step_timeout" xdotool key Escape || fail "pressing Esc"
exit_status
status=$?
[ "$status" -eq 0 ] || fail "closing over a read-only settings file ended with $status"
cmp -s "$settings" "$work/before.ini" || fail "the read-only settings file was replaced"
[ "$(grep -c 'not saved' "$work/program.log")" -eq 1 ] ||
  fail "not one message about the unsaved settings: $(cat "$work/program.log")"

echo "PASS"
