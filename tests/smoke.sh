#!/usr/bin/env bash
# Starts the real program headless in a fresh program directory, asks it to end as the desktop
# would at logout, and checks that it closed cleanly and saved its settings.
set -u
exe="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$exe" "$dir/"
table="$(dirname "$exe")/localita.txt"
[ -f "$table" ] && cp "$table" "$dir/"
QT_QPA_PLATFORM=offscreen timeout --preserve-status -s TERM 3 "$dir/$(basename "$exe")"
status=$?
[ "$status" -eq 0 ] || { echo "ziplo ended with status $status"; exit 1; }
grep -q '^Posizione=0 173 64 351 500' "$dir/ZIPLO.INI" || { echo "settings not saved"; cat "$dir/ZIPLO.INI"; exit 1; }
echo "ziplo started and closed cleanly"
