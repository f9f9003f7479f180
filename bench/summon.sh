#!/usr/bin/env bash
# The summon: with a resident copy running (a full settings file, its calculator closed), a
# second `mirvane` start, from its exec to the calculator's first complete frame, against the
# floor program's fresh start to its first complete frame, in alternating order.
#
#   bench/summon.sh [BUILD_DIR] [SUMMONS] [SUMMONS_PER_RESIDENT_START] [x11|wayland]
#
# x11: Xvfb and openbox, no tray; the frames come from X Damage and the window's pixels
# (summon_frame). wayland: weston's headless backend, Qt's wayland platform; there are no
# pixels to read, so the frame is the first wl_surface.commit with a buffer attached on the
# window's toplevel, from the client's Wayland log. weston has no keyboard there: every
# summon is then the first after a resident start.
#
# The resident copy is started afresh every SUMMONS_PER_RESIDENT_START summons, a second
# after it listens, so that the first summon after a start is part of the figures.
#
# On X11 each round also times the limit of the desktop: summon_limit, a resident Qt dialog
# made once and only shown at each request (the calculator makes its window at each opening),
# summoned by summon_limit_ask, a second start that loads no Qt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
summons=${2:-30}
per_start=${3:-5}
desk=${4:-x11}
bin="$build/bin"
. "$here/bench_display.sh"
need_programs mirvane floor summon_frame summon_limit summon_limit_ask
tmp=$(mktemp -d)
resident=""
others=()
# Every step runs, whatever the one before returned: a killed program's wait returns its
# signal, and under -e that would end the trap with the display still running.
cleanup() {
  set +e
  stop_resident
  for p in "${others[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  stop_display
  [ -n "${SUMMON_KEEP:-}" ] && cp -r "$tmp" "$SUMMON_KEEP"
  rm -rf "$tmp"
}
trap cleanup EXIT

title="ミルヴァン３号"

. "$here/full_settings.sh"

wait_for() {
  local i
  for i in $(seq 1000); do
    eval "$1" && return 0
    sleep 0.01
  done
  return 1
}

start_x11() {
  start_display
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  others+=("$!")
  wait_for "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" ||
    { echo "openbox did not start" >&2; exit 2; }
}

start_wayland() {
  export XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run" LC_ALL=C.UTF-8 LANGUAGE=
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  weston --backend=headless-backend.so --socket=wl-summon --idle-time=0 --width=1280 \
    --height=800 >"$tmp/weston.log" 2>&1 &
  others+=("$!")
  wait_for "[ -S '$XDG_RUNTIME_DIR/wl-summon' ]" || { echo "weston did not start" >&2; exit 2; }
  export WAYLAND_DISPLAY=wl-summon QT_QPA_PLATFORM=wayland
  unset DISPLAY
}

# A resident copy with the full settings file, a second after its channel listens.
start_resident() {
  full_settings 1 >"$XDG_CONFIG_HOME/MIRVANE.INI"
  if [ "$desk" = wayland ]; then
    WAYLAND_DEBUG=client "$bin/mirvane" 2>"$tmp/resident.log" &
  else
    "$bin/mirvane" 2>"$tmp/resident.log" &
  fi
  resident=$!
  wait_for "ls '$XDG_RUNTIME_DIR'/*.socket >/dev/null 2>&1 || ls '$XDG_RUNTIME_DIR'/*/*.socket >/dev/null 2>&1" ||
    { echo "the resident copy did not listen" >&2; exit 1; }
  sleep 1
}

stop_resident() {
  [ -n "$resident" ] || return 0
  "$bin/mirvane" --quit >/dev/null 2>&1 || kill "$resident" 2>/dev/null || true
  wait "$resident" 2>/dev/null || true
  resident=""
}

# Microseconds of the clock that the Wayland log stamps its lines with, as it prints them
# (32 bits): in the shell's 64-bit arithmetic, as mawk's %d stops at 2^31 - 1.
wayland_clock() { local us; us=$(date +%s%6N); echo $((us % 4294967296)); }

# The first commit with a buffer on the toplevel titled $title in a client's Wayland log,
# after the stamp $2, in milliseconds after it.
first_commit() {
  awk -v t0="$2" -v title="$title" '
    function stamp(line) { sub(/^\[ */, "", line); sub(/\].*/, "", line); return line * 1000 }
    function id(text) { sub(/^.*@/, "", text); sub(/[^0-9].*/, "", text); return text }
    /get_xdg_surface\(new id xdg_surface[@#][0-9]+, wl_surface[@#][0-9]+\)/ {
      match($0, /xdg_surface[@#][0-9]+, wl_surface[@#][0-9]+/); s = substr($0, RSTART, RLENGTH)
      split(s, a, ", "); surface_of[id(a[1])] = id(a[2]) }
    /get_toplevel\(new id xdg_toplevel[@#][0-9]+\)/ {
      match($0, /xdg_surface[@#][0-9]+\.get_toplevel/); x = id(substr($0, RSTART, RLENGTH))
      match($0, /new id xdg_toplevel[@#][0-9]+/); t = id(substr($0, RSTART, RLENGTH))
      toplevel[t] = surface_of[x] }
    /xdg_toplevel[@#][0-9]+\.set_title\(/ && index($0, "\"" title "\"") {
      match($0, /xdg_toplevel[@#][0-9]+/); ours[toplevel[id(substr($0, RSTART, RLENGTH))]] = 1 }
    /wl_surface[@#][0-9]+\.attach\(wl_buffer/ {
      match($0, /wl_surface[@#][0-9]+/); buffered[id(substr($0, RSTART, RLENGTH))] = 1 }
    /wl_surface[@#][0-9]+\.commit\(\)/ {
      match($0, /wl_surface[@#][0-9]+/); s = id(substr($0, RSTART, RLENGTH)); t = stamp($0)
      d = t - t0; if (d < -2147483648) d += 4294967296
      if (s in ours && buffered[s] && d >= 0) { printf "%.2f\n", d / 1000; exit }
      delete buffered[s] }
  ' "$1"
}

# "<RSS> <private dirty>" of a process, in MB.
memory_of() {
  awk '/^Rss:/ { r = $2 } /^Private_Dirty:/ { p = $2 } END { printf "%.1f %.1f\n", r * 1.024 / 1000, p * 1.024 / 1000 }' \
    "/proc/$1/smaps_rollup"
}

# The memory of the calculator's own window: a fresh start that is not resident, a second
# after its window shows.
window_memory() {
  local pid log="$tmp/window.log"
  full_settings 0 >"$XDG_CONFIG_HOME/MIRVANE.INI"
  if [ "$desk" = wayland ]; then
    local t0
    t0=$(wayland_clock)
    WAYLAND_DEBUG=client "$bin/mirvane" 2>"$log" &
    pid=$!
    wait_for "[ -n \"\$(first_commit '$log' '$t0')\" ]" || { echo "no window to measure" >&2; exit 1; }
  else
    "$bin/mirvane" 2>"$log" &
    pid=$!
    wait_for "xdotool search --onlyvisible --name '$title' >/dev/null 2>&1" ||
      { echo "no window to measure" >&2; exit 1; }
  fi
  sleep 1
  memory_of "$pid" >"$tmp/window.memory"
  "$bin/mirvane" --quit >/dev/null 2>&1 || kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# One timed start; appends "<frame> <mapped> <first draw> <exit> <draws>" to $tmp/<kind>.
time_x11() {
  local kind=$1 out
  case $kind in
    summon | first) out=$("$bin/summon_frame" summon "$title" mirvane "$bin/mirvane") ;;
    floor) out=$("$bin/summon_frame" start "$title" floor "$bin/floor") ;;
    limit) out=$("$bin/summon_frame" summon "$title" summon_limit "$bin/summon_limit_ask" "$tmp/limit.socket") ;;
  esac
  echo "$out" >>"$tmp/$kind"
}

# The same on weston: the commit's time, then "-" for what the log cannot tell.
time_wayland() {
  local kind=$1 t0 log ms
  t0=$(wayland_clock)
  case $kind in
    summon | first)
      log="$tmp/resident.log"
      "$bin/mirvane" 2>/dev/null || true
      ;;
    floor)
      log="$tmp/floor.log"
      WAYLAND_DEBUG=client "$bin/floor" 2>"$log" &
      local pid=$!
      ;;
  esac
  wait_for "[ -n \"\$(first_commit '$log' '$t0')\" ]" || { echo "no frame of $kind" >&2; exit 1; }
  ms=$(first_commit "$log" "$t0")
  [ "$kind" = floor ] && { kill "$pid"; wait "$pid" 2>/dev/null || true; }
  echo "$ms - - - -" >>"$tmp/$kind"
}

if [ "$desk" = wayland ]; then
  start_wayland
  per_start=1
else
  start_x11
  "$bin/summon_limit" "$tmp/limit.socket" 2>"$tmp/limit.log" &
  others+=("$!")
  wait_for "[ -S '$tmp/limit.socket' ]" || { echo "summon_limit did not listen" >&2; exit 2; }
fi

window_memory
# A warm-up of each, so that both find the libraries and fonts in the page cache. The resident
# copy's memory is read while it is idle, before its first summon.
start_resident
memory_of "$resident" >"$tmp/idle.memory"
"time_$desk" floor
"time_$desk" summon
[ "$desk" = wayland ] || time_x11 limit
: >"$tmp/limit"
: >"$tmp/floor"
: >"$tmp/summon"
: >"$tmp/first"
for round in $(seq "$summons"); do
  kind=summon
  if [ $(((round - 1) % per_start)) -eq 0 ]; then
    stop_resident
    start_resident
    kind=first
  fi
  # The order turns each time, so that none always runs first.
  if ((round % 2)); then "time_$desk" "$kind"; "time_$desk" floor
  else "time_$desk" floor; "time_$desk" "$kind"; fi
  [ "$desk" = wayland ] || time_x11 limit
  [ "$desk" = wayland ] || kill -0 "$resident" 2>/dev/null ||
    { echo "the resident copy has gone" >&2; exit 1; }
done

# Nearest-rank percentiles of column 1.
stats() {
  cut -d' ' -f1 | sort -n | awk '{a[NR] = $1} END {
    p = int(NR * 0.95); if (p < NR * 0.95) p++
    printf "median %.2f ms, p95 %.2f ms, max %.2f ms (n=%d)", (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2), a[p], a[NR], NR }'
}
echo "$desk: $summons summons, the resident copy started afresh every $per_start, each paired with a fresh floor start"
echo "summon to the first complete frame, all: $(cat "$tmp/summon" "$tmp/first" | stats)"
echo "  the first after a resident start: $(stats <"$tmp/first")"
echo "  $(tr '\n' ' ' <<<"$(cut -d' ' -f1 "$tmp/first")")"
echo "floor's fresh start to its first complete frame: $(stats <"$tmp/floor")"
[ "$desk" = wayland ] ||
  echo "the limit, a dialog made once and only shown: $(stats <"$tmp/limit")"
s=$(cat "$tmp/summon" "$tmp/first" | cut -d' ' -f1 | median)
f=$(cut -d' ' -f1 "$tmp/floor" | median)
awk -v s="$s" -v f="$f" 'BEGIN { printf "ratio summon / floor (medians): %.3f; target: p95 <= 16.7 ms\n", s / f }'
read -r window_rss window_private <"$tmp/window.memory"
read -r idle_rss idle_private <"$tmp/idle.memory"
echo "memory (RSS; private dirty): the resident copy idle $idle_rss MB; $idle_private MB, the calculator's own window $window_rss MB; $window_private MB"
awk -v i="$idle_rss" -v w="$window_rss" 'BEGIN { printf "idle resident copy - window: %+.1f MB RSS (target: at most +2 MB)\n", i - w }'
if [ "$desk" = x11 ]; then
  m=$(cat "$tmp/summon" "$tmp/first" | cut -d' ' -f2 | median)
  d=$(cat "$tmp/summon" "$tmp/first" | cut -d' ' -f3 | median)
  e=$(cat "$tmp/summon" "$tmp/first" | cut -d' ' -f4 | median)
  later=$(cat "$tmp/summon" "$tmp/first" | awk '$4 >= 0 && $1 < $4' | wc -l)
  echo "summon medians: mapped $m ms, first draw $d ms, the refused copy's exit $e ms; frames complete before that exit: $later"
fi
