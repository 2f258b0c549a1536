# Sourced by the real-desktop tests: start_desktop <work dir> starts an X server of our own and
# openbox on it, sets xvfb_pid, wm_pid and DISPLAY, and returns once the manager is running. On a
# failure it prints the logs and exits 1; the caller's cleanup stops what was started, with
# stop_pids.
start_desktop() {
  local work="$1" display=""
  # A display nobody uses: the server picks it (taking its lock file) and tells its number, so two
  # runs at once never share one. Without -noreset the server starts over when its last client
  # leaves (the first probe, say), refusing whoever connects meanwhile.
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do
    display=$(head -n 1 "$work/display" 2>/dev/null)
    [ -n "$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$display"
  xprop -root >/dev/null 2>&1 || { echo "Xvfb does not answer on $DISPLAY"; exit 1; }
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "openbox did not start:"; cat "$work/openbox.log"; exit 1; }
}

# stop_pids <pid>...: ends each process and waits for it, so that nothing outlives the test; an
# empty or finished one is passed over.
stop_pids() { for pid; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done; }
