#!/usr/bin/env bash
# ziplo --help and --version answer on standard output and end with status 0 before anything
# needs a display; any other argument still goes to Qt (here -platform, with no display either).
#   options.sh <ziplo> <version>
set -u
exe="$1"
version="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Portable (the program's directory) and installed (the marker beside it) copies of the program.
mkdir "$dir/portable" "$dir/installed"
cp "$exe" "$dir/portable/ziplo"
cp "$exe" "$dir/installed/ziplo"
touch "$dir/installed/ziplo.installed"

# Runs a copy with no display and no platform chosen; its output lands in $dir/out and $dir/err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$dir/config" \
    XDG_DATA_HOME="$dir/data" "$@" >"$dir/out" 2>"$dir/err"
}

expect_answer() {
  local what="$1" status="$2"
  [ "$status" -eq 0 ] || fail "$what ended with status $status: $(cat "$dir/err")"
  [ -s "$dir/err" ] && fail "$what wrote to standard error: $(cat "$dir/err")"
}

run "$dir/portable/ziplo" --version
expect_answer "--version" $?
[ "$(cat "$dir/out")" = "ziplo (ZIPLO) $version" ] || fail "--version printed \"$(cat "$dir/out")\""

run "$dir/portable/ziplo" --help
expect_answer "--help" $?
head -n 1 "$dir/out" | grep -q '^usage: ziplo \[--help | --version\]$' ||
  fail "--help printed no usage line: $(cat "$dir/out")"
grep -q "^Settings: *$dir/portable/ZIPLO.INI$" "$dir/out" ||
  fail "--help of a portable copy names the wrong settings: $(cat "$dir/out")"

run "$dir/installed/ziplo" --help
expect_answer "--help of an installed copy" $?
grep -q "^Settings: *$dir/config/ziplo/ZIPLO.INI$" "$dir/out" &&
  grep -q "^Own tables: *$dir/data/ziplo/" "$dir/out" ||
  fail "--help of an installed copy names the wrong places: $(cat "$dir/out")"
[ -e "$dir/config" ] && fail "--help created the settings directory"

# Qt's own option picks the platform; asked to end as at logout, the program saves and ends.
run timeout --preserve-status -s TERM 3 "$dir/portable/ziplo" -platform offscreen
status=$?
[ "$status" -eq 0 ] || fail "-platform offscreen: ended with status $status: $(cat "$dir/err")"
grep -q '^Posizione=' "$dir/portable/ZIPLO.INI" 2>/dev/null ||
  fail "-platform offscreen: the program did not run to its end"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "--help and --version answer without a display"
