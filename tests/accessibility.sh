#!/usr/bin/env bash
# Runs the real program on its own X server with its own accessibility bus (AT-SPI, what the
# Orca screen reader reads) and checks, as a screen reader would, what the window offers: the
# names of its controls, the list's rows and headers, the row a search selects, the events that
# tell of it, and nothing hidden (accessibility.py does the reading).
#   accessibility.sh <ziplo>
# Exits 77 (skipped) when the X server, the window manager or the AT-SPI packages are missing.
set -u
exe="$1"

# Debian's Python, which has pyatspi, whatever python3 comes first on the path.
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb openbox xdotool xprop dbus-run-session "$python" "$launcher"; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed (scripts/setup installs it)"; exit 77; }
done
"$python" -c 'import pyatspi' 2>/dev/null ||
  { echo "skipped: pyatspi is not installed (scripts/setup installs python3-pyatspi)"; exit 77; }

here="$(cd "$(dirname "$0")" && pwd)"
. "$here/xdesktop.sh"

# A session bus of our own, which the accessibility bus is found through; it ends with the test.
if [ -z "${ZIPLO_A11Y_SESSION:-}" ]; then
  ZIPLO_A11Y_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
xvfb_pid="" wm_pid="" bus_pid="" app_pid=""
cleanup() {
  stop_pids $app_pid $bus_pid $wm_pid $xvfb_pid
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

start_desktop "$work"

# The accessibility bus and its registry, as a desktop session starts them.
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Qt offers its tree when a screen reader is on; here the checker plays the screen reader.
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
unset SESSION_MANAGER

program="$work/program"
mkdir "$program"
cp "$exe" "$program/ziplo"
printf 'AOSTA\t11100\tAO\t0165\r\nBOLOGNA\t40100\tBO\t051\r\nBOLZANO\t39100\tBZ\t0471\r\nROMA\t00100\tRM\t06\r\n' \
  >"$program/localita.txt"
printf 'CAVOUR (CORSO)\t60121\tAN\t\r\nGARIBALDI (CORSO)\t60121\tAN\t\r\n' >"$program/ancona.txt"

"$program/ziplo" >"$work/ziplo.log" 2>&1 &
app_pid=$!
main_id=""
for _ in $(seq 300); do
  for id in $(xdotool search --all --pid "$app_pid" --name '^ZIPLO$' 2>/dev/null); do
    xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && main_id=$id
  done
  [ -n "$main_id" ] && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$main_id" ]; then
  echo "the main window did not appear:"
  cat "$work/ziplo.log"
  exit 1
fi

"$python" "$here/accessibility.py" "$app_pid" "$main_id"
status=$?
if [ "$status" -ne 0 ]; then
  echo "--- program output"
  cat "$work/ziplo.log"
fi
exit "$status"
