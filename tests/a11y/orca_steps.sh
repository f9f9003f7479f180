# The steps of orca_test.sh inside its session bus: Orca, then the program, then the keys and
# the click. Each step waits for Orca to have spoken what it answers with.

step_fail() { echo "$*" >&2; exit 1; }

spoken() {
  sed -n "s/^.*SPEECH OUTPUT: '\\(.*\\)'\\( *\\[*{.*\\)\\?$/\\1/p" "$work/orca.debug" 2>/dev/null | sed 's/ *$//'
}
said() { spoken | grep -c -x -F -e "$1" -e "$1." -e "notification $1" -e "notification $1."; }
# Orca writes its log through a buffer, which its next events push out: while waiting, Shift
# (which types nothing) is pressed now and then to make some.
wait_until() {
  local i
  for ((i = 1; i <= step_timeout * 10; i++)); do
    eval "$1" && return 0
    sleep 0.1
    [ $((i % 10)) -ne 0 ] || xdotool key shift
  done
  return 1
}

# Replaces the expression with a text and presses Enter; the number of lines spoken before
# Enter is left in $mark.
type_and_enter() {
  local logged
  logged=$(wc -l <"$work/orca.debug")
  xdotool key ctrl+a
  xdotool type --delay 50 "$1"
  # Enter once Orca has taken in the typing, as after a user's pause: the last caret move
  # it is told, read after Enter, would find the text that Enter selects.
  wait_until "tail -n +$logged '$work/orca.debug' | grep -q 'Dequeued object:text-caret-moved.*(${#1}, *0, *0)'" ||
    step_fail "Orca did not follow the typing of $1"
  mark=$(spoken | wc -l)
  xdotool key Return
}

# From the Enter key on, until the result, the box is not read again: no deleted selection,
# no expression (the echo of the last key typed may still come after Enter).
box_quiet_since() {
  local told
  told=$(spoken | tail -n +$(($1 + 1)) | sed -n '/^return$/,$p' | grep -x -F -e 'Selection deleted.' -e "$2" -e selected)
  [ -z "$told" ] || step_fail "after Enter on $2, Orca read the box again: $(echo $told)"
}

# Since a click on a button, the box is not presented again, nor its text or selection.
box_quiet_since_click() {
  local told
  told=$(spoken | tail -n +$(($1 + 1)) | grep -F 'editable combo box'
    spoken | tail -n +$(($1 + 1)) | grep -x -F -e "$2" -e "$2." -e selected -e selected.)
  [ -z "$told" ] || step_fail "after the click, Orca read the box again: $(echo $told)"
}

# Escape closes the dialog, and Orca comes back to the expression box once more.
escape_to_calculator() {
  local boxes
  boxes=$(spoken | grep -c 'editable combo box')
  press_escape
  wait_until "[ \$(spoken | grep -c 'editable combo box') -gt $boxes ]" ||
    step_fail "Esc did not bring Orca back to the calculator"
}

# The moment of each Escape, which the checks afterwards compare with Orca's log.
press_escape() {
  date +%T.%6N >>"$work/escapes"
  xdotool key Escape
}

# Orca does not start beside another of the same user (another session's screen reader, or
# another run of this test): it waits for that one to end.
wait_for_other_orcas() {
  local i
  for ((i = 0; i < 2400; i++)); do
    pgrep -u "$(id -u)" -x orca >/dev/null || return 0
    sleep 0.1
  done
  step_fail "another Orca of this user ran for 240 s: $(pgrep -a -u "$(id -u)" -x orca | tr '\n' ' ')"
}

start_orca() {
  wait_for_other_orcas
  orca -u "$work/orca" --debug-file "$work/orca.debug" >/dev/null 2>&1 &
  orca_pid=$!
}
# A loaded machine now and then leaves a starting Orca silent on the accessibility bus: it is
# started once more before the test gives up, and what it last logged is shown.
start_orca
if ! step_timeout=30 wait_until "[ \$(spoken | wc -l) -gt 0 ]"; then
  echo "Orca was silent for 30 s after its start; starting it again" >&2
  kill "$orca_pid" 2>/dev/null
  wait "$orca_pid"
  mv "$work/orca.debug" "$work/orca.first.debug" 2>/dev/null
  start_orca
  wait_until "[ \$(spoken | wc -l) -gt 0 ]" ||
    step_fail "Orca did not start speaking; it last logged: $(tail -n 3 "$work/orca.debug" 2>/dev/null | tr '\n' ' ')"
fi

# An xdg-open that finds no viewer: the program shows its help in a window of its own.
mkdir -p "$work/noviewer"
printf '#!/bin/sh\nexit 3\n' >"$work/noviewer/xdg-open"
chmod +x "$work/noviewer/xdg-open"
PATH="$work/noviewer:$PATH" "$program" >/dev/null 2>&1 &
program_pid=$!
# Orca has followed the focus into the expression box.
wait_until "spoken | grep -q '^数式'" || step_fail "Orca did not reach the expression box"

type_and_enter '6*7'
wait_until "[ \$(said 42) -ge 1 ]" || step_fail "the result 42 was not spoken"
box_quiet_since "$mark" '6*7'
type_and_enter '5+'
wait_until "[ \$(said 数式に誤りがあります) -ge 1 ]" || step_fail "the error was not spoken"
type_and_enter '15*17'
wait_until "[ \$(said 255) -ge 1 ]" || step_fail "the result 255 was not spoken"
box_quiet_since "$mark" '15*17'
hex=$(/usr/bin/python3 "$here/atspi_find.py" centre HEX) || step_fail "no HEX button on the bus"
xdotool mousemove $hex
mark=$(spoken | wc -l)
xdotool click 1
wait_until "[ \$(said 'HEX FF') -ge 1 ]" || step_fail "the base click's HEX FF was not spoken"
# Qt 6.4: the click's round trip of the focus is not told. (Qt 6.8 tells it: its bridge must
# see the box again, or Orca 48 reads the box into the next dialog's opening.)
[ "$orca_major" -ge 48 ] || box_quiet_since_click "$mark" '15*17'
xdotool key alt+r
wait_until "[ \$(said RAD) -ge 1 ]" || step_fail "Alt+R's RAD was not spoken"
# The variables dialog: its title read as it opens; 変更 (Enter) tells the changed line while
# the focus stays in the value field.
xdotool key alt+v
wait_until "spoken | grep -q '^変数一覧 dialog'" || step_fail "the variables dialog's title was not spoken"
logged=$(wc -l <"$work/orca.debug")
xdotool type 5 # over the value shown, selected
wait_until "tail -n +$logged '$work/orca.debug' | grep -q 'Dequeued object:text-changed:insert.*(0, *1, *5)'" ||
  step_fail "Orca did not follow the typing of 5"
xdotool key Return
wait_until "[ \$(said $'A*\t=\t5') -ge 1 ]" || step_fail "the changed line A* = 5 was not spoken"
# Tab: the list, with its number of rows, in the dialog still there after the change.
xdotool key Tab
wait_until "spoken | grep -q 'List with 26 items'" || step_fail "Tab: the list's 26 rows were not told"
escape_to_calculator
# The functions dialog: its title.
xdotool key alt+u
wait_until "spoken | grep -q '^ユーザー定義関数 dialog'" || step_fail "the functions dialog's title was not spoken"
escape_to_calculator
# The options dialog: its title, and a check box with its access key.
xdotool key alt+o
wait_until "spoken | grep -q '^オプション設定 dialog'" || step_fail "the options dialog's title was not spoken"
xdotool key Tab
wait_until "spoken | grep -A1 '^ミルヴァンの常駐 check box' | grep -q 'Alt+R'" ||
  step_fail "the check box's access key Alt+R was not spoken"
escape_to_calculator
# The help window is read: its title, then the document line by line at the caret. It stays
# open: closing it gives the expression box back, which Orca would present once more.
xdotool key alt+h
wait_until "spoken | grep -q '^ミルヴァン３号 ヘルプ'" || step_fail "the help window was not named"
# Orca names the window as it activates, and takes in the focus on its text after (Orca 43
# says so, Orca 48 only logs it): a caret moved before that is not read at the caret.
if [ "${orca_major:-0}" -ge 48 ]; then
  wait_until "grep -q \"Locus of focus is \\[label: 'ミルヴァン３号 ヘルプ'\\]\" '$work/orca.debug'" ||
    step_fail "Orca did not take in the focus on the help document"
else
  wait_until "spoken | grep -q '^ミルヴァン３号 ヘルプ label'" ||
    step_fail "Orca did not take in the focus on the help document"
fi
xdotool key Down
wait_until "spoken | grep -q '^ミルヴァン３号は、計算式をキーボードから入力して'" ||
  step_fail "the help document was not read at the caret"
# Anything told late is in the log once Orca has ended, which writes out the rest.
sleep 1
kill "$program_pid" 2>/dev/null
wait "$program_pid"
kill "$orca_pid" 2>/dev/null
wait "$orca_pid"
exit 0
