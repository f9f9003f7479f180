#!/usr/bin/env bash
# Orca speaks each result, error and angle unit once, right after the key or click that made
# it, while the focus stays in the expression box; and it reads the help in the program's own
# window, where no viewer can show it.
# Usage: orca_test.sh MIRVANE
# Orca's speech is read from its debug log ("SPEECH OUTPUT: '...'"), which it writes whatever
# the synthesiser does: speech-dispatcher is given only its dummy output module, so nothing is
# ever heard (without a sound device it does not start at all, and Orca logs all the same).
# KEEP_WORK=1 keeps the work folder and prints what was spoken.
set -uo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
step_timeout=60 # a loaded machine slows Orca down; each step ends as soon as it is heard
work=$(mktemp -d)
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# "Orca version 48.1" (Orca 48) or "43.1" (Orca 43).
orca_major=$(orca --version 2>/dev/null | sed -n 's/^\(Orca version \)\{0,1\}\([0-9][0-9]*\).*/\2/p')

fail() {
  echo "FAIL: $*" >&2
  [ -z "${KEEP_WORK:-}" ] || echo "work: $work" >&2
  echo "--- Orca's last words:" >&2
  spoken | tail -n 40 >&2
  exit 1
}

for tool in orca Xvfb xdotool dbus-run-session /usr/bin/python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/deps.sh test)"
done

# The utterances, one a line, as Orca sent them to the synthesiser.
spoken() {
  sed -n "s/^.*SPEECH OUTPUT: '\\(.*\\)'\\( *\\[*{.*\\)\\?$/\\1/p" "$work/orca.debug" 2>/dev/null |
    sed 's/ *$//'
}

# What Orca said with a dialog open: from its title until the Escape that closes it was pressed
# (the Nth, in $work/escapes). The program takes the key in as Orca does, and Orca 48 may tell
# what the program did with it (the window the focus goes back to) before the key itself.
said_while_open() {
  local pressed
  pressed=$(sed -n "$2p" "$work/escapes")
  [ -n "$pressed" ] || return
  awk -v title="SPEECH OUTPUT: '$1 dialog" -v pressed="$pressed" '
    index($0, title) { open = 1 }
    open && /SPEECH OUTPUT: / && $1 < pressed' "$work/orca.debug" |
    sed "s/^.*SPEECH OUTPUT: '\\(.*\\)'\\( *\\[*{.*\\)\\?$/\\1/"
}

# An announcement as Orca says it: alone (Qt 6.8: an announcement) or with the role of the
# notification that carries it (Qt 6.4), with a full stop at the end.
said() { spoken | grep -c -x -F -e "$1" -e "$1." -e "notification $1" -e "notification $1."; }

wait_until() {
  local i
  for ((i = 0; i < step_timeout * 10; i++)); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}

mkdir -p "$work/home/.config" "$work/run" "$work/orca"
chmod 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
export XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
export LANG=C.UTF-8 LC_ALL=C.UTF-8 # Orca's own words in English
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' \
  >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"

source "$here/../support/xvfb.sh"
start_own_xvfb "$work" || fail "Xvfb did not start"
pids+=("$xvfb_pid")

# Everything else inside one private session bus, which the accessibility bus joins.
export work program here step_timeout orca_major
dbus-run-session -- bash -c '
  source "$here/orca_steps.sh"
' 2>"$work/session.err"
status=$?
[ "$status" -eq 0 ] || fail "$(tail -n 1 "$work/session.err")"
grep -h -e "starting it again" -e "KNOWN GAP" "$work/session.err" >&2 || true

# Each text once: neither lost nor told twice.
for text in 42 数式に誤りがあります 255 "HEX FF" RAD; do
  n=$(said "$text")
  [ "$n" -eq 1 ] || fail "\"$text\" was spoken $n times"
done
# The changed line once as news; Orca 48 reads it again as the list's row the Tab goes to.
n=$(spoken | sed '/List with 26 items/,$d' | grep -c -x -F -e $'A*\t=\t5' -e $'notification A*\t=\t5.')
[ "$n" -eq 1 ] || fail "the variables dialog's changed line was spoken $n times"
n=$(spoken | grep -c 'List with 26 items')
[ "$n" -eq 1 ] || fail "the list's 26 rows were told $n times"
# The focus stayed in the expression box: Orca presented the box when the window opened and
# when each of the three dialogs closed (Orca 48 also as the click on HEX gave the focus
# back), never after Enter or Alt+R, nor while a dialog was open.
boxes=4
[ "$orca_major" -lt 48 ] || boxes=5
n=$(spoken | grep -c 'editable combo box')
[ "$n" -eq "$boxes" ] || fail "the expression box was presented $n times, not $boxes"
# Each dialog's title once, and nothing of the calculator while the dialog is open.
escape=0
for title in 変数一覧 ユーザー定義関数 オプション設定; do
  n=$(spoken | grep -c "^$title dialog")
  [ "$n" -eq 1 ] || fail "the title $title was spoken $n times"
  escape=$((escape + 1))
  open=$(said_while_open "$title" "$escape")
  [[ "$(echo "$open" | head -n 1)" == "$title dialog"* ]] || fail "no Escape after the title $title"
  told=$(echo "$open" | grep -e '^ミルヴァン３号' -e 'editable combo box' -e '15\*17')
  [ -z "$told" ] || fail "with $title open, Orca read the calculator: $(echo $told)"
done
[ -z "${KEEP_WORK:-}" ] || spoken
echo PASS
