#!/usr/bin/env bash
# Checks an installed ZIPLO under PREFIX (bin/, lib/ziplo/, share/) and runs it as an installed
# copy would run: headless, as an ordinary user (nobody when started as root), with the
# program's directory read-only and temporary XDG directories. It must keep its settings and
# the user's own tables there, read a user's localita.txt in place of the bundled one, and
# leave the program's directory as it was.
#
#   tests/install/check-installed.sh PREFIX
set -euo pipefail
prefix="$(cd "$1" && pwd)"
id=it.norva.ziplo
progdir="$prefix/lib/ziplo"
fail() { echo "FAIL: $*" >&2; exit 1; }

# --- Layout --------------------------------------------------------------------------------
for f in ziplo ziplo-import-streets ziplo-check; do
  [ -x "$progdir/$f" ] && [ ! -L "$progdir/$f" ] || fail "$progdir/$f is not a program"
  [ -L "$prefix/bin/$f" ] || fail "bin/$f is not a link"
  [ "$(readlink -f "$prefix/bin/$f")" = "$(readlink -f "$progdir/$f")" ] ||
    fail "bin/$f does not lead to lib/ziplo/$f"
done
for f in ziplo.installed localita.txt localita-LICENSE.md milano.txt milano-NOTICE.md \
         bologna.txt comuni-cap.txt comuni-nomi.txt comuni-nomi-NOTICE.md comuni-localita.txt \
         frazioni-NOTICE.md; do
  [ -f "$progdir/$f" ] || fail "lib/ziplo/$f is missing"
done
for f in "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         share/doc/ziplo/copyright share/doc/ziplo/changelog.gz \
         share/man/man1/ziplo.1.gz share/man/man1/ziplo-import-streets.1.gz \
         share/man/man1/ziplo-check.1.gz; do
  [ -f "$prefix/$f" ] || fail "$f is missing"
done
for size in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "icon $size is missing"
  file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file -b "$icon")"
done
grep -q "^Icon=$id\$" "$prefix/share/applications/$id.desktop" || fail "desktop entry names another icon"
exec_cmd=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
[ "$exec_cmd" = ziplo ] || fail "desktop entry runs '$exec_cmd'"
# The desktop's own checker, where it is installed (scripts/setup package): not even a hint, such
# as the one about a menu listing the program twice.
if command -v desktop-file-validate >/dev/null 2>&1; then
  report=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) ||
    fail "desktop entry: $report"
  [ -z "$report" ] || fail "desktop entry: $report"
fi
echo "layout: ok"

# --- Running it as an installed copy -------------------------------------------------------
work=$(mktemp -d)
readonly_dir=""
cleanup() {
  [ -n "${watcher:-}" ] && kill "$watcher" 2>/dev/null || true
  [ -n "$readonly_dir" ] && chmod -R u+w "$readonly_dir" || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  # Root ignores permission bits: an ordinary user shows whether the program writes only
  # where it may.
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
else
  chmod -R a-w "$progdir"
  readonly_dir="$progdir"
fi
mkdir -p "$work/home" "$work/config" "$work/data/ziplo"
printf 'MIO PAESE\t00000\tXX\t\r\n' > "$work/data/ziplo/localita.txt"
[ "$(id -u)" -eq 0 ] && chown -R nobody "$work/home" "$work/config" "$work/data"
before=$(ls -la --time-style=+%s "$progdir")

run_ziplo() { # env assignments...
  env -i PATH="$prefix/bin:/usr/bin:/bin" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$@" \
    "${as_user[@]}" timeout --preserve-status -k 5 -s TERM 3 "$exec_cmd" >"$work/ziplo.log" 2>&1
}

# Which table files does the program open?
command -v inotifywait >/dev/null || fail "inotifywait is missing (scripts/setup installs it)"
inotifywait -m -e open --format '%w%f' "$progdir" "$work/data/ziplo" >"$work/opened" \
  2>"$work/watch.log" &
watcher=$!
for _ in $(seq 50); do grep -q 'Watches established' "$work/watch.log" && break; sleep 0.1; done

status=0
run_ziplo HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" || status=$?
kill "$watcher" 2>/dev/null; wait "$watcher" 2>/dev/null || true
watcher=""
[ "$status" -eq 0 ] || { cat "$work/ziplo.log"; fail "ziplo ended with status $status"; }
grep -q '^Posizione=0 173 64 351 500' "$work/config/ziplo/ZIPLO.INI" ||
  fail "settings not saved in XDG_CONFIG_HOME/ziplo"
grep -qx "$work/data/ziplo/localita.txt" "$work/opened" || fail "the user's localita.txt was not read"
! grep -qx "$progdir/localita.txt" "$work/opened" || fail "the bundled localita.txt was read"
echo "settings in XDG_CONFIG_HOME, the user's localita.txt in place of the bundled one: ok"

# Without the XDG variables: the defaults under the home directory.
rm -rf "$work/home/.config"
run_ziplo HOME="$work/home" || fail "ziplo ended with status $? without XDG variables"
grep -q '^Posizione=' "$work/home/.config/ziplo/ZIPLO.INI" || fail "settings not saved in ~/.config/ziplo"
echo "settings in ~/.config/ziplo: ok"

# The import tool writes the user's own tables, and says where.
printf 'DENOMINAZIONE;CAP\r\nVIA DEL CORSO;00186\r\n' > "$work/roma.csv"
chmod 644 "$work/roma.csv"
env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work/home" XDG_DATA_HOME="$work/data" \
  "${as_user[@]}" ziplo-import-streets Roma "$work/roma.csv" >"$work/import.log" 2>&1 ||
  { cat "$work/import.log"; fail "ziplo-import-streets failed"; }
[ -f "$work/data/ziplo/roma.txt" ] || fail "no roma.txt in XDG_DATA_HOME/ziplo"
grep -q "$work/data/ziplo/roma.txt" "$work/import.log" || { cat "$work/import.log"; fail "the tool did not say where it wrote"; }
echo "ziplo-import-streets into XDG_DATA_HOME/ziplo: ok"

# The checker reads the installed tables and this user's own street table.
printf 'comune;indirizzo\nRoma;Via del Corso 1\nMerano/Meran;\n' > "$work/list.csv"
chmod 644 "$work/list.csv"
env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work/home" XDG_DATA_HOME="$work/data" \
  "${as_user[@]}" ziplo-check - - <"$work/list.csv" >"$work/checked.csv" 2>"$work/check.log" ||
  { cat "$work/check.log"; fail "ziplo-check failed"; }
grep -q '^Roma;Via del Corso 1;00186;RM;completato$' "$work/checked.csv" ||
  { cat "$work/checked.csv"; fail "ziplo-check did not place the street in the user's table"; }
grep -q '^Merano/Meran;;39012;BZ;completato$' "$work/checked.csv" ||
  { cat "$work/checked.csv"; fail "ziplo-check did not know a comune by both its names"; }
echo "ziplo-check with the installed tables and the user's own: ok"

[ "$(ls -la --time-style=+%s "$progdir")" = "$before" ] || fail "the program's directory changed"
echo "program directory unchanged: ok"
