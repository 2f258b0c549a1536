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

in_own_session "$0" "$@"
start_accessibility_run


program="$work/program"
mkdir "$program"
cp "$exe" "$program/ziplo"
printf 'AOSTA\t11100\tAO\t0165\r\nBOLOGNA\t40100\tBO\t051\r\nBOLZANO\t39100\tBZ\t0471\r\nROMA\t00100\tRM\t06\r\n' \
  >"$program/localita.txt"
printf 'CAVOUR (CORSO)\t60121\tAN\t\r\nGARIBALDI (CORSO)\t60121\tAN\t\r\n' >"$program/ancona.txt"

start_ziplo "$program/ziplo"

"$python" "$here/accessibility.py" "$app_pid" "$main_id"
status=$?
if [ "$status" -ne 0 ]; then
  echo "--- program output"
  cat "$work/ziplo.log"
fi
exit "$status"
