# Sourced by desktop_test.sh: one desktop of its own per test, the program on it, and what the
# program shows there, read from the client side only (nothing waits for a state a compositor
# may not report).
#
# Desktops:
#   wayland   weston's headless backend, Qt's wayland platform
#   x11       Xvfb and openbox, no tray
#   x11-tray  Xvfb, openbox and trayer (an XEmbed tray)
#   sni       Xvfb and openbox with sni_host, a StatusNotifierItem host on the session bus
#   wayland-sni  weston with sni_host, as a Wayland session with a tray (KDE, GNOME with
#             AppIndicator) has
#   wayland-keys  weston in a window of its own on Xvfb (its x11 backend), so that xdotool's
#             keys reach the program through weston's keyboard
#   wayland-kwin  kwin's virtual backend
#   wayland-mutter  mutter's headless backend, its keyboard the one of a remote-desktop session

title='ミルヴァン３号'
step_timeout=${MIRVANE_DESKTOP_STEP_TIMEOUT:-30} # seconds per step, at most
export LC_ALL=C.UTF-8                             # xprop prints the captions as text

work=$(mktemp -d)
desk_pids=() # the desktop's own processes, ended last
app_pids=()  # every copy of the program started here
app_pid=
app_log=
launches=0
display_pid= # the server of the display the program shows its windows on

cleanup() {
  local pid
  for pid in "${app_pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  for ((i = ${#desk_pids[@]} - 1; i >= 0; i--)); do kill "${desk_pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -n "$app_log" ] && [ -s "$app_log" ] && grep -v '^\[' "$app_log" | tail -n 20 >&2
  local log
  for log in "$work"/{weston,kwin,mutter,keys,launcher,openbox,trayer,sni}.log; do
    [ -s "$log" ] && { echo "--- ${log##*/}"; tail -n 10 "$log"; } >&2
  done
  exit 1
}

skip() {
  echo "SKIP: $*"
  exit 77
}

need() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || skip "$tool is not installed"; done
}

# Runs a condition every tenth of a second until it holds or the step's time is up.
wait_until() {
  local deadline=$((SECONDS + step_timeout))
  until eval "$1"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}


private_folders() {
  export HOME="$work/home"
  export XDG_CONFIG_HOME="$work/config"
  export XDG_RUNTIME_DIR="$work/runtime"
  export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  settings="$XDG_CONFIG_HOME/MIRVANE.INI"
}

start_wayland() {
  need weston
  local socket=wl-mirvane renderer=()
  # Screenshots need pixels: weston's headless backend renders nothing unless told to.
  [ -n "${MIRVANE_DESKTOP_SHOTS:-}" ] && renderer=(--use-pixman --debug)
  weston --backend=headless-backend.so "${renderer[@]}" --socket="$socket" --idle-time=0 \
    --width=1024 --height=768 >"$work/weston.log" 2>&1 &
  display_pid=$!
  desk_pids+=("$!")
  wait_until "[ -S '$XDG_RUNTIME_DIR/$socket' ]" || fail "weston did not start"
  export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
  unset DISPLAY
}

# weston on an X server of its own: what xdotool types there, weston passes on to the
# program as a Wayland keyboard.
start_wayland_keys() {
  need weston xdotool
  start_xvfb
  local socket=wl-mirvane-keys
  weston --backend=x11-backend.so --use-pixman --socket="$socket" --idle-time=0 \
    --width=1024 --height=768 >"$work/weston.log" 2>&1 &
  display_pid=$!
  desk_pids+=("$!")
  wait_until "[ -S '$XDG_RUNTIME_DIR/$socket' ]" || fail "weston did not start"
  export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
  timeout "$step_timeout" xdotool mousemove 512 400 >/dev/null 2>&1
}

wait_for_socket() {
  wait_until "[ -S '$XDG_RUNTIME_DIR/$1' ]" || fail "$2 did not start"
  export WAYLAND_DISPLAY=$1 QT_QPA_PLATFORM=wayland
  unset DISPLAY
}

# kwin_wayland carries a file capability (to raise its own limits) that a container may not
# grant, and then cannot be started; through the dynamic loader it runs without one, once told
# that the platform plugin it loads is its own.
start_wayland_kwin() {
  need kwin_wayland ldd
  local kwin=(kwin_wayland) path
  if ! kwin_wayland --version >/dev/null 2>&1; then
    path=$(command -v kwin_wayland)
    kwin=("$(ldd "$path" | awk '$1 ~ /^\// && $1 ~ /ld-linux/ { print $1 }')" "$path")
  fi
  KWIN_FORCE_OWN_QPA=1 "${kwin[@]}" --virtual --no-lockscreen --socket=wl-mirvane-kwin \
    --width 1024 --height 768 >"$work/kwin.log" 2>&1 &
  desk_pids+=("$!")
  wait_for_socket wl-mirvane-kwin kwin
}

# mutter grants an activation token only for a key pressed in the window that asks for it;
# headless, its one keyboard is that of a remote-desktop session, which remote_keys.py holds
# and presses a key on for each line it reads.
start_wayland_mutter() {
  need mutter /usr/bin/python3
  /usr/bin/python3 -c 'import gi' 2>/dev/null || skip "python3-gi is not installed"
  mutter --headless --wayland --no-x11 --wayland-display=wl-mirvane-mutter \
    --virtual-monitor 1024x768 >"$work/mutter.log" 2>&1 &
  desk_pids+=("$!")
  wait_for_socket wl-mirvane-mutter mutter
  mkfifo "$work/keys.in"
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/remote_keys.py" <"$work/keys.in" \
    >"$work/keys.log" 2>&1 &
  desk_pids+=("$!")
  exec {keys_fd}>"$work/keys.in"
  wait_until "grep -qx ready '$work/keys.log'" || fail "mutter's remote desktop made no keyboard"
}

# Presses a key in the window that has mutter's focus.
press_remote_key() {
  local pressed
  pressed=$(grep -cx pressed "$work/keys.log")
  echo key >&"$keys_fd"
  wait_until "[ \$(grep -cx pressed '$work/keys.log') -gt $pressed ]" || fail "no key was pressed"
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

start_xvfb() {
  need Xvfb xprop xdotool xwininfo
  start_own_xvfb "$work" || fail "Xvfb did not start"
  display_pid=$xvfb_pid
  desk_pids+=("$xvfb_pid")
  export QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
}

# On a loaded machine openbox now and then fails to open a display that has just come up;
# it is started again then, a few times at most.
start_openbox() {
  need openbox
  local attempt pid
  for attempt in 1 2 3; do
    openbox --sm-disable >>"$work/openbox.log" 2>&1 &
    pid=$!
    desk_pids+=("$pid")
    if wait_until "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || ! kill -0 $pid 2>/dev/null"; then
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    fi
    kill "$pid" 2>/dev/null
    sleep 0.5
  done
  fail "openbox did not start"
}

start_trayer() {
  need trayer
  trayer --edge top --align right --widthtype pixel --width 48 --heighttype pixel --height 32 \
    --SetDockType true --expand false >>"$work/trayer.log" 2>&1 &
  tray_pid=$!
  desk_pids+=("$tray_pid")
  wait_until "'$probe' | grep -q 'tray=1'" || fail "trayer's tray is not seen by Qt"
}

start_sni_host() {
  : >"$work/sni.log"
  "$sni_host" serve >>"$work/sni.log" 2>&1 &
  tray_pid=$!
  desk_pids+=("$tray_pid")
  wait_until "grep -q '^ready' '$work/sni.log'" || fail "the StatusNotifierItem host did not start"
}

# Ends the tray (trayer or sni_host) as a panel that crashes or is removed would end.
stop_tray() {
  kill "$tray_pid" 2>/dev/null
  wait "$tray_pid" 2>/dev/null
}

# Every desktop has a session bus of its own (as a login has), so that nothing on the bus of
# whoever runs the tests, a real tray in particular, reaches the program.
start_desktop() {
  private_folders
  case "$1" in
  wayland) start_wayland ;;
  x11) start_xvfb && start_openbox ;;
  x11-tray) start_xvfb && start_openbox && start_trayer ;;
  sni) start_xvfb && start_openbox && start_sni_host ;;
  wayland-sni) start_wayland && start_sni_host ;;
  wayland-keys) start_wayland_keys ;;
  wayland-kwin) start_wayland_kwin ;;
  wayland-mutter) start_wayland_mutter ;;
  *) fail "no desktop named $1" ;;
  esac
  desktop=$1
}

is_wayland() { [ "${desktop#wayland}" != "$desktop" ]; }
has_sni() { [ "${desktop#*sni}" != "$desktop" ]; }

# --- the program --------------------------------------------------------------------------

# Writes the settings file the next start reads: lines of "[Section]" and "Key=Value".
# A=1.50 is written back as A=1.5 by a save, which tells a save from no save.
seed_settings() {
  printf '%s\n' '[Variable]' 'A=1.50' "$@" >"$settings"
}
settings_saved() { grep -qx 'A=1.5' "$settings" && grep -qx 'Z=0' "$settings"; }
setting() { grep -a -m1 "^$1=" "$settings" | cut -d= -f2-; }

# Starts the copy that stays; its log holds the client's Wayland requests under Wayland.
launch() {
  launches=$((launches + 1))
  app_log="$work/program.$launches.log"
  if is_wayland; then
    WAYLAND_DEBUG=client "$program" "$@" >"$app_log" 2>&1 &
  else
    "$program" "$@" >"$app_log" 2>&1 &
  fi
  app_pid=$!
  app_pids+=("$app_pid")
}

# Runs a short-lived copy (a second start, --quit, --about) and sets its status and output.
run_copy() {
  timeout "$step_timeout" "$program" "$@" >"$work/copy.out" 2>"$work/copy.err"
  copy_status=$?
}

running() { kill -0 "$app_pid" 2>/dev/null; }

# The proof that the program has had its chance, for a check that something did not happen:
# - on a session bus with a tray, a ping of the program's connections is answered once what
#   the bus sent it before (a click, an activation, a tray that came or went) has been read
#   and handed to its event loop;
# - a request the program does not take is answered from its loop after what was posted there
#   before; twice, so that what those posted has run as well;
# - under X11 the window manager takes requests in the order the X server passes them on, and
#   a window the program showed was mapped with a round trip (Qt's show ends with one): once
#   the window manager has answered a request of ours, it has framed or dropped the program's
#   windows.
# False when the program ended or did not answer, which it then says on standard error.
settled() {
  if has_sni; then
    local said
    said=$("$sni_host" ping "$app_pid" 2>&1 >/dev/null)
    # 3: not on the bus, where nothing of a tray can reach it
    [ $? -ne 1 ] || { echo "settled: the ping of its bus connections failed: $said" >&2; return 1; }
  fi
  local turn
  for turn in 1 2; do
    wait_until '! running || "$probe" ask' && running && continue
    if running; then
      echo "settled: the program did not answer a request" >&2
    else
      wait "$app_pid"
      echo "settled: the program ended with $?" >&2
    fi
    return 1
  done
  is_wayland || "$probe" wm-sync || fail "the window manager did not answer"
}

# The exit status of the copy that stays, waited for at most one step.
exit_status() {
  wait_until '! running' || fail "the program did not end"
  wait "$app_pid"
}

# CPU seconds (user and system, all threads) the program used over a few seconds, in ms.
cpu_ms_over() {
  local tick before after
  tick=$(getconf CLK_TCK)
  before=$(sed 's/^.*) //' "/proc/$app_pid/stat" | awk '{print $12 + $13}')
  sleep "$1"
  after=$(sed 's/^.*) //' "/proc/$app_pid/stat" 2>/dev/null | awk '{print $12 + $13}')
  [ -n "$after" ] || fail "the program ended while idle"
  echo $(((after - before) * 1000 / tick))
}

# --- what the program shows ---------------------------------------------------------------

# The client's Wayland requests and events from its log, objects written iface@id: libwayland
# 1.22 and later log them as iface#id, with the event queue's name before them.
client_requests() { sed -E 's/([A-Za-z0-9_]+)#([0-9]+)/\1@\2/g' "$app_log"; }

# The program's open toplevel windows, one a line: an id, a tab, the caption.
# Wayland: the xdg_toplevel objects the client made and has not destroyed, from its own log.
# X11: the windows the window manager manages (_NET_CLIENT_LIST) that belong to the program.
toplevels() {
  if is_wayland; then
    awk '
      function object(s) { sub(/^.*xdg_toplevel@/, "", s); sub(/[^0-9].*$/, "", s); return s }
      /get_toplevel\(new id xdg_toplevel@/ { id = object($0); open[id] = ""; order[++n] = id }
      /-> xdg_toplevel@[0-9]+\.set_title\(/ {
        id = object($0); t = $0; sub(/^[^"]*"/, "", t); sub(/"\)$/, "", t)
        if (id in open) open[id] = t
      }
      /-> xdg_toplevel@[0-9]+\.destroy\(\)/ { delete open[object($0)] }
      END {
        for (i = 1; i <= n; i++)
          if (order[i] in open && !seen[order[i]]++) print order[i] "\t" open[order[i]]
      }
    ' < <(client_requests)
    return
  fi
  local w pid
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    pid=$(xprop -id "$w" _NET_WM_PID 2>/dev/null | awk '{print $3}')
    [ "$pid" = "$app_pid" ] || continue
    printf '%s\t%s\n' "$w" "$(xprop -id "$w" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p')"
  done
}

windows_titled() { toplevels | awk -F'\t' -v t="$1" '$2 == t { print $1 }'; }
count_titled() { windows_titled "$1" | grep -c .; }
calculator() { windows_titled "$title" | head -n1; }
calculator_count() { count_titled "$title"; }
toplevel_count() { toplevels | grep -c .; }

# Every toplevel the program ever made, destroyed or not (Wayland only).
toplevels_made() { client_requests | grep -c 'get_toplevel(new id'; }

# Waits for the calculator and, under X11, for the window manager to have framed it.
wait_for_calculator() {
  wait_until '[ "$(calculator_count)" -ge 1 ]' || fail "${1:-the calculator did not open}"
}

# --- X11 only -----------------------------------------------------------------------------
# xprop and xwininfo ask for a click when given no window: every caller passes one.

atoms() { [ -n "$1" ] && xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=]*= //p' | tr -d ' ' | tr ',' '\n'; }
has_atom() { atoms "$1" "$2" | grep -qx "$3"; }

# The client area's top-left corner on the screen, "X Y".
client_position() {
  [ -n "$1" ] || return 0
  xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

activate() {
  timeout "$step_timeout" xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    timeout "$step_timeout" xdotool windowfocus --sync "$1" >/dev/null 2>&1 ||
    fail "window $1 took no focus"
}

active_window() {
  printf '0x%x\n' "$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n1)"
}

# Whether the first window is above the second in the window manager's stacking order.
stacked_above() {
  xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -o '0x[0-9a-f]*' |
    awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" '
      $0 == b { seen_b = NR } $0 == a { seen_a = NR } END { exit !(seen_a && seen_b && seen_a > seen_b) }'
}

# The centre of a window's client area on the screen, "X Y".
window_centre() {
  [ -n "$1" ] || return 0
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print int(x + w / 2), int(y + h / 2) }'
}

# Presses keys in the calculator, which is given the focus first.
keys_to_calculator() {
  local calc
  calc=$(calculator)
  [ -n "$calc" ] || fail "no calculator to type into"
  activate "$calc"
  timeout "$step_timeout" xdotool key --delay 50 "$@" || fail "pressing $*"
}

# The tray's panel (trayer) and the window in it that belongs to the program: its icon.
tray_window() { xdotool search --onlyvisible --name '^panel$' 2>/dev/null | head -n1; }
tray_icon() {
  local tray w
  tray=$(tray_window)
  [ -n "$tray" ] || return 1
  for w in $(xwininfo -tree -id "$tray" 2>/dev/null | grep -o '^ *0x[0-9a-f]*'); do
    [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | awk '{print $3}')" = "$app_pid" ] &&
      echo "$w" && return 0
  done
  return 1
}
tray_has_icon() { [ -n "$(tray_icon)" ]; }

# Clicks the middle of the program's tray icon with a mouse button (1 left, 3 right).
click_tray() {
  local icon WIDTH HEIGHT X Y
  wait_until tray_has_icon || fail "no icon of the program in the tray"
  icon=$(tray_icon)
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  timeout "$step_timeout" xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))" click "$1" ||
    fail "clicking the tray icon"
}

# --- screenshots, for looking at by hand (MIRVANE_DESKTOP_SHOTS=folder) ------------------

shot() {
  [ -n "${MIRVANE_DESKTOP_SHOTS:-}" ] || return 0
  mkdir -p "$MIRVANE_DESKTOP_SHOTS"
  local file="$MIRVANE_DESKTOP_SHOTS/$desktop-$check-$1.png"
  if is_wayland && [ -z "${DISPLAY:-}" ]; then
    # weston-screenshooter names its file itself: a folder of its own keeps runs side by side
    # from taking each other's.
    local own
    own=$(mktemp -d "$MIRVANE_DESKTOP_SHOTS/.shot.XXXXXX")
    (cd "$own" && timeout 10 weston-screenshooter >/dev/null 2>&1 &&
      mv -f "$(ls -t wayland-screenshot-*.png 2>/dev/null | head -n1)" "$file") 2>/dev/null
    rm -rf "$own"
  else
    timeout 10 import -window root "$file" 2>/dev/null
  fi
  return 0
}
