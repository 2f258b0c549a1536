#!/usr/bin/env bash
# Checks a real list of addresses from the real program's window, on its own X server under a
# real window manager, driven by the keyboard as a user without a mouse drives it: File menu,
# "Controlla un elenco...", the list's path typed into the file chooser. Then reads the result
# window over the accessibility bus as a screen reader does (listcheck.py) and compares its
# counts with ziplo-check's for the same file, and the file written with ziplo-check's, byte for
# byte.
#   listcheck.sh <ziplo> <ziplo-check> <shared data dir>
# Exits 77 (skipped) without the list (../shared/data/address-lists/biblioteche.csv), the X
# server, the window manager or the AT-SPI packages.
set -u
exe="$1"
checker="$2"
source_list="${ZIPLO_SHARED_DIR:-$3}/data/address-lists/biblioteche.csv"

[ -f "$source_list" ] || { echo "skipped: no $source_list"; exit 77; }
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/xdesktop.sh"
need_accessibility

in_own_session "$0" "$@"
start_accessibility_run

# The program with the tables the build placed beside it, as a portable copy.
program="$work/program"
mkdir "$program" "$work/lists" "$work/expected"
cp "$exe" "$program/ziplo"
cp "$(dirname "$exe")"/*.txt "$program/"
cp "$source_list" "$work/lists/biblioteche.csv"
cp "$source_list" "$work/expected/biblioteche.csv"
chmod u+w "$work/lists/biblioteche.csv" "$work/expected/biblioteche.csv"

# What ziplo-check makes of the same list with the same tables.
"$checker" "$work/expected/biblioteche.csv" 2>"$work/expected/summary.txt" ||
  { echo "ziplo-check failed:"; cat "$work/expected/summary.txt"; exit 1; }

export HOME="$work"

start_ziplo "$program/ziplo"

"$python" "$here/listcheck.py" "$app_pid" "$main_id" "$work/lists/biblioteche.csv" \
  "$work/expected/summary.txt"
status=$?
if [ "$status" -eq 0 ] && ! cmp "$work/expected/biblioteche-checked.csv" "$work/lists/biblioteche-checked.csv"; then
  echo "FAIL: the window's checked list differs from ziplo-check's"
  status=1
fi
ls -la "$work/lists"
if [ "$status" -ne 0 ]; then
  echo "--- program output"
  cat "$work/ziplo.log"
fi
exit "$status"
