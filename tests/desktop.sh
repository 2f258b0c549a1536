#!/usr/bin/env bash
# Runs the real program on its own X server under a real window manager, which draws a frame and
# reports it only once the window is mapped, and checks that the window keeps its place: the outer
# bounds on screen and the record saved at each close, over several runs; and that a close
# requested the moment a window of the program maps ends it, saving as any close does; so does a
# close that comes right after a keystroke, or while an error box is up.
#   desktop.sh <ziplo> [<wm-close>]
# Exits 77 (skipped) when the X server or the window manager is not installed. Without wm-close
# (tests/support/WmClose.cpp) the close of the splash is not tried.
set -u
exe="$1"
wm_close="${2:-}"

for tool in Xvfb openbox wmctrl xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed (scripts/setup installs it)"; exit 77; }
done

. "$(dirname "$0")/xdesktop.sh"

work=$(mktemp -d)
xvfb_pid="" wm_pid="" app_pid="" busy_pids=""
cleanup() {
  stop_pids $app_pid $busy_pids $wm_pid $xvfb_pid
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start_desktop "$work"

# Leaks are scripts/leakcheck's business; a sanitized build checked here answers for placement.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
unset SESSION_MANAGER

program="$work/program"
mkdir "$program"
cp "$exe" "$program/ziplo"
table="$(dirname "$exe")/localita.txt"
[ -f "$table" ] && cp "$table" "$program/"

set_record() { printf '[Generale]\r\nPosizione=%s\r\n' "$1" >"$program/ZIPLO.INI"; }
saved_record() { sed -n 's/^Posizione=\([^\r]*\)\r\{0,1\}$/\1/p' "$program/ZIPLO.INI" 2>/dev/null; }

# The program's window of the given type (NORMAL for the main window and the notes windows).
windows_of() {
  local id
  for id in $(xdotool search --all --pid "$app_pid" --name '.' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_$1" &&
      xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: \(Normal\|Iconic\)' &&
      echo "$id"
  done
}

# Starts the program and waits until its main window is managed (framed by the manager).
main_id=""
start() {
  "$program/ziplo" >>"$work/ziplo.log" 2>&1 &
  app_pid=$!
  main_id=""
  for _ in $(seq 300); do
    for id in $(windows_of NORMAL); do
      if xprop -id "$id" WM_NAME | grep -q '"ZIPLO"$' &&
        xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '='; then
        main_id=$id
      fi
    done
    [ -n "$main_id" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "the main window did not appear"
  cat "$work/ziplo.log"
  return 1
}

# Outer bounds as "left top width height": the client's geometry plus the frame the manager
# reports in _NET_FRAME_EXTENTS (left, right, top, bottom).
outer() {
  local x y w h l r t b info
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Waits (bounded) for the window's outer bounds to become the expected ones.
expect_outer() {
  local got=""
  for _ in $(seq 150); do
    got=$(outer "$main_id")
    [ "$got" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$1: outer bounds are $got, expected $2"
}

expect_state() {
  local states
  for _ in $(seq 150); do
    states=$(xprop -id "$main_id" _NET_WM_STATE)
    case "$2" in
      maximised) echo "$states" | grep -q MAXIMIZED_VERT && echo "$states" | grep -q MAXIMIZED_HORZ && return 0 ;;
      minimised) xprop -id "$main_id" WM_STATE | grep -q 'Iconic' &&
        echo "$states" | grep -q HIDDEN && return 0 ;;
      normal) xprop -id "$main_id" WM_STATE | grep -q 'Normal' &&
        ! echo "$states" | grep -q 'MAXIMIZED\|HIDDEN' && return 0 ;;
    esac
    sleep 0.1
  done
  fail "$1: window is not $2 ($states)"
}

# Waits up to 30 s for the program to end; false when it still runs.
program_ended() {
  for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Waits for the program to end after what should end it ($2), killing it (with signal $3) when
# it does not; it must end with status 0.
expect_end() {
  if ! program_ended; then
    fail "$1: the program still runs after $2"
    kill -s "$3" "$app_pid"
  fi
  wait "$app_pid"
  local status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "$1: the program ended with status $status"
}

# Closes the main window as its close box does: the manager asks the program to close it.
close_main() {
  wmctrl -i -c "$main_id"
  expect_end "$1" "its main window was closed" TERM
}

expect_saved() {
  local got
  got=$(saved_record)
  [ "$got" = "$2" ] || fail "$1: saved \"$got\", expected \"$2\""
}

designed="64 173 500 351"

# A first run without a settings file, then two more: the window keeps its designed place.
rm -f "$program/ZIPLO.INI"
for run in 1 2 3; do
  start || exit 1
  expect_outer "run $run" "$designed"
  close_main "run $run"
  expect_saved "run $run" "0 173 64 351 500"
done

# A stored normal placement: left 100, top 200, 560 wide, 420 high.
set_record "0 200 100 420 560"
start || exit 1
expect_outer "stored placement" "100 200 560 420"
close_main "stored placement"
expect_saved "stored placement" "0 200 100 420 560"

# Maximised: closed as it started, it stays maximised; restored, it takes the designed bounds.
set_record "2"
start || exit 1
expect_state "maximised start" maximised
close_main "maximised start"
expect_saved "maximised start" "2"
start || exit 1
expect_state "maximised again" maximised
wmctrl -i -r "$main_id" -b remove,maximized_vert,maximized_horz
expect_state "restored" normal
expect_outer "restored from maximised" "$designed"
close_main "restored from maximised"
expect_saved "restored from maximised" "0 173 64 351 500"

# Minimised: it starts minimised, and closed so it saves the record it read; restored, it takes
# the stored outer bounds.
set_record "1 100 50 300 600"
start || exit 1
expect_state "minimised start" minimised
close_main "minimised start"
expect_saved "minimised start" "1 100 50 300 600"
start || exit 1
expect_state "minimised again" minimised
wmctrl -i -a "$main_id"
expect_state "restored from minimised" normal
expect_outer "restored from minimised" "50 100 600 300"
close_main "restored from minimised"
expect_saved "restored from minimised" "0 100 50 300 600"

# A notes window shown through the menu does not keep the program running.
rm -f "$program/ZIPLO.INI"
start || exit 1
expect_outer "notes run" "$designed"
# Alt on its own takes the keyboard to the menu bar; "Note" is its second menu, and its second
# item shows the notes on the use of postal codes. Keys can go astray on a loaded machine: try
# again, from a closed menu, a few times.
notes=""
for _ in 1 2 3; do
  xdotool windowactivate --sync "$main_id" >/dev/null 2>&1
  xdotool key --clearmodifiers Escape Escape
  xdotool key --clearmodifiers alt
  sleep 0.3
  xdotool key --clearmodifiers --delay 150 Right Down
  sleep 0.3
  xdotool key --clearmodifiers --delay 150 Down Return
  for _ in $(seq 50); do
    notes=$(windows_of NORMAL | grep -v "^$main_id\$" | head -n 1)
    [ -n "$notes" ] && break 2
    sleep 0.1
  done
done
[ -n "$notes" ] || fail "notes run: no notes window was shown"
close_main "notes run"
expect_saved "notes run" "0 173 64 351 500"

# A request to end that comes during start-up, while an error box holds it up, is kept: once the
# box is closed and the main loop runs, the program ends and saves as on a normal close.
for sig in TERM HUP; do
  set_record "0 1 2"
  "$program/ziplo" >>"$work/ziplo.log" 2>&1 &
  app_pid=$!
  box=""
  for _ in $(seq 300); do
    box=$(windows_of DIALOG | head -n 1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -z "$box" ]; then
    fail "SIG$sig: no error box at start-up"
    kill "$app_pid"; wait "$app_pid"; app_pid=""
    continue
  fi
  kill -s "$sig" "$app_pid"
  sleep 0.3
  wmctrl -i -c "$box"
  expect_end "SIG$sig" "the request to end" KILL
  expect_saved "SIG$sig during start-up" "0 173 64 351 500"
done

# A close requested the moment a window of the program maps ends the program, which saves its
# settings as on any close: the main window, closed through the manager as its close box does,
# and the splash, closed while the program starts (openbox offers no close for splash windows,
# other managers do: the request is sent straight to the window). Two busy processes keep the
# machine loaded meanwhile, as start-up is slowest then.
stored="[Generale]\r\nPosizione=0 200 100 420 560\r\n[Impostazioni generali]\r\nColore sfondo lista=255\r\n"
expect_settings_kept() {
  expect_saved "$1" "0 200 100 420 560"
  grep -q '^Colore sfondo lista=255' "$program/ZIPLO.INI" ||
    fail "$1: the other settings were not saved"
}
# The program's first managed window while it starts, when it is the splash.
splash_of() {
  local id
  id=$(wmctrl -l -p 2>/dev/null | awk -v pid="$1" '$3 == pid { print $1; exit }')
  [ -n "$id" ] && xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null |
    grep -q '= _NET_WM_WINDOW_TYPE_SPLASH' && echo "$id"
}
for _ in 1 2; do
  yes >/dev/null &
  busy_pids="$busy_pids $!"
done
for run in $(seq 10); do
  printf "$stored" >"$program/ZIPLO.INI"
  start || break
  close_main "main window closed at once, run $run"
  expect_settings_kept "main window closed at once, run $run"
done
if [ -n "$wm_close" ]; then
  viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
  closed=0
  for run in $(seq 8); do
    printf "$stored" >"$program/ZIPLO.INI"
    "$program/ziplo" >>"$work/ziplo.log" 2>&1 &
    app_pid=$!
    splash=""
    for _ in $(seq 500); do
      [ -z "$splash" ] && splash=$(splash_of "$app_pid")
      [ -n "$splash" ] && viewable "$splash" && break
      kill -0 "$app_pid" 2>/dev/null || break
      sleep 0.02
    done
    # Only a close that the splash surely got while it was up counts: on a slow machine the
    # splash may go before the request is out, and the run then ends through its main window.
    if [ -n "$splash" ] && "$wm_close" "$splash" 2>/dev/null && viewable "$splash"; then
      expect_end "splash closed at once, run $run" "its splash was closed" TERM
      expect_settings_kept "splash closed at once, run $run"
      closed=$((closed + 1))
      [ "$closed" -eq 4 ] && break
    else
      main_id=""
      for _ in $(seq 300); do
        kill -0 "$app_pid" 2>/dev/null || break
        main_id=$(windows_of NORMAL | head -n 1)
        [ -n "$main_id" ] && break
        sleep 0.1
      done
      [ -n "$main_id" ] && wmctrl -i -c "$main_id"
      expect_end "splash gone before its close, run $run" "its window was closed" TERM
    fi
  done
  # A machine that slow shows nothing about the splash, but is no failure of the program.
  echo "the splash was closed $closed time(s) while the program started"
fi
# A letter typed in the search box and the close box pressed at once: the program ends and saves.
for run in $(seq 10); do
  printf "$stored" >"$program/ZIPLO.INI"
  start || break
  xdotool windowfocus "$main_id" 2>/dev/null
  xdotool type c
  if [ -n "$wm_close" ]; then "$wm_close" "$main_id"; else wmctrl -i -c "$main_id"; fi
  expect_end "keystroke and close, run $run" "a letter and its window's close" TERM
  expect_settings_kept "keystroke and close, run $run"
done
# An error box up (the list chosen has no table here) when the main window's close comes, as when
# the close box is pressed the moment the box is dismissed and the manager's close of the box
# reaches the program after it: the close is not lost, the program ends and saves.
if [ -n "$wm_close" ]; then
  for run in 1 2 3; do
    printf "$stored" >"$program/ZIPLO.INI"
    start || break
    box=""
    for _ in 1 2 3; do
      xdotool windowfocus "$main_id" 2>/dev/null
      # From the search box to the chooser of lists, and its next list.
      xdotool key --clearmodifiers Tab Down
      for _ in $(seq 50); do
        box=$(windows_of DIALOG | head -n 1)
        [ -n "$box" ] && break 2
        sleep 0.1
      done
    done
    if [ -z "$box" ]; then
      fail "close with an error box up, run $run: no error box"
      kill "$app_pid"; wait "$app_pid"; app_pid=""
      continue
    fi
    "$wm_close" "$main_id"
    wmctrl -i -c "$box" 2>/dev/null
    expect_end "close with an error box up, run $run" "its window was closed" TERM
    expect_settings_kept "close with an error box up, run $run"
  done
fi
for pid in $busy_pids; do
  kill "$pid" && wait "$pid"
done 2>/dev/null
busy_pids=""

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the window kept its place under a real window manager"
