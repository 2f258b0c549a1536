#!/usr/bin/env bash
# The command-line tools of the Windows build, run under Wine, against the Linux build's:
#   tools.sh WINDOWS_PROGRAM_DIR LINUX_PROGRAM_DIR FIXTURES_DIR SHARED_DIR HOLD_OPEN_EXE
# Every list ziplo-check.exe writes and every table ziplo-import-streets.exe writes is, byte for
# byte, what the Linux build writes from the same input; then what only Windows has: a file name
# outside the code page, a read-only target folder, a target another program holds open, and
# standard input and output in binary mode. Runs under tests/windows/with-wine.sh (WINEPREFIX);
# exits 77 (skipped) without it or without the Linux build.
set -uo pipefail
win="$1" lin="$2" fixtures="$3" shared="$4" holdopen="$5"
here="$(cd "$(dirname "$0")" && pwd)"
wine="$here/wine.sh"

[ -n "${WINEPREFIX:-}" ] || { echo "skipped: no Wine prefix (run under tests/windows/with-wine.sh)"; exit 77; }
for tool in ziplo-check ziplo-import-streets; do
  [ -x "$lin/$tool" ] || { echo "skipped: no Linux build of $tool in $lin"; exit 77; }
  [ -f "$win/$tool.exe" ] || { echo "FAIL: no $tool.exe in $win"; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/ziplo-windows-XXXXXX")"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
# The Windows programs run as the prefix's owner, who writes here.
chown "$(stat -c %u:%g "$WINEPREFIX")" "$work"

passed=0
failed=0
failures=()
ok() { passed=$((passed + 1)); echo "ok   $1"; }
fail() { failed=$((failed + 1)); failures+=("$1"); echo "FAIL $1: $2"; }

# A fresh folder of the work folder, the Windows programs' to write in.
folder() {
  mkdir -p "$work/$1"
  chown "$(stat -c %u:%g "$WINEPREFIX")" "$work/$1"
  echo "$work/$1"
}

# The counts ziplo-check reports: everything it says but the names of its files.
counts() { tr -d '\r' < "$1" | grep -E '^(rows read|  [a-z ]+): '; }

# ---- the bundled tables: both builds check with the same bytes ------------------------------
for table in localita.txt comuni-cap.txt comuni-nomi.txt comuni-localita.txt bologna.txt milano.txt; do
  if cmp -s "$win/$table" "$lin/$table"; then ok "table $table is the Linux build's"
  else fail "table $table" "differs from the Linux build's"; fi
done

# ---- every checked list byte for byte ------------------------------------------------------
# ziplo-check on a list, from the list's folder as a user runs it, in both builds: the same exit
# code, the same counts, the same output file (or none on both sides).
check_list() {
  local name="$1" list="$2" l w
  l="$(folder "lin-$name")" w="$(folder "win-$name")"
  cp "$list" "$l/list.csv"
  cp "$list" "$w/list.csv"
  (cd "$l" && "$lin/ziplo-check" list.csv > out.txt 2> err.txt); local lcode=$?
  (cd "$w" && "$wine" "$win/ziplo-check.exe" list.csv > out.txt 2> err.txt); local wcode=$?
  if [ "$lcode" != "$wcode" ]; then
    fail "list $name" "exit $wcode under Wine, $lcode on Linux: $(cat "$w/err.txt")"
  elif [ "$(ls "$l")" != "$(ls "$w")" ]; then
    fail "list $name" "other files: $(ls "$w") under Wine, $(ls "$l") on Linux"
  elif [ -e "$l/list-checked.csv" ] && ! cmp "$l/list-checked.csv" "$w/list-checked.csv"; then
    fail "list $name" "the checked lists differ"
  elif [ "$(counts "$l/err.txt")" != "$(counts "$w/err.txt")" ]; then
    fail "list $name" "other counts: $(counts "$w/err.txt")"
  else
    ok "list $name checked as on Linux (exit $lcode)"
  fi
}

for list in "$fixtures"/*.csv; do
  check_list "$(basename "$list" .csv)" "$list"
done
real="$shared/data/address-lists/biblioteche.csv"
if [ -f "$real" ]; then
  check_list biblioteche "$real"
else
  echo "skip list biblioteche: no $real"
fi

# ---- every imported table byte for byte -----------------------------------------------------
import_register() {
  local name="$1" city="$2" register="$3" l w
  l="$(folder "lin-$name")" w="$(folder "win-$name")"
  cp "$register" "$l/register.csv"
  cp "$register" "$w/register.csv"
  (cd "$l" && "$lin/ziplo-import-streets" --out . "$city" register.csv > out.txt 2> err.txt)
  local lcode=$?
  (cd "$w" && "$wine" "$win/ziplo-import-streets.exe" --out . "$city" register.csv \
     > out.txt 2> err.txt)
  local wcode=$?
  local table
  table="$(cd "$l" && ls ./*.txt 2>/dev/null | grep -v -e out.txt -e err.txt)"
  if [ "$lcode" != 0 ] || [ "$wcode" != 0 ]; then
    fail "register $name" "exit $wcode under Wine, $lcode on Linux: $(cat "$w/err.txt" "$l/err.txt")"
  elif [ -z "$table" ] || ! cmp "$l/$table" "$w/$table"; then
    fail "register $name" "the tables differ"
  elif [ "$(tr -d '\r' < "$w/out.txt" | grep -v ' to ')" != "$(grep -v ' to ' "$l/out.txt")" ]; then
    fail "register $name" "other report: $(cat "$w/out.txt")"
  else
    ok "register $name imported as on Linux ($table)"
  fi
}

import_register bologna-sample Bologna "$fixtures/registers/bologna-civici.csv"
import_register milano-sample Milano "$fixtures/registers/milano-civici.csv"
if [ -f "$shared/data/bologna-civici.csv" ]; then
  import_register bologna Bologna "$shared/data/bologna-civici.csv"
else
  echo "skip register bologna: no $shared/data/bologna-civici.csv"
fi
if [ -f "$shared/data/milano/stradario_civici_cap_sezione.csv" ]; then
  import_register milano Milano "$shared/data/milano/stradario_civici_cap_sezione.csv"
else
  echo "skip register milano: no $shared/data/milano/stradario_civici_cap_sezione.csv"
fi

# ---- Windows: a name outside the code page --------------------------------------------------
list="$fixtures/clienti-cp1252.csv"
l="$(folder lin-unicode)"
cp "$list" "$l/list.csv"
(cd "$l" && "$lin/ziplo-check" list.csv 2>/dev/null)
w="$(folder "win-unicode")"
folder "win-unicode/Località" > /dev/null
cp "$list" "$w/Località/Città.csv"
(cd "$w" && "$wine" "$win/ziplo-check.exe" 'Località\Città.csv' > out.txt 2> err.txt)
code=$?
if [ "$code" != 0 ]; then
  fail "unicode name" "exit $code: $(cat "$w/err.txt")"
elif ! cmp "$l/list-checked.csv" "$w/Località/Città-checked.csv"; then
  fail "unicode name" "no Città-checked.csv as the Linux build's"
elif ! grep -q 'written: Z:.*\\Località\\Città-checked\.csv' "$w/err.txt"; then
  fail "unicode name" "the message does not name Città-checked.csv in UTF-8: $(cat "$w/err.txt")"
else
  ok "a list named Città.csv in a folder Località, named so in the messages"
fi
cp "$fixtures/registers/bologna-civici.csv" "$w/Località/Stradario città.csv"
(cd "$w" && "$wine" "$win/ziplo-import-streets.exe" --out Località Bologna \
   'Località\Stradario città.csv' > out.txt 2> err.txt)
code=$?
if [ "$code" = 0 ] && cmp -s "$w/Località/bologna.txt" "$work/lin-bologna-sample/bologna.txt"; then
  ok "a register named Stradario città.csv imported into the folder Località"
else
  fail "unicode register" "exit $code: $(cat "$w/err.txt")"
fi

# ---- Windows: a read-only target folder ----------------------------------------------------
if [ "${ZIPLO_WINE_PRIVILEGED:-0}" = 1 ]; then
  echo "skip read-only folder: the Windows programs run as root"
else
  w="$(folder win-readonly)"
  folder win-readonly/sola-lettura > /dev/null
  cp "$list" "$w/list.csv"
  chmod 555 "$w/sola-lettura"
  (cd "$w" && "$wine" "$win/ziplo-check.exe" list.csv 'sola-lettura\list.csv' > out.txt 2> err.txt)
  code=$?
  cp "$fixtures/registers/bologna-civici.csv" "$w/civici.csv"
  (cd "$w" && "$wine" "$win/ziplo-import-streets.exe" --out sola-lettura Bologna \
     civici.csv > iout.txt 2> ierr.txt)
  icode=$?
  if [ "$code" != 1 ] || ! grep -q 'cannot write Z:.*\\sola-lettura\\list.csv: Permission denied' "$w/err.txt"; then
    fail "read-only folder" "exit $code: $(cat "$w/err.txt")"
  elif [ "$icode" != 1 ] || ! grep -q 'cannot write .*bologna.txt: Permission denied' "$w/ierr.txt"; then
    fail "read-only folder" "import exit $icode: $(cat "$w/ierr.txt")"
  elif [ -n "$(ls -A "$w/sola-lettura")" ] || ! cmp -s "$list" "$w/list.csv" ||
       [ "$(ls "$w")" != "$(printf 'civici.csv\nerr.txt\nierr.txt\niout.txt\nlist.csv\nout.txt\nsola-lettura')" ]; then
    fail "read-only folder" "something was written or changed"
  else
    ok "a read-only target folder refused with a message, nothing written"
  fi
  chmod 755 "$w/sola-lettura"
fi

# ---- Windows: the target held open by another program ---------------------------------------
w="$(folder win-held)"
cp "$list" "$w/list.csv"
printf 'an older output\r\n' > "$w/list-checked.csv"
chown "$(stat -c %u:%g "$WINEPREFIX")" "$w/list-checked.csv"
coproc HOLD { cd "$w" && "$wine" "$holdopen" list-checked.csv; }
read -r -t 30 held <&"${HOLD[0]}"
if [ "${held%$'\r'}" != held ]; then
  fail "held open" "the helper did not hold the file"
else
  (cd "$w" && "$wine" "$win/ziplo-check.exe" list.csv > out.txt 2> err.txt)
  code=$?
  after="$(ls "$w")"
  eval "exec ${HOLD[1]}>&-"
  wait "$HOLD_PID"
  if [ "$code" != 1 ] ||
     ! grep -q 'list-checked.csv: the file is open in another program; close it there and try again' "$w/err.txt"; then
    fail "held open" "exit $code: $(cat "$w/err.txt")"
  elif [ "$(cat "$w/list-checked.csv")" != $'an older output\r' ] ||
       [ "$after" != "$(printf 'err.txt\nlist-checked.csv\nlist.csv\nout.txt')" ]; then
    fail "held open" "the files changed: $after"
  elif ! (cd "$w" && "$wine" "$win/ziplo-check.exe" list.csv 2> /dev/null) ||
       ! cmp "$w/list-checked.csv" "$work/lin-unicode/list-checked.csv"; then
    fail "held open" "once let go, the list is not written as on Linux"
  else
    ok "a target another program holds open refused with a message, both files as they were"
  fi
fi

# A list the user has open while it is checked (Excel lets others read what it shows).
w="$(folder win-held-input)"
cp "$list" "$w/list.csv"
coproc HOLD { cd "$w" && "$wine" "$holdopen" list.csv; }
read -r -t 30 held <&"${HOLD[0]}"
(cd "$w" && "$wine" "$win/ziplo-check.exe" list.csv > out.txt 2> err.txt)
code=$?
eval "exec ${HOLD[1]}>&-"
wait "$HOLD_PID"
if [ "${held%$'\r'}" != held ]; then
  fail "held input" "the helper did not hold the list"
elif [ "$code" != 0 ] || ! cmp "$w/list-checked.csv" "$work/lin-unicode/list-checked.csv"; then
  fail "held input" "exit $code: $(cat "$w/err.txt")"
else
  ok "a list another program holds open is read and checked as on Linux"
fi

# ---- Windows: standard input and output carry bytes as they are ------------------------------
for list in "$fixtures/clienti-cp1252.csv" "$fixtures/soci-utf8.csv" "$fixtures/misto.csv"; do
  name="$(basename "$list" .csv)"
  "$lin/ziplo-check" - - < "$list" > "$work/$name-lin.out" 2> /dev/null
  "$wine" "$win/ziplo-check.exe" - - < "$list" > "$work/$name-win.out" 2> /dev/null
  "$wine" "$win/ziplo-check.exe" - < "$list" > "$work/$name-win-stdin.out" 2> /dev/null
  if cmp "$work/$name-lin.out" "$work/$name-win.out" &&
     cmp "$work/$name-lin.out" "$work/$name-win-stdin.out"; then
    ok "standard input to standard output, $name, byte for byte"
  else
    fail "standard input and output" "$name differs"
  fi
done
"$lin/ziplo-check" --help > "$work/help-lin.txt"
"$wine" "$win/ziplo-check.exe" --help > "$work/help-win.txt"
if cmp "$work/help-lin.txt" "$work/help-win.txt"; then
  ok "ziplo-check --help as on Linux (UTF-8, LF)"
else
  fail "help" "ziplo-check.exe --help differs"
fi

echo "windows tools: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
