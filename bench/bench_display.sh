# Shared by the benchmarks that need an X server: sourced, not run.
# Starts Xvfb on a free display, waits until it accepts connections and exports DISPLAY and a
# private XDG_CONFIG_HOME and XDG_RUNTIME_DIR under $tmp (which the caller creates and removes),
# and runs the programs in Japanese.

start_display() {
  : >"$tmp/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
  xvfb=$!
  # The server writes its display number once it listens; its socket is then there too.
  for _ in $(seq 1000); do
    [ -s "$tmp/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 2; }
    sleep 0.01
  done
  local n
  n=$(head -n1 "$tmp/display")
  [ -n "$n" ] || { echo "Xvfb gave no display number" >&2; exit 2; }
  for _ in $(seq 1000); do
    [ -S "/tmp/.X11-unix/X$n" ] && break
    sleep 0.01
  done
  export DISPLAY=":$n" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
  # The program's own language, whose window title the benchmarks wait for.
  export LC_ALL=C.UTF-8 LANGUAGE=
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# Ends the benchmark unless each named program is built in $bin.
need_programs() {
  local f
  for f in "$@"; do
    [ -x "$bin/$f" ] || { echo "missing $bin/$f (configure with -DMIRVANE_BENCH=ON)" >&2; exit 2; }
  done
}

# Safe under -e in an exit trap: the wait of the killed server returns its signal.
stop_display() {
  [ -n "${xvfb:-}" ] || return 0
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
