#!/usr/bin/env bash
# Runs the real program on its own X server with its own accessibility bus (AT-SPI, what the
# Orca screen reader reads) and checks, as a screen reader would, what the window offers: the
# names of its controls, the list's rows and headers, the row a search selects, the events that
# tell of it, and nothing hidden (accessibility.py does the reading).
#   accessibility.sh <ziplo>
# Exits 77 (skipped) when the X server, the window manager or the AT-SPI packages are missing.
set -u
exe="$1"

here="$(cd "$(dirname "$0")" && pwd)"
. "$here/xdesktop.sh"
need_accessibility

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
start_accessibility "$work"

program="$work/program"
mkdir "$program"
cp "$exe" "$program/ziplo"
printf 'AOSTA\t11100\tAO\t0165\r\nBOLOGNA\t40100\tBO\t051\r\nBOLZANO\t39100\tBZ\t0471\r\nROMA\t00100\tRM\t06\r\n' \
  >"$program/localita.txt"
printf 'CAVOUR (CORSO)\t60121\tAN\t\r\nGARIBALDI (CORSO)\t60121\tAN\t\r\n' >"$program/ancona.txt"

"$program/ziplo" >"$work/ziplo.log" 2>&1 &
app_pid=$!
wait_main_window "$app_pid"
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
