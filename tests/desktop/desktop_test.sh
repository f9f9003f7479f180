#!/usr/bin/env bash
# One check of the real program on one desktop of its own (see desktop.sh for the desktops).
# Usage: desktop_test.sh MIRVANE SNI_HOST DESKTOP_PROBE DESKTOP CHECK
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
# MIRVANE_DESKTOP_SHOTS=folder keeps screenshots of the steps worth looking at there;
# MIRVANE_DESKTOP_STEP_TIMEOUT=seconds bounds each wait (30 unless told).
# One check by hand, from the build folder:
#   bash ../tests/desktop/desktop_test.sh bin/mirvane bin/sni_host bin/desktop_probe sni sni_menu
set -uo pipefail

# A session bus of its own for every desktop; the bus ends with the test.
if [ -z "${MIRVANE_DESKTOP_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
  MIRVANE_DESKTOP_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

program=$1 sni_host=$2 probe=$3 check=$5
source "$(dirname "$0")/desktop.sh"
start_desktop "$4"

about_title='このミルヴァンについて'
no_actions='_NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_WM_ACTION_RESIZE'

# The dialogs the calculator opens, as "keys|caption".
calculator_dialogs=(
  "alt+a|$about_title"
  'alt+o|オプション設定'
  'alt+v|変数一覧'
  'alt+u|ユーザー定義関数'
)

# The running copy holds its lock and listens on its channel; a start before then would race.
wait_until_listening() {
  wait_until "ls -l /proc/$app_pid/fd 2>/dev/null | grep -q '\\.lock\$'" ||
    fail "the program took no lock"
  wait_until "[ -n \"\$(find '$XDG_RUNTIME_DIR' -name '*.socket' -type s)\" ]" ||
    fail "the program opened no request channel"
}

start_plain() {
  seed_settings "$@"
  launch
  wait_for_calculator
  wait_until_listening
}

start_resident() {
  seed_settings '[Option]' 'Resident=1' "$@"
  launch
  wait_until_listening
}

# The calculator, opened in a resident copy by a second start.
open_by_second_start() {
  run_copy
  [ "$copy_status" -eq 255 ] || fail "a second start ended with $copy_status, not 255"
  wait_for_calculator "a second start did not open the calculator"
}

# Once the program has had its chance to make another (see settled).
expect_one_calculator() {
  settled && [ "$(calculator_count)" -eq 1 ] ||
    fail "$(calculator_count) calculator windows ($(toplevels | tr '\t\n' ' ;')), or the program ended"
}

# Nothing of the program on the screen but, where a tray exists, its icon.
shows_nothing() {
  [ "$(toplevel_count)" -eq 0 ] || return 1
  is_wayland && return 0
  local w icon
  icon=$(tray_icon)
  for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    [ "$(printf '0x%x' "$w")" = "$icon" ] || return 1
  done
}

quit_and_check_saved() {
  run_copy --quit
  [ "$copy_status" -eq 0 ] || fail "mirvane --quit ended with $copy_status, not 0"
  exit_status
  local status=$?
  [ "$status" -eq 0 ] || fail "after --quit the program ended with $status"
  settings_saved || fail "--quit did not save the settings: $(head -c 300 "$settings")"
}

# --- checks on every desktop ---------------------------------------------------------------

# The desktop is what it claims, as Qt sees it; with a tray, a plain Qt tray icon works there.
check_desktop() {
  local expected
  case "$desktop" in
  wayland) expected='platform=wayland tray=0' ;;
  wayland-sni) expected='platform=wayland tray=1' ;;
  x11) expected='platform=xcb tray=0' ;;
  *) expected='platform=xcb tray=1' ;;
  esac
  local seen
  seen=$("$probe")
  [ "$seen" = "$expected" ] || fail "Qt sees '$seen', not '$expected'"
  has_sni && check_sni_host_round_trip
  [ "$desktop" = x11-tray ] && check_xembed_round_trip
  return 0
}

# A plain Qt tray icon reaches sni_host: its menu is read with the disabled entry, a click
# and an activation reach the icon.
check_sni_host_round_trip() {
  "$probe" icon >"$work/icon.log" 2>&1 &
  app_pid=$!
  app_pids+=("$app_pid")
  wait_until '[ -n "$("$sni_host" items)" ]' || fail "the test icon did not register"
  local menu
  menu=$("$sni_host" menu) || fail "the test icon's menu cannot be read"
  [ "$(printf '%s\n' "$menu" | cut -f2- | tr '\t\n' '|;')" = "1|standard|Open;0|standard|Locked;1|separator|;1|standard|Quit;" ] ||
    fail "the test icon's menu reads as: $menu"
  "$sni_host" activate || fail "activate failed"
  wait_until "grep -q '^activated' '$work/icon.log'" || fail "Activate did not reach the icon"
  "$sni_host" click Open || fail "click failed"
  wait_until "grep -q '^triggered Open' '$work/icon.log'" || fail "a click did not reach the icon"
  "$sni_host" click Quit
  exit_status || fail "the test icon did not end"
  wait_until '[ -z "$("$sni_host" items)" ]' || fail "the test icon stays registered after its end"
}

check_xembed_round_trip() {
  "$probe" icon >"$work/icon.log" 2>&1 &
  app_pid=$!
  app_pids+=("$app_pid")
  wait_until tray_has_icon || fail "the tray embedded no icon"
  click_tray 1
  wait_until "grep -q '^activated' '$work/icon.log'" || fail "a click on the tray did not activate the icon"
  click_tray 3
  wait_until "grep -q '^menu' '$work/icon.log'" || fail "a right click on the tray opened no menu"
  timeout "$step_timeout" xdotool key Escape
}

# Plain: the calculator is the one window, made once, also when it is to stay on top.
check_plain_opens() {
  local extra
  for extra in '' 'Top Most Window=1'; do
    seed_settings '[Option]' "$extra"
    launch
    wait_for_calculator
    shot "plain${extra:+-topmost}"
    expect_one_calculator
    [ "$(toplevel_count)" -eq 1 ] || fail "windows besides the calculator: $(toplevels | tr '\t\n' ' ;')"
    if is_wayland; then
      [ "$(toplevels_made)" -eq 1 ] || fail "$(toplevels_made) toplevels were made for one calculator"
    fi
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null
  done
}

# The icon, where a tray is, comes once the start is done; then nothing else shows.
check_resident_hidden() {
  start_resident
  if has_sni || [ "$desktop" = x11-tray ]; then
    wait_for_tray_icon
  fi
  settled && shows_nothing || fail "a resident start showed: $(toplevels | tr '\t\n' ' ;')"
  shot resident
  if is_wayland; then
    [ "$(toplevels_made)" -eq 0 ] || fail "a resident start made $(toplevels_made) toplevels"
  fi
}

# Measured over five seconds once the start has run its course: what a busy loop or a timer
# that fires too often would use.
expect_idle() {
  settled || fail "the program did not answer"
  local lines_before used lines
  lines_before=$(wc -l <"$app_log")
  used=$(cpu_ms_over 5)
  [ "$used" -lt 300 ] || fail "$used ms of CPU time in five idle seconds"
  if is_wayland; then
    lines=$(($(wc -l <"$app_log") - lines_before))
    [ "$lines" -lt 100 ] || fail "$lines Wayland messages in five idle seconds"
  fi
}

check_idle_plain() {
  start_plain
  expect_idle
}

check_idle_resident() {
  start_resident
  expect_idle
}

# The libraries a process has mapped, one a line.
mapped_libraries() { awk '$6 ~ /\.so/ { print $6 }' "/proc/$1/maps" | sort -u; }

# What a resident copy makes ready while idle is what its calculator's window uses: it maps no
# library that a copy showing the window does not (an OpenGL driver the window never loads
# would hold tens of MB).
check_idle_resident_libraries() {
  start_plain
  settled || fail "the program did not answer"
  mapped_libraries "$app_pid" >"$work/window.libraries"
  quit_and_check_saved
  start_resident
  settled || fail "the program did not answer"
  local extra
  extra=$(mapped_libraries "$app_pid" | comm -23 - "$work/window.libraries")
  [ -z "$extra" ] || fail "an idle resident copy maps what its window does not: $(echo $extra)"
}

check_second_start_plain() {
  start_plain
  run_copy
  [ "$copy_status" -eq 255 ] || fail "the second start ended with $copy_status, not 255"
  expect_one_calculator
  [ "$(toplevel_count)" -eq 1 ] || fail "windows besides the calculator: $(toplevels | tr '\t\n' ' ;')"
  # Wayland lets no client raise itself without a token: a calculator not in front may be
  # shown anew, once.
  if is_wayland; then
    [ "$(toplevels_made)" -le 2 ] || fail "one second start made $(toplevels_made) toplevels"
  fi
}

check_second_start_resident() {
  start_resident
  open_by_second_start
  shot opened
  expect_one_calculator
  run_copy
  [ "$copy_status" -eq 255 ] || fail "a third start ended with $copy_status, not 255"
  expect_one_calculator
}

# The program's window got the keyboard after it asked to be activated.
keyboard_since_activation() {
  client_requests |
    awk '/xdg_activation_v1@[0-9]+\.activate\(/ { a = 1 } a && /wl_keyboard@[0-9]+\.enter\(/ { e = 1 } END { exit !e }'
}

# A summon from a key binding or a launcher: the launcher's window has the focus and gets a
# token from the compositor, and the start it makes passes the token on with its request; the
# compositor brings the calculator to the front, which takes the focus from the launcher.
check_summon_with_token() {
  local launcher="${probe%/*}/activation_client" mode=active token
  [ -x "$launcher" ] || skip "activation_client was not built (no Wayland client library)"
  [ "$desktop" = wayland-mutter ] && mode=key
  start_plain
  # The launcher's window comes after the calculator has come up, or the calculator takes the
  # focus from it.
  wait_until has_keyboard || fail "the calculator never had the keyboard"
  "$launcher" "$mode" >"$work/launcher.log" 2>&1 &
  desk_pids+=("$!")
  wait_until "grep -qx active '$work/launcher.log'" || fail "the launcher's window never had the focus"
  [ "$mode" = key ] && press_remote_key
  wait_until "grep -q '^token ' '$work/launcher.log'" || fail "the compositor granted no token"
  token=$(sed -n 's/^token //p' "$work/launcher.log")
  XDG_ACTIVATION_TOKEN=$token run_copy
  [ "$copy_status" -eq 255 ] || fail "the summon ended with $copy_status, not 255"
  wait_until "grep -qx inactive '$work/launcher.log'" || fail "the launcher kept the focus"
  # The compositor may move the focus as the request comes, before its line is logged.
  wait_until "client_requests | grep -qF 'activate(\"$token\"'" || fail "the program did not pass the token on"
  wait_until keyboard_since_activation || fail "the calculator got no keyboard after the summon"
  expect_one_calculator
}

# --quit ends a plain copy and a resident one; without a copy, --quit and --about say so once.
check_quit() {
  start_plain
  quit_and_check_saved
  start_resident
  open_by_second_start
  quit_and_check_saved
  local command
  for command in --quit --about; do
    run_copy "$command"
    [ "$copy_status" -eq 1 ] || fail "$command with no copy running ended with $copy_status, not 1"
    [ "$(grep -c . "$work/copy.err")" -eq 1 ] ||
      fail "$command with no copy running said: '$(cat "$work/copy.err")'"
  done
}

# --about shows About, and only one however often it is asked for.
check_about_request() {
  start_resident
  run_copy --about
  [ "$copy_status" -eq 0 ] || fail "--about ended with $copy_status, not 0"
  wait_until '[ "$(count_titled "$about_title")" -eq 1 ]' || fail "--about showed no About"
  shot about
  run_copy --about
  [ "$copy_status" -eq 0 ] || fail "--about with About open ended with $copy_status, not 0"
  settled && [ "$(count_titled "$about_title")" -eq 1 ] ||
    fail "a second --about: $(count_titled "$about_title") About windows, or the program ended"
}

# About asked for from outside while the calculator is open: once OK closes it, what is typed
# next goes into the expression (and Enter calculates it), not into a window without a focus.
check_about_from_outside_keeps_typing() {
  start_plain
  local calc about
  calc=$(calculator)
  run_copy --about
  [ "$copy_status" -eq 0 ] || fail "--about ended with $copy_status, not 0"
  wait_until '[ "$(count_titled "$about_title")" -eq 1 ]' || fail "--about showed no About"
  about=$(windows_titled "$about_title")
  if is_wayland; then
    wait_until has_keyboard || fail "About did not get the keyboard"
  else
    activate "$about"
  fi
  timeout "$step_timeout" xdotool key Return || fail "pressing Return in About"
  wait_until '[ "$(count_titled "$about_title")" -eq 0 ]' || fail "Return did not close About"
  # The calculator gets the keyboard back from the window manager (openbox, weston), as
  # after any dialog; only then is a key its to lose.
  if is_wayland; then
    wait_until has_keyboard || fail "the calculator did not get the keyboard back"
  else
    wait_until '[ "$(active_window)" = "$(printf 0x%x "$calc")" ]' || fail "the calculator was not activated again"
  fi
  timeout "$step_timeout" xdotool key --delay 50 7 asterisk 6 Return || fail "typing 7*6"
  quit_and_check_saved
  [ "$(setting History0)" = '7*6' ] ||
    fail "what was typed after About did not reach the expression: History0=$(setting History0)"
}

# Alt+H to the calculator: on Wayland the keys go where the keyboard is, once it is there.
help_key_to_calculator() {
  if is_wayland; then
    wait_until has_keyboard || fail "the calculator did not get the keyboard"
    timeout "$step_timeout" xdotool key alt+h || fail "pressing alt+h"
  else
    keys_to_calculator alt+h
  fi
}

# A desktop whose xdg-open finds nothing to show the help with (no browser: it says so with
# status 3): Help shows the document in the program's own window, which Esc closes.
check_help_without_viewer() {
  mkdir -p "$work/noviewer"
  printf '#!/bin/sh\nexit 3\n' >"$work/noviewer/xdg-open"
  chmod +x "$work/noviewer/xdg-open"
  seed_settings
  PATH="$work/noviewer:$PATH" launch
  wait_for_calculator
  wait_until_listening
  local help_title='ミルヴァン３号 ヘルプ'
  help_key_to_calculator
  wait_until "[ \"\$(count_titled '$help_title')\" -eq 1 ]" || fail "Help showed no window of its own"
  shot help-window
  if is_wayland; then
    wait_until has_keyboard || fail "the help window did not get the keyboard"
  else
    activate "$(windows_titled "$help_title")"
  fi
  timeout "$step_timeout" xdotool key Escape || fail "pressing Escape"
  wait_until "[ \"\$(count_titled '$help_title')\" -eq 0 ]" || fail "Esc did not close the help window"
  running || fail "the program ended with the help window"
}

# The help's failure box with "Always on top" on: a child of the calculator, above it, with
# the keyboard. The program runs from a copy of its own that has no help beside it.
check_help_failure_over_topmost() {
  mkdir -p "$work/nohelp/bin"
  cp "$program" "$work/nohelp/bin/" || fail "copying the program"
  ln -s "$(cd "${program%/*}/../lib" && pwd)" "$work/nohelp/lib"
  # Away from the screen's centre, where a box without an owner would open.
  seed_settings '[Option]' 'Top Most Window=1' '[Window Position]' 'X Position=40' 'Y Position=60'
  program=$work/nohelp/bin/mirvane launch
  wait_for_calculator
  wait_until_listening
  local calc box
  calc=$(calculator)
  help_key_to_calculator
  # The box has the program's title, as the calculator has.
  wait_until '[ "$(calculator_count)" -eq 2 ]' || fail "Help showed no message box"
  box=$(windows_titled "$title" | grep -vx "$calc" | head -n1)
  shot box
  if is_wayland; then
    wait_until 'client_requests | grep -- "-> xdg_toplevel@$box.set_parent(xdg_toplevel@$calc)" >/dev/null' ||
      fail "the box is not a child of the calculator"
    wait_until has_keyboard || fail "the box did not get the keyboard"
  else
    xprop -id "$box" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$calc")" ||
      fail "the box is not transient for the calculator: $(xprop -id "$box" WM_TRANSIENT_FOR)"
    wait_until '[ "$(active_window)" = "$(printf "0x%x" "$box")" ]' || fail "the box did not get the keyboard"
    stacked_above "$box" "$calc" || fail "the box is under the calculator: $(xprop -root _NET_CLIENT_LIST_STACKING)"
    # Centred on the calculator, within a title bar's height.
    local cx cy bx by
    read -r cx cy < <(window_centre "$calc")
    read -r bx by < <(window_centre "$box")
    [ $(((cx - bx) * (cx - bx) + (cy - by) * (cy - by))) -le 1024 ] ||
      fail "the box is centred at $bx,$by, the calculator at $cx,$cy"
  fi
  timeout "$step_timeout" xdotool key Return || fail "pressing Enter"
  wait_until '[ "$(calculator_count)" -eq 1 ]' || fail "Enter did not close the box"
  running || fail "the program ended with the box"
}

# A request from outside while a dialog is open is not dropped: --about brings the dialog up
# again and is taken, --quit cancels it, saves and ends the program.
check_quit_through_dialog() {
  start_plain
  run_copy --about
  [ "$copy_status" -eq 0 ] || fail "--about ended with $copy_status, not 0"
  wait_until '[ "$(count_titled "$about_title")" -eq 1 ]' || fail "--about showed no About"
  run_copy --about
  [ "$copy_status" -eq 0 ] || fail "--about with About open ended with $copy_status, not 0"
  settled && [ "$(count_titled "$about_title")" -eq 1 ] ||
    fail "a second --about: $(count_titled "$about_title") About windows, or the program ended"
  shot quit-through-dialog
  quit_and_check_saved
}

# What a dock or menu starts from the desktop entry: the entry itself brings the calculator up,
# its actions ask for About and Close, as the icon's menu does.
entry="$(dirname "$0")/../../resources/invalid.mirvane.Mirvane.desktop"

# The command line of the entry (no id) or of one of its actions, with our program in it.
entry_command() {
  local exec
  if [ -z "${1:-}" ]; then
    exec=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$entry")
  else
    exec=$(sed -n "/^\\[Desktop Action $1\\]/,/^\\[/s/^Exec=//p" "$entry")
  fi
  [ -n "$exec" ] || fail "the desktop entry has no Exec for '${1:-the entry}'"
  exec=${exec//%[a-zA-Z]/}
  [ "${exec%% *}" = mirvane ] || fail "the desktop entry starts '$exec'"
  echo "${exec#mirvane}"
}

run_entry() {
  local args
  args=$(entry_command "${1:-}")
  # shellcheck disable=SC2086 # the entry's words, as a launcher splits them
  run_copy $args
}

check_entry_actions() {
  [ -f "$entry" ] || fail "no desktop entry at $entry"
  start_resident
  run_entry
  [ "$copy_status" -eq 255 ] || fail "the entry started again ended with $copy_status, not 255"
  wait_for_calculator "the entry started again did not open the calculator"
  run_entry quit
  [ "$copy_status" -eq 0 ] || fail "the entry's quit action ended with $copy_status, not 0"
  exit_status
  local status=$?
  [ "$status" -eq 0 ] || fail "after the quit action the program ended with $status"
  settings_saved || fail "the quit action did not save the settings"
  start_resident
  run_entry about
  [ "$copy_status" -eq 0 ] || fail "the entry's about action ended with $copy_status, not 0"
  wait_until '[ "$(count_titled "$about_title")" -eq 1 ]' || fail "the about action showed no About"
}

check_sigterm() {
  start_resident
  open_by_second_start
  kill -TERM "$app_pid"
  exit_status
  local status=$?
  [ "$status" -eq 0 ] || fail "SIGTERM ended the program with $status"
  settings_saved || fail "SIGTERM did not save the settings"
}

check_other_signals() {
  local signal status
  for signal in HUP INT; do
    start_plain
    kill -"$signal" "$app_pid"
    exit_status
    status=$?
    [ "$status" -eq 0 ] || fail "SIG$signal ended the program with $status"
    settings_saved || fail "SIG$signal did not save the settings"
    rm -f "$settings"
  done
}

# Fixed size, no minimise or maximise, dialogs owned by the calculator.
# X11: what the window manager allows (_NET_WM_ALLOWED_ACTIONS) and the windows' types, for
# the calculator and each of its dialogs. Wayland: the requests the client made, for the
# calculator and About (the one dialog another copy can open there).
check_window_kinds() {
  start_plain
  local calc
  calc=$(calculator)
  if is_wayland; then
    check_wayland_kinds "$calc"
    return
  fi
  expect_fixed "$calc" calculator
  expect_entry_class "$calc"
  local entry keys caption dialog
  for entry in "${calculator_dialogs[@]}"; do
    keys=${entry%%|*} caption=${entry#*|}
    keys_to_calculator "$keys"
    wait_until "[ -n \"\$(windows_titled '$caption')\" ]" || fail "$keys opened no $caption"
    dialog=$(windows_titled "$caption" | head -n1)
    shot "dialog-$keys"
    expect_fixed "$dialog" "$caption"
    has_atom "$dialog" _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DIALOG ||
      fail "$caption is typed $(atoms "$dialog" _NET_WM_WINDOW_TYPE | tr '\n' ' ')"
    xprop -id "$dialog" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$calc")" ||
      fail "$caption is not transient for the calculator: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
    has_atom "$dialog" _NET_WM_STATE _NET_WM_STATE_MODAL ||
      fail "$caption is not modal: $(atoms "$dialog" _NET_WM_STATE | tr '\n' ' ')"
    activate "$dialog"
    timeout "$step_timeout" xdotool key Escape
    wait_until "[ -z \"\$(windows_titled '$caption')\" ]" || fail "Esc did not close $caption"
  done
}

# A dock ties the window to the desktop entry by its WM_CLASS (the class, the second word).
expect_entry_class() {
  local wanted seen
  wanted=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^StartupWMClass=//p' "$entry")
  seen=$(xprop -id "$1" WM_CLASS 2>/dev/null | sed -n 's/^[^=]*= "[^"]*", "\([^"]*\)"$/\1/p')
  [ -n "$wanted" ] || fail "the desktop entry has no StartupWMClass"
  [ "$seen" = "$wanted" ] || fail "the calculator's WM_CLASS is '$seen', the entry's StartupWMClass '$wanted'"
}

# A launcher that starts the entry (StartupNotify=true) waits for the startup to be completed:
# the program says so on the root window when its window shows, and passes the id on to no
# program it starts (the help viewer here); for a second start, the running copy says so.
check_startup_notification() {
  grep -qx 'StartupNotify=true' "$entry" || fail "the desktop entry has no StartupNotify=true"
  need xev
  xev -root -event property >"$work/xev.log" 2>&1 &
  desk_pids+=("$!")
  mkdir -p "$work/viewer"
  printf '#!/bin/sh\nenv >"%s"\n' "$work/viewer.env" >"$work/viewer/xdg-open"
  chmod +x "$work/viewer/xdg-open"
  seed_settings
  PATH="$work/viewer:$PATH" DESKTOP_STARTUP_ID="mirvane-test-$$_TIME0" launch
  wait_for_calculator
  wait_until "grep -q '(_NET_STARTUP_INFO_BEGIN)' '$work/xev.log'" ||
    fail "no startup message on the root window"
  keys_to_calculator alt+h
  wait_until "[ -s '$work/viewer.env' ]" || fail "Alt+H started no help viewer"
  grep -E '^(DESKTOP_STARTUP_ID|XDG_ACTIVATION_TOKEN)=' "$work/viewer.env" &&
    fail "the help viewer was given the program's startup id"
  # A second start ends at once: the running copy completes its startup for it.
  local before
  before=$(grep -c '(_NET_STARTUP_INFO_BEGIN)' "$work/xev.log")
  DESKTOP_STARTUP_ID="mirvane-second-$$_TIME0" run_copy
  [ "$copy_status" -eq 255 ] || fail "the second start ended with $copy_status, not 255"
  wait_until "[ \$(grep -c '(_NET_STARTUP_INFO_BEGIN)' '$work/xev.log') -gt $before ]" ||
    fail "nobody completed the second start's startup"
  return 0
}

# What the window manager allows, and what the program asks for in its Motif hints: openbox
# lets every window minimise whatever its hints say ("dont let mwm hints kill any buttons"),
# so for minimise only the request can be checked.
expect_fixed() {
  local action hints
  for action in $no_actions; do
    has_atom "$1" _NET_WM_ALLOWED_ACTIONS "$action" && fail "the $2 window allows $action"
  done
  # flags, functions, decorations: minimise and maximise are 0x8 and 0x10 in the functions,
  # 0x20 and 0x40 in the decorations, and bit 0x1 turns either list into "all but"
  hints=($(atoms "$1" _MOTIF_WM_HINTS))
  [ "${#hints[@]}" -ge 3 ] || fail "the $2 window has no Motif hints"
  (( (hints[0] & 1) && !(hints[1] & 0x19) )) ||
    fail "the $2 window asks for the functions ${hints[1]}"
  (( (hints[0] & 2) && !(hints[2] & 0x61) )) ||
    fail "the $2 window asks for the decorations ${hints[2]}"
}

# The last size bounds a toplevel asked for: "min max".
wayland_bounds() {
  local min max
  min=$(client_requests | grep -- "-> xdg_toplevel@$1.set_min_size(" | tail -n1 | sed 's/.*(\(.*\))/\1/')
  max=$(client_requests | grep -- "-> xdg_toplevel@$1.set_max_size(" | tail -n1 | sed 's/.*(\(.*\))/\1/')
  echo "$min|$max"
}

check_wayland_kinds() {
  local bounds about app_id
  # Docks find the launcher, its icon and its actions by the application id.
  app_id=$(client_requests | grep -- "-> xdg_toplevel@$1.set_app_id(" | tail -n1 | sed 's/.*("\(.*\)")/\1/')
  [ "$app_id.desktop" = "$(basename "$entry")" ] ||
    fail "the calculator's application id is '$app_id', not the desktop entry's name"
  bounds=$(wayland_bounds "$1")
  [ "${bounds%|*}" = "${bounds#*|}" ] && [ "${bounds%|*}" != '0, 0' ] && [ -n "${bounds%|*}" ] ||
    fail "the calculator is not of a fixed size: min and max are $bounds"
  run_copy --about
  wait_until '[ "$(count_titled "$about_title")" -eq 1 ]' || fail "--about showed no About"
  about=$(windows_titled "$about_title")
  shot about-over-calculator
  bounds=$(wayland_bounds "$about")
  [ "${bounds%|*}" = "${bounds#*|}" ] && [ -n "${bounds%|*}" ] ||
    fail "About is not of a fixed size: min and max are $bounds"
  local calc=$1
  wait_until 'client_requests | grep -- "-> xdg_toplevel@$about.set_parent(xdg_toplevel@$calc)" >/dev/null' ||
    fail "About is not a child of the calculator"
}

# The program's windows have the keyboard: weston's last word on it was an enter.
has_keyboard() {
  client_requests | grep -E 'wl_keyboard@[0-9]+\.(enter|leave)\(' | tail -n1 | grep -q '\.enter('
}

# Every dialog of the calculator is its modal child (xdg_toplevel.set_parent), which is what a
# compositor places it over the calculator by; where it places it is the compositor's choice
# (weston's is anywhere on the screen). Keys reach the calculator through weston.
check_dialog_parents() {
  start_plain
  local calc entry keys caption dialog
  calc=$(calculator)
  for entry in "${calculator_dialogs[@]}"; do
    keys=${entry%%|*} caption=${entry#*|}
    # Keys typed while no window has the keyboard (between a dialog and its owner) are lost.
    wait_until has_keyboard || fail "the calculator did not get the keyboard back"
    timeout "$step_timeout" xdotool key "$keys" || fail "pressing $keys"
    wait_until "[ -n \"\$(windows_titled '$caption')\" ]" || fail "$keys opened no $caption"
    dialog=$(windows_titled "$caption")
    shot "dialog-$keys"
    # The client may name the parent a moment after the title.
    wait_until 'client_requests | grep -- "-> xdg_toplevel@$dialog.set_parent(xdg_toplevel@$calc)" >/dev/null' ||
      fail "$caption is not a child of the calculator"
    timeout "$step_timeout" xdotool key Escape
    wait_until "[ -z \"\$(windows_titled '$caption')\" ]" || fail "Esc did not close $caption"
  done
}

# A tray that goes away leaves a program that a second start still reaches; a tray that comes
# (back) gets the icon, whose click opens the calculator.
check_tray_follows() {
  start_resident
  wait_for_tray_icon
  stop_tray
  settled || fail "the program ended with the tray"
  open_by_second_start
  expect_one_calculator
  start_again_tray
  wait_for_tray_icon "no icon in the tray that came back"
  # The program heard of the new tray after the old one's end, on the same connection.
  running || fail "the program ended with the tray"
  if ! is_wayland; then
    close_calculator
    reopen
  fi
  expect_one_calculator
}

# A program started before the tray (a panel that starts late): an XEmbed tray gets the icon
# once it is there, and the icon works. Qt 6.4 looks for a StatusNotifierItem host once, the
# first time a tray is asked for, and never again: there the program stays as it was,
# reached by a second start.
check_tray_arrives() {
  stop_tray
  start_resident
  settled && shows_nothing || fail "without a tray a resident start showed a window, or ended"
  start_again_tray
  if has_sni; then
    settled && shows_nothing || fail "a tray that came made the program show or end"
    open_by_second_start
  else
    wait_for_tray_icon "no icon once the tray came"
    reopen
  fi
  expect_one_calculator
}

start_again_tray() {
  if has_sni; then
    start_sni_host
  else
    start_trayer
  fi
}

wait_for_tray_icon() {
  if has_sni; then
    wait_until '[ -n "$("$sni_host" items)" ]' || fail "${1:-no icon registered with the tray}"
  else
    wait_until tray_has_icon || fail "${1:-no icon in the tray}"
  fi
}

# Wayland tells a client no position: a stored one stays as it was, neither applied nor
# overwritten.
check_position_untouched() {
  seed_settings '[Window Position]' 'X Position=123' 'Y Position=45'
  launch
  wait_for_calculator
  wait_until_listening
  quit_and_check_saved
  [ "$(setting 'X Position'),$(setting 'Y Position')" = 123,45 ] ||
    fail "the stored position became $(setting 'X Position'),$(setting 'Y Position')"
}

# The display goes away under the program (its X server or its compositor ends) while a
# dialog is open: the session ends as at a logout, with what was typed saved, and the program
# ends with 9. About opened after the calculation, from the same keyboard, is the proof that
# the calculation was made.
check_display_lost() {
  start_plain
  if [ "$desktop" != wayland ]; then # weston's headless backend has no keyboard
    if is_wayland; then
      wait_until has_keyboard || fail "the calculator did not get the keyboard"
      timeout "$step_timeout" xdotool key --delay 50 E equal 4 3 2 1 Return alt+a ||
        fail "typing into the calculator"
    else
      keys_to_calculator E equal 4 3 2 1 Return alt+a
    fi
    wait_until '[ "$(count_titled "$about_title")" -eq 1 ]' || fail "Alt+A opened no About"
  fi
  kill "$display_pid"
  exit_status
  local status=$?
  [ "$status" -eq 9 ] || fail "with the display gone the program ended with $status, not 9"
  settings_saved || fail "with the display gone the settings were not saved: $(head -c 300 "$settings")"
  if [ "$desktop" != wayland ]; then
    [ "$(setting History0)" = 'E=4321' ] && [ "$(setting E)" = 4321 ] ||
      fail "with the display gone the session's work was lost: $(head -c 400 "$settings")"
  fi
  grep -q '^mirvane: the display went away' "$app_log" || fail "the program did not say the display went away"
}

# --- X11 checks --------------------------------------------------------------------------

# The tray's menu is opened and shut; nothing else happens.
use_tray_menu() {
  case "$desktop" in
  x11-tray)
    choose_in_tray_menu Escape
    wait_until '! tray_menu_open' || fail "Esc did not close the tray menu"
    ;;
  *sni) "$sni_host" menu >/dev/null || fail "the icon's menu cannot be read" ;;
  esac
}

# Brings a resident copy's calculator up the way this desktop offers.
reopen() {
  case "$desktop" in
  x11-tray) click_tray 1 ;;
  *sni) wait_for_tray_icon && "$sni_host" activate ;;
  *) run_copy ;;
  esac
  wait_for_calculator "the calculator did not reopen"
}

close_calculator() {
  keys_to_calculator Escape
  wait_until '[ "$(calculator_count)" -eq 0 ]' || fail "Esc did not close the calculator"
}

expect_position() {
  local at
  wait_until "[ \"\$(client_position \"\$(calculator)\")\" = '$1' ]"
  at=$(client_position "$(calculator)")
  [ "$at" = "$1" ] || fail "$2: the calculator is at $at, not $1"
}

# A moved calculator reopens where it was, after the tray's menu was used, and the next start
# puts it there too, to the pixel, whatever the window manager's frame.
check_position_kept() {
  start_resident
  reopen
  timeout "$step_timeout" xdotool windowmove --sync "$(calculator)" 200 150 >/dev/null 2>&1
  wait_until "[ \"\$(client_position \"\$(calculator)\")\" != '' ]"
  settled || fail "the program ended with the move" # the window manager is done with it
  local moved
  moved=$(client_position "$(calculator)")
  use_tray_menu
  expect_position "$moved" "after the tray menu"
  close_calculator
  use_tray_menu
  reopen
  expect_position "$moved" "reopened"
  close_calculator
  reopen
  expect_position "$moved" "reopened twice"
  quit_and_check_saved
  launch
  wait_until_listening
  reopen
  expect_position "$moved" "at the next start"
}

# Always on top is switched on the calculator as it stands: the same window, the same place.
check_topmost_keeps_position() {
  start_plain
  local calc at
  calc=$(calculator)
  timeout "$step_timeout" xdotool windowmove --sync "$calc" 300 200 >/dev/null 2>&1
  settled || fail "the program ended with the move" # the window manager is done with it
  at=$(client_position "$calc")
  toggle_topmost
  wait_until 'has_atom "$(calculator)" _NET_WM_STATE _NET_WM_STATE_ABOVE' ||
    fail "the calculator is not kept above after ticking 常に手前に表示"
  [ "$(calculator)" = "$calc" ] || fail "ticking 常に手前に表示 made a new window"
  expect_position "$at" "after ticking 常に手前に表示"
  shot topmost
  quit_and_check_saved
  [ "$(setting 'Top Most Window')" = 1 ] || fail "Top Most Window is '$(setting 'Top Most Window')'"
  launch
  wait_for_calculator
  calc=$(calculator)
  wait_until "has_atom '$calc' _NET_WM_STATE _NET_WM_STATE_ABOVE" ||
    fail "a start with Top Most Window=1 is not kept above"
  expect_position "$at" "at the next start"
  toggle_topmost
  wait_until '! has_atom "$(calculator)" _NET_WM_STATE _NET_WM_STATE_ABOVE' ||
    fail "the calculator stays above after unticking 常に手前に表示"
  [ "$(calculator)" = "$calc" ] || fail "unticking 常に手前に表示 made a new window"
  expect_position "$at" "after unticking 常に手前に表示"
}

toggle_topmost() {
  keys_to_calculator alt+o
  wait_until '[ -n "$(windows_titled オプション設定)" ]' || fail "Alt+O opened no options"
  activate "$(windows_titled オプション設定)"
  timeout "$step_timeout" xdotool key --delay 100 alt+m Return
  wait_until '[ -z "$(windows_titled オプション設定)" ]' || fail "the options did not close"
}

iconic() { [ -n "$1" ] && xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }

# A second start brings the calculator to the front and gives it the focus, from behind
# another window and from minimised.
check_second_start_restores() {
  need xmessage
  start_plain
  local calc
  calc=$(calculator)
  xmessage -name blocker -center 'in front' >/dev/null 2>&1 &
  app_pids+=("$!")
  wait_until '[ "$(active_window)" != "$(printf 0x%x "$calc")" ]' ||
    fail "another window did not take the focus"
  run_copy
  [ "$copy_status" -eq 255 ] || fail "the second start ended with $copy_status"
  wait_until '[ "$(active_window)" = "$(printf 0x%x "$calc")" ]' ||
    fail "a second start left the focus on $(active_window), not the calculator"
  timeout "$step_timeout" xdotool windowminimize --sync "$calc" >/dev/null 2>&1
  wait_until "iconic '$calc'" || fail "the window manager did not minimise the calculator"
  run_copy
  [ "$copy_status" -eq 255 ] || fail "the second start ended with $copy_status"
  wait_until "! iconic '\$(calculator)'" || fail "a second start left the calculator minimised"
  wait_until '[ "$(active_window)" = "$(printf 0x%x "$(calculator)")" ]' ||
    fail "a second start did not activate the restored calculator"
}

# The tray icon opens the calculator; a calculator the window manager minimised comes back.
check_tray_click() {
  start_resident
  wait_until tray_has_icon || fail "no icon in the tray"
  click_tray 1
  wait_for_calculator "a click on the tray icon did not open the calculator"
  close_calculator
  click_tray 1
  wait_for_calculator "a click on the tray icon did not reopen the calculator"
  local calc
  calc=$(calculator)
  timeout "$step_timeout" xdotool windowminimize --sync "$calc" >/dev/null 2>&1
  wait_until "iconic '$calc'" || fail "the window manager did not minimise the calculator"
  click_tray 1
  wait_until "! iconic '\$(calculator)'" || fail "a click on the tray icon left the calculator minimised"
  expect_one_calculator
  calc=$(calculator)
  timeout "$step_timeout" xdotool windowminimize --sync "$calc" >/dev/null 2>&1
  wait_until "iconic '$calc'" || fail "the window manager did not minimise the calculator"
  choose_in_tray_menu r
  wait_until "! iconic '\$(calculator)'" || fail "ミルヴァンを使う left the calculator minimised"
  expect_one_calculator
}

# --- StatusNotifierItem checks -------------------------------------------------------------

menu_summary() { "$sni_host" menu | awk -F'\t' '{ printf "%s|%s;", $2, $3 }'; }


# Every entry but the separator is enabled (1) or disabled (0).
menu_all() {
  local want=$1 line
  "$sni_host" menu >"$work/menu" || return 1
  [ -s "$work/menu" ] || return 1
  while IFS=$'\t' read -r _ enabled type _; do
    [ "$type" = separator ] && continue
    [ "$enabled" = "$want" ] || return 1
  done <"$work/menu"
}

check_sni_menu() {
  start_resident
  wait_for_tray_icon
  local menu labels
  menu=$("$sni_host" menu) || fail "the icon's menu cannot be read"
  labels=$(printf '%s\n' "$menu" | cut -f4 | tr -d '_' | tr '\n' ';')
  case "$labels" in
  ミルヴァンを使う*\;このミルヴァンについて*\;\;閉じる*\;) ;;
  *) fail "the icon's menu reads as: $(printf '%s\n' "$menu" | tr '\t\n' '|;')" ;;
  esac
  menu_all 1 || fail "entries of the icon's menu are disabled: $(tr '\t\n' '|;' <"$work/menu")"
  # A host lists the icon by its title and shows the tooltip over it: the program's name.
  local names
  names=$("$sni_host" names) || fail "the icon's names cannot be read"
  [ "$(printf '%s' "$names" | cut -f2-)" = $'ミルヴァン３号\tミルヴァン３号' ] ||
    fail "the icon's id, title and tooltip read as: $(printf '%s' "$names" | tr '\t' '|')"
  "$sni_host" activate
  wait_for_calculator "Activate did not open the calculator"
  if is_wayland; then # no keys there to close it with: the entry finds it open
    "$sni_host" click 'ミルヴァンを使う' || fail "the restore entry cannot be clicked"
    expect_one_calculator
    [ "$(toplevels_made)" -eq 1 ] || fail "the restore entry made the calculator anew"
  else
    close_calculator
    "$sni_host" click 'ミルヴァンを使う' || fail "the restore entry cannot be clicked"
    wait_for_calculator "the restore entry did not open the calculator"
    expect_one_calculator
    local calc how
    for how in activate 'click ミルヴァンを使う'; do
      calc=$(calculator)
      timeout "$step_timeout" xdotool windowminimize --sync "$calc" >/dev/null 2>&1
      wait_until "iconic '$calc'" || fail "the window manager did not minimise the calculator"
      "$sni_host" $how
      wait_until "! iconic '\$(calculator)'" || fail "$how left the calculator minimised"
    done
    expect_one_calculator
  fi
  "$sni_host" click '閉じる' || fail "Close cannot be clicked"
  exit_status
  local status=$?
  [ "$status" -eq 0 ] || fail "Close from the icon's menu ended the program with $status"
  settings_saved || fail "Close from the icon's menu did not save the settings"
}

# While a modal dialog runs, the icon's menu is disabled and what arrives anyway (a click on
# About or Close, an activation, a second start, --about, which is taken and brings the
# dialog up) neither crashes nor ends the program nor opens anything; once the dialog is
# closed, everything works again.
# Usage: check_modal CAPTION HOW (HOW: menu, or the calculator's keys)
check_modal() {
  local caption=$1 how=$2
  if [ "$how" = menu ]; then
    start_resident
    wait_for_tray_icon
    "$sni_host" click 'このミルヴァンについて' || fail "About cannot be clicked"
  else
    start_plain
    wait_for_tray_icon
    keys_to_calculator "$how"
  fi
  wait_until "[ \"\$(count_titled '$caption')\" -eq 1 ]" || fail "$how opened no $caption"
  local dialog
  dialog=$(windows_titled "$caption")
  wait_until 'menu_all 0' || fail "during $caption the icon's menu reads: $(tr '\t\n' '|;' <"$work/menu")"
  shot modal
  local before
  before=$(toplevel_count)
  "$sni_host" click 'このミルヴァンについて'
  "$sni_host" activate
  run_copy --about
  [ "$copy_status" -eq 0 ] || fail "--about during $caption ended with $copy_status, not 0"
  run_copy
  "$sni_host" click '閉じる'
  # Proof that the program had its chance: its menu answers after the clicks it heard, and
  # another copy's answer comes once the loop has run what those posted.
  menu_all 0 && run_copy --about && [ "$copy_status" -eq 0 ] && running &&
    [ "$(toplevel_count)" -eq "$before" ] ||
    fail "during $caption: the program $(running && echo "shows $(toplevels | tr '\t\n' ' ;')" || echo ended)"
  # Brought to the front by --about: Wayland offers no way but to show it anew without a token.
  is_wayland && [ "$(count_titled "$caption")" -eq 1 ] && return 0 # no keys there to close it
  [ "$(windows_titled "$caption")" = "$dialog" ] || fail "$caption was replaced"
  activate "$dialog"
  timeout "$step_timeout" xdotool key Escape
  wait_until "[ \"\$(count_titled '$caption')\" -eq 0 ]" || fail "Esc did not close $caption"
  wait_until 'menu_all 1' || fail "after $caption the icon's menu reads: $(tr '\t\n' '|;' <"$work/menu")"
  running || fail "the program ended with $caption"
  "$sni_host" click '閉じる'
  exit_status
  local status=$?
  [ "$status" -eq 0 ] || fail "Close after $caption ended the program with $status"
}

check_modal_about_from_menu() { check_modal "$about_title" menu; }
check_modal_about_from_calculator() { check_modal "$about_title" alt+a; }
check_modal_options() { check_modal 'オプション設定' alt+o; }
check_modal_variables() { check_modal '変数一覧' alt+v; }
check_modal_functions() { check_modal 'ユーザー定義関数' alt+u; }

# --- XEmbed tray checks -------------------------------------------------------------------

# The tray menu is a window of the program's own on the screen that no window manager frames,
# neither the icon itself nor its tooltip.
tray_menu_open() {
  local w icon
  icon=$(tray_icon)
  for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    w=$(printf '0x%x' "$w")
    [ "$w" = "$icon" ] && continue
    has_atom "$w" _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_TOOLTIP && continue
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}

# Opens the tray menu and chooses entries by their access keys (R restore, A About, C Close).
# A click that comes while the icon is still being embedded is lost, as a user's would be:
# a user clicks again.
choose_in_tray_menu() {
  local attempt
  for attempt in 1 2 3; do
    click_tray 3
    step_timeout=$((step_timeout / 3)) wait_until tray_menu_open && break
    [ "$attempt" -eq 3 ] && fail "three right clicks on the tray icon opened no menu"
  done
  shot tray-menu
  timeout "$step_timeout" xdotool key --delay 100 "$@" || fail "pressing $*"
}

# The same as check_modal, through the XEmbed icon's menu, driven by its access keys: while
# About runs, restore, About and Close chosen there do nothing.
# Usage: check_xembed_modal HOW (HOW: menu, or the calculator's keys)
check_xembed_modal() {
  local how=$1
  if [ "$how" = menu ]; then
    start_resident
    choose_in_tray_menu a
  else
    start_plain
    keys_to_calculator "$how"
  fi
  wait_until "[ \"\$(count_titled '$about_title')\" -eq 1 ]" || fail "$how opened no About"
  local dialog before
  dialog=$(windows_titled "$about_title")
  before=$(toplevel_count)
  # The click and the keys reach the program before another copy's request, whose answer
  # comes from the same loop once it has run what they started: the proof that the program
  # had its chance. While About runs the menu may not open at all.
  click_tray 3
  run_copy --about
  shot modal-menu
  if tray_menu_open; then
    timeout "$step_timeout" xdotool key --delay 100 r a c
    tray_menu_open && timeout "$step_timeout" xdotool key Escape
    run_copy --about
  fi
  [ "$copy_status" -eq 0 ] && running && [ "$(toplevel_count)" -eq "$before" ] ||
    fail "during About: the program $(running && echo "shows $(toplevels | tr '\t\n' ' ;')" || echo ended)"
  [ "$(windows_titled "$about_title")" = "$dialog" ] || fail "About was replaced"
  activate "$dialog"
  timeout "$step_timeout" xdotool key Escape
  wait_until "[ \"\$(count_titled '$about_title')\" -eq 0 ]" || fail "Esc did not close About"
  choose_in_tray_menu c
  exit_status
  local status=$?
  [ "$status" -eq 0 ] || fail "Close after About ended the program with $status"
}

check_xembed_modal_about_from_menu() { check_xembed_modal menu; }
check_xembed_modal_about_from_calculator() { check_xembed_modal alt+a; }

declare -F "check_$check" >/dev/null || fail "no check named $check"
"check_$check"
echo "PASS"
