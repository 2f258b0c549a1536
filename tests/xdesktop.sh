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

# The accessibility tests' tools: Debian's Python with pyatspi, whatever python3 comes first on the
# path, and the AT-SPI bus launcher. need_accessibility exits 77 (skipped) when one of them, the X
# server, the window manager or xdotool is missing.
python=/usr/bin/python3
atspi_launcher=/usr/libexec/at-spi-bus-launcher
# The checkers import their helpers (atspi.py) from the source tree, which they leave as it was.
export PYTHONDONTWRITEBYTECODE=1
need_accessibility() {
  for tool in Xvfb openbox xdotool xprop dbus-run-session "$python" "$atspi_launcher"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed (scripts/setup installs it)"; exit 77; }
  done
  "$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "skipped: pyatspi is not installed (scripts/setup installs python3-pyatspi)"; exit 77; }
}

# in_own_session <script> <args>...: runs the script again inside a session bus of its own, which
# the accessibility bus is found through and which ends with the test; returns at once when it is
# inside one already.
in_own_session() {
  [ -n "${ZIPLO_A11Y_SESSION:-}" ] && return
  ZIPLO_A11Y_SESSION=1 exec dbus-run-session -- "$@"
}

# start_accessibility_run: a fresh work dir (work), removed at the end with every process the run
# started stopped; an X server and openbox; the accessibility bus and its registry, as a desktop
# session starts them; and the environment in which Qt offers its tree, the checker playing the
# screen reader. The program's pid goes in app_pid.
start_accessibility_run() {
  work=$(mktemp -d)
  xvfb_pid="" wm_pid="" bus_pid="" app_pid=""
  trap 'stop_pids $app_pid $bus_pid $wm_pid $xvfb_pid; rm -rf "$work"' EXIT
  trap 'exit 1' INT TERM HUP
  start_desktop "$work"
  "$atspi_launcher" --launch-immediately >"$work/bus.log" 2>&1 &
  bus_pid=$!
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$work/runtime"
  unset SESSION_MANAGER
}

# wait_main_window <pid>: sets main_id to the program's main window once its frame is on, or
# leaves it empty when the program ends or takes 30 s.
wait_main_window() {
  local pid="$1" id
  main_id=""
  for _ in $(seq 300); do
    for id in $(xdotool search --all --pid "$pid" --name '^ZIPLO$' 2>/dev/null); do
      xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && main_id=$id
    done
    [ -n "$main_id" ] && return
    kill -0 "$pid" 2>/dev/null || return
    sleep 0.1
  done
}

# start_ziplo <program>: starts it (app_pid), its output in $work/ziplo.log, and waits for its main
# window (main_id); exits 1 with the output when the window does not appear.
start_ziplo() {
  "$1" >"$work/ziplo.log" 2>&1 &
  app_pid=$!
  wait_main_window "$app_pid"
  [ -n "$main_id" ] || { echo "the main window did not appear:"; cat "$work/ziplo.log"; exit 1; }
}

# framed_window <class> <pid>: the first top-level window named ZIPLO whose WM_CLASS instance is
# <class> ("ziplo", or "ziplo.exe" under Wine, whose windows carry no pid of ours) and which the
# window manager has framed (the splash has no frame): its id once it shows, or empty after
# 60 s or when the process <pid> ends first. It looks every 20 ms, so that the bench can time it.
framed_window() {
  local class="$1" pid="$2" id
  for _ in $(seq 3000); do
    for id in $(xdotool search --name '^ZIPLO$' 2>/dev/null); do
      if xprop -id "$id" WM_CLASS 2>/dev/null | grep -q "= \"$class\"," &&
        xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= [0-9]*, [0-9]*, [1-9]' &&
        xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'Normal'; then
        echo "$id"
        return
      fi
    done
    kill -0 "$pid" 2>/dev/null || return
    sleep 0.02
  done
}

# frame_of <window>: the window manager's frame around it, its ancestor just below the root.
frame_of() {
  local window="$1" parent
  while parent=$(xwininfo -tree -id "$window" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
    [ -n "$parent" ] && ! xwininfo -tree -id "$window" | grep -q 'Parent window id: .*(the root window)'; do
    window="$parent"
  done
  echo "$window"
}

# close_and_wait <window> <pid>: closes the window as the window manager's close box does and
# waits (30 s at most) for the process to end; false, with the process stopped, when it did not.
close_and_wait() {
  wmctrl -i -c "$1"
  for _ in $(seq 300); do
    kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$2" 2>/dev/null; then
    stop_pids "$2"
    return 1
  fi
  wait "$2" 2>/dev/null
  return 0
}
