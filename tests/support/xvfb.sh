# Shared by the tests that run the program on an X server of their own: sourced, not run.
#
# start_own_xvfb FOLDER starts Xvfb on a free display, exports DISPLAY and sets xvfb_pid. It
# returns once a client has been served: on a loaded machine a display that has just said it
# is ready now and then refuses its first clients, so a display that does not serve one within
# ten seconds is given up and another is started, three times at most. False when none would.
# The server never resets between clients, so no client's end disturbs the next one's start.
start_own_xvfb() {
  local folder=$1 attempt i
  for attempt in 1 2 3; do
    : >"$folder/display"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$folder/display" \
      >/dev/null 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
      if [ -s "$folder/display" ]; then
        export DISPLAY=":$(head -n1 "$folder/display")"
        xdotool getmouselocation >/dev/null 2>&1 && return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
  done
  return 1
}
