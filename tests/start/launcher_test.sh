#!/usr/bin/env bash
# The program before the toolkit: a refused second copy, --quit, --help and a usage error
# end without mapping a Qt library; the window library is found only beside the program
# (../lib/mirvane/), whatever LD_LIBRARY_PATH or the current folder say; every start-up
# failure says why in one line and ends with its own status; a copy on a settings file that
# a running copy uses through a link is refused and reaches that copy.
# Without a Japanese font the program says so and runs.
# Usage: launcher_test.sh PATH_TO_MIRVANE
set -uo pipefail

program=$1
work=$(mktemp -d)
first=
cleanup() {
  [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
  wait 2>/dev/null
  [ -n "${ro_user:-}" ] && userdel "$ro_user" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Waits up to 10 s for a copy to open its request channel in the runtime folder $1.
wait_for_channel() {
  for _ in $(seq 100); do
    [ -S "$1/MirvaneFrameClass.socket" ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits up to 10 s for the process $1 to end; false when it still runs.
wait_for_end() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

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
wait_for_channel "$work/run"
[ -S "$work/run/MirvaneFrameClass.socket" ] || fail "the first copy opened no request channel"
no_qt refused 255
no_qt quit 0 --quit
wait_for_end "$first" || fail "the first copy did not end on --quit"
wait "$first"
code=$?
first=
[ "$code" -eq 0 ] || fail "the first copy ended with $code"

# SIGTERM ends a start with 0 from its first moments on: once the program catches it, and once
# it holds the lock, before its window library is loaded.
for moment in caught locked; do
  "$program" &
  first=$!
  for _ in $(seq 1000); do
    if [ "$moment" = caught ]; then
      # Until the exec, the forked shell shows this script's own handlers.
      [ "/proc/$first/exe" -ef "$program" ] || { sleep 0.005 && continue; }
      mask=$(sed -n 's/^SigCgt:\t*//p' "/proc/$first/status" 2>/dev/null)
      [ -n "$mask" ] && (((0x$mask >> 14) & 1)) && break
    else
      ls -l "/proc/$first/fd" 2>/dev/null | grep -q 'MirvaneFrameClass\.lock$' && break
    fi
    sleep 0.005
  done
  kill -TERM "$first"
  wait "$first"
  code=$?
  first=
  [ "$code" -eq 0 ] || fail "SIGTERM once the start $moment: ended with $code, not 0"
done

# A stopped copy (a debugger, SIGSTOP) holds no start for longer than the deadline, however
# many come at once (beyond its queue, connect itself would wait): each says in one line that
# it does not answer and ends with 8. What they asked is not done when the copy resumes: the
# --quit that was told it failed leaves the copy running, which then answers as before.
"$program" &
first=$!
wait_for_channel "$work/run"
"$program" --about >/dev/null 2>&1 # the channel is served: the copy is past its start
kill -STOP "$first"
started=$SECONDS
pids=()
for i in $(seq 12); do
  timeout 30 "$program" >"$work/stopped.$i.out" 2>"$work/stopped.$i.err" &
  pids+=("$!")
done
timeout 30 "$program" --quit 2>"$work/stopped.quit.err"
code=$?
[ "$code" -eq 8 ] || fail "--quit to a stopped copy ended with $code, not 8: $(cat "$work/stopped.quit.err")"
for i in $(seq 12); do
  wait "${pids[i - 1]}"
  code=$?
  [ "$code" -eq 8 ] || fail "start $i beside a stopped copy ended with $code, not 8"
  [ "$(grep -c . "$work/stopped.$i.err")" -eq 1 ] &&
    grep -q '^mirvane: the running copy does not answer: ' "$work/stopped.$i.err" ||
    fail "start $i beside a stopped copy said: '$(cat "$work/stopped.$i.err")'"
done
[ $((SECONDS - started)) -le 12 ] || fail "the starts beside a stopped copy took $((SECONDS - started)) s"
kill -CONT "$first"
"$program" --about 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || fail "--about after the copy resumed ended with $code: $(cat "$work/err")"
kill -0 "$first" 2>/dev/null || fail "the copy carried out a --quit that was reported as failed"
"$program" --quit || fail "the resumed copy took no --quit"
wait_for_end "$first" || fail "the resumed copy did not end on --quit"
wait "$first"
first=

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
  wait_for_channel "$work/run"
  "$program" --quit || fail "$fonts fonts: the program took no --quit"
  wait "$first"
  code=$?
  first=
  [ "$code" -eq 0 ] || fail "$fonts fonts: the program ended with $code"
  said=$(grep -c 'no Japanese font' "$work/fonts.err")
  [ "$fonts" = latin ] && expected=1 || expected=0
  [ "$said" -eq "$expected" ] || fail "$fonts fonts: said $said times: $(cat "$work/fonts.err")"
done

# --- start-up failures: each with its own status and one line on standard error -------------

# Another user, made for the test, to own what a stranger plants (as root only).
other_user=mirvane-test-other
if [ "$(id -u)" -eq 0 ] && ! id "$other_user" >/dev/null 2>&1; then
  useradd --system --no-create-home --shell /usr/sbin/nologin "$other_user" 2>/dev/null
fi
as_other() { id "$other_user" >/dev/null 2>&1 && chown "$other_user" "$@"; }

# A program beside its own library folder, to be spoiled.
mkdir -p "$work/alone/bin" "$work/alone/lib/mirvane"
cp "$program" "$work/alone/bin/mirvane"
real_library=$(dirname "$program")/../lib/mirvane
cp "$real_library/libmirvane_gui.so" "$work/"
alone_library=$work/alone/lib/mirvane/libmirvane_gui.so

# Fresh folders for one case; $fresh is the runtime folder, $fresh_config the settings one.
fresh() {
  rm -rf "$work/case" "$alone_library"
  cp "$work/libmirvane_gui.so" "$alone_library"
  mkdir -p -m 700 "$work/case/run" "$work/case/config"
  fresh=$work/case/run fresh_config=$work/case/config
}

# setup | expected status | what the one line of standard error must hold ("" for none)
# | skipped unless root
cases=(
  "ln -s $work/victim \$fresh/MirvaneFrameClass.lock|3|single-copy lock cannot be used: .*MirvaneFrameClass.lock is a symbolic link|"
  "mkdir \$fresh/MirvaneFrameClass.lock|3|single-copy lock cannot be used: .*is a folder|"
  "touch \$fresh/MirvaneFrameClass.lock; as_other \$fresh/MirvaneFrameClass.lock|3|single-copy lock cannot be used: .*not a file of this user|root"
  "touch \$fresh/MirvaneFrameClass.socket|4|socket path is taken by something else: .*MirvaneFrameClass.socket is no socket|"
  "mkdir \$fresh/MirvaneFrameClass.socket|4|socket path is taken by something else: .*is a folder|"
  "ln -s $work/victim \$fresh_config/MIRVANE.INI.guard|5|guard lock cannot be used: .*MIRVANE.INI.guard is a symbolic link|"
  "touch $work/victim-file; ln $work/victim-file \$fresh_config/MIRVANE.INI.guard|5|guard lock cannot be used: .*hard link|"
  "touch \$fresh_config/MIRVANE.INI.guard; as_other \$fresh_config/MIRVANE.INI.guard|5|guard lock cannot be used: .*not a file of this user|root"
  "rm \$alone_library; export LD_LIBRARY_PATH=$real_library; cd $work|6|cannot load the calculator's window library: .*libmirvane_gui.so: No such file|"
  "truncate -s 100000 \$alone_library|6|cannot load the calculator's window library: .*truncated|"
  "truncate -s \$((\$(stat -c %s \$alone_library) / 2)) \$alone_library|6|cannot load the calculator's window library: .*truncated|"
  "head -c 40 /dev/zero >\$alone_library|6|cannot load the calculator's window library: .*not a shared library|"
  "export QT_QPA_PLATFORM=xcb DISPLAY=:97|7|no display can be opened: the X server of DISPLAY=:97 does not answer|"
  "export QT_QPA_PLATFORM=xcb; unset DISPLAY|7|no display can be opened: DISPLAY is not set|"
  "export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nowhere|7|no display can be opened: the compositor of WAYLAND_DISPLAY=nowhere does not answer|"
  "unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE|7|no display can be opened: DISPLAY is not set|"
  "export XDG_SESSION_TYPE=wayland; unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY|7|no display can be opened: the compositor of WAYLAND_DISPLAY=wayland-0 does not answer; DISPLAY is not set|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r setup expected pattern needs <<<"$entry"
  if [ "$needs" = root ] && ! id "$other_user" >/dev/null 2>&1; then
    echo "SKIP (needs root to make another user): $setup"
    continue
  fi
  fresh
  (
    export XDG_RUNTIME_DIR=$fresh XDG_CONFIG_HOME=$fresh_config
    eval "$setup"
    exec timeout 20 "$work/alone/bin/mirvane"
  ) >"$work/out" 2>"$work/err"
  code=$?
  [ "$code" -eq "$expected" ] || fail "$setup: ended with $code, not $expected: $(cat "$work/err")"
  [ "$(grep -c . "$work/err")" -eq 1 ] && grep -q "^mirvane: .*$pattern" "$work/err" ||
    fail "$setup: said '$(cat "$work/err")'"
  [ -e "$work/victim" ] && fail "$setup: made $work/victim through a link"
done

# Two settings folders whose MIRVANE.INI is one file through a link, two runtime folders: the
# second copy names the file, ends with 255 and reaches the first, which --quit from the
# second's side then ends.
fresh
mkdir -p -m 700 "$work/case/run2" "$work/case/config2"
printf '[Input History]\nHistory0=1+2\n' >"$fresh_config/MIRVANE.INI"
ln -s "$fresh_config/MIRVANE.INI" "$work/case/config2/MIRVANE.INI"
XDG_RUNTIME_DIR=$fresh XDG_CONFIG_HOME=$fresh_config "$program" &
first=$!
wait_for_channel "$fresh"
XDG_RUNTIME_DIR=$work/case/run2 XDG_CONFIG_HOME=$work/case/config2 timeout 20 "$program" \
  >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 255 ] || fail "a copy on the linked settings file ended with $code, not 255"
grep -qx "mirvane: another copy runs on the same settings file: $fresh_config/MIRVANE.INI (it was asked to bring its calculator up)" \
  "$work/err" || fail "a copy on the linked settings file said: '$(cat "$work/err")'"
XDG_RUNTIME_DIR=$work/case/run2 XDG_CONFIG_HOME=$work/case/config2 timeout 20 "$program" --quit \
  >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || fail "--quit on the linked settings file ended with $code: $(cat "$work/err")"
wait_for_end "$first" || fail "the first copy did not end on --quit from the linked side"
wait "$first"
first=
grep -q '^\[Variable\]' "$fresh_config/MIRVANE.INI" && grep -q '^History0=1+2' "$fresh_config/MIRVANE.INI" ||
  fail "the first copy did not save: $(cat "$fresh_config/MIRVANE.INI")"

# Without a runtime folder from the desktop, the private one is made beside the settings, or,
# where that cannot be (a read-only settings folder) or its socket's path would pass the 107
# bytes a socket address holds, in $TMPDIR: either way a second start reaches the copy.
# usage: reaches_copy NAME [USER]: the environment as the case set it, run as USER if given
reaches_copy() {
  local name=$1 user=${2:-} run=()
  [ -n "$user" ] && run=(setpriv --reuid="$user" --regid="$user" --clear-groups --)
  "${run[@]}" "$work/alone/bin/mirvane" 2>"$work/$name.first.err" &
  first=$!
  for _ in $(seq 100); do
    [ -S "$TMPDIR/mirvane-$(id -u "${user:-$(id -un)}")/MirvaneFrameClass.socket" ] && break
    sleep 0.1
  done
  "${run[@]}" timeout 20 "$work/alone/bin/mirvane" 2>"$work/err"
  code=$?
  [ "$code" -eq 255 ] && [ ! -s "$work/err" ] ||
    fail "$name: a second start ended with $code: '$(cat "$work/err")'"
  "${run[@]}" timeout 20 "$work/alone/bin/mirvane" --quit 2>"$work/err" ||
    fail "$name: --quit was not taken: '$(cat "$work/err")'"
  wait_for_end "$first" || fail "$name: the copy did not end on --quit"
  wait "$first"
  code=$?
  first=
  [ "$code" -eq 0 ] || fail "$name: the copy ended with $code: $(cat "$work/$name.first.err")"
}
fresh
deep=$work/case/$(printf 'd%.0s' $(seq 40))/$(printf 'e%.0s' $(seq 40))
mkdir -p -m 700 "$deep" "$work/case/tmp"
(
  unset XDG_RUNTIME_DIR
  export XDG_CONFIG_HOME=$deep TMPDIR=$work/case/tmp
  reaches_copy deep_settings
)

# A read-only settings folder: the settings are read, the copy runs and says at its end that
# they could not be saved. Root writes anyway, so then a user made for the case runs it.
fresh
ro_user=
if [ "$(id -u)" -eq 0 ]; then
  ro_user=mirvane-t$$
  useradd --system --no-create-home --shell /usr/sbin/nologin "$ro_user" 2>/dev/null || ro_user=
  chmod 755 "$work" "$work/alone" "$work/alone/bin" "$work/alone/lib" "$work/alone/lib/mirvane" "$work/case"
fi
if [ "$(id -u)" -ne 0 ] || [ -n "$ro_user" ]; then
  mkdir -p "$work/case/ro" "$work/case/ro-tmp"
  printf '[Input History]\nHistory0=1+2\n' >"$work/case/ro/MIRVANE.INI"
  [ -n "$ro_user" ] && chown -R "$ro_user" "$work/case/ro" "$work/case/ro-tmp"
  chmod 500 "$work/case/ro"
  before=$(cat "$work/case/ro/MIRVANE.INI")
  (
    unset XDG_RUNTIME_DIR
    export XDG_CONFIG_HOME=$work/case/ro TMPDIR=$work/case/ro-tmp HOME=$work/case/ro
    reaches_copy read_only_settings "$ro_user"
  )
  grep -q 'not saved' "$work/read_only_settings.first.err" ||
    fail "a read-only settings folder: the copy did not say the settings were not saved"
  [ "$(cat "$work/case/ro/MIRVANE.INI")" = "$before" ] || fail "a read-only settings file changed"
  # A runtime folder where no socket can be made: the copy runs and says in one line why no
  # other start can reach it.
  mkdir -p "$work/case/ro-run"
  touch "$work/case/ro-run/MirvaneFrameClass.lock"
  [ -n "$ro_user" ] && chown -R "$ro_user" "$work/case/ro-run"
  chmod 600 "$work/case/ro-run/MirvaneFrameClass.lock"
  chmod 500 "$work/case/ro-run"
  run_as=()
  [ -n "$ro_user" ] && run_as=(setpriv --reuid="$ro_user" --regid="$ro_user" --clear-groups --)
  XDG_RUNTIME_DIR=$work/case/ro-run XDG_CONFIG_HOME=$work/case/ro HOME=$work/case/ro \
    "${run_as[@]}" "$work/alone/bin/mirvane" 2>"$work/no-channel.err" &
  first=$!
  for _ in $(seq 100); do
    grep -q 'no request channel' "$work/no-channel.err" && break
    sleep 0.1
  done
  grep -qx 'mirvane: no request channel, so no other start can reach this copy: .*MirvaneFrameClass.socket: Permission denied' \
    "$work/no-channel.err" || fail "a copy without a channel said: '$(cat "$work/no-channel.err")'"
  kill -TERM "$first"
  wait "$first"
  code=$?
  first=
  [ "$code" -eq 0 ] || fail "a copy without a channel ended with $code on SIGTERM"
  [ -n "$ro_user" ] && userdel "$ro_user" 2>/dev/null
  ro_user=
else
  echo "SKIP (needs root to make a user, or no root): a read-only settings folder"
fi

# A guard that names no runtime folder (made on a full disk, it stays empty): a copy that it
# refuses, with a runtime folder of its own, cannot reach the running one and says so at once,
# with 8, where it used to look for a channel in its own folder for seconds.
fresh
mkdir -p -m 700 "$work/case/run2"
XDG_RUNTIME_DIR=$fresh XDG_CONFIG_HOME=$fresh_config "$program" &
first=$!
wait_for_channel "$fresh"
truncate -s 0 "$fresh_config/MIRVANE.INI.guard"
XDG_RUNTIME_DIR=$work/case/run2 XDG_CONFIG_HOME=$fresh_config timeout 20 "$program" 2>"$work/err"
code=$?
[ "$code" -eq 8 ] && grep -q 'could not name its request channel in its guard' "$work/err" ||
  fail "beside a guard that names no folder: ended with $code: '$(cat "$work/err")'"
XDG_RUNTIME_DIR=$fresh XDG_CONFIG_HOME=$fresh_config "$program" --quit || fail "--quit was not taken"
wait "$first"
first=

[ "$failures" -eq 0 ] && echo "launcher: all cases passed"
exit "$failures"
