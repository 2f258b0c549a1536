#!/usr/bin/env bash
# Checks the Windows zip: what it holds (the two programs, the tables with their notices,
# LEGGIMI.txt, and no install marker: it is a portable copy), that the programs need no DLL a
# bare Windows lacks, and, under tests/windows/with-wine.sh, that the unpacked copy checks a list
# from the list's own folder as LEGGIMI.txt tells, with its tables found beside it.
#   tests/windows/check-zip.sh ziplo-VERSION-windows-x64.zip
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zip="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

expected="LEGGIMI.txt bologna-NOTICE.md bologna.txt comuni-cap.txt comuni-localita.txt
comuni-nomi-NOTICE.md comuni-nomi.txt frazioni-NOTICE.md localita-LICENSE.md
localita-comuni-ita-LICENSE.md localita.txt milano-NOTICE.md milano.txt ziplo-check.exe
ziplo-import-streets.exe"
held="$(unzip -Z1 "$zip" | grep -v '/$' | sed 's|^ziplo/||' | sort | tr '\n' ' ')"
[ "$held" = "$(echo $expected | tr ' ' '\n' | sort | tr '\n' ' ')" ] ||
  fail "the zip holds: $held"
[ "$(unzip -Z1 "$zip" | grep -v '^ziplo/')" = "" ] || fail "not all in one folder ziplo/"
echo "zip: $(unzip -Z1 "$zip" | grep -c -v '/$') files in ziplo/"

unpacked="$(mktemp -d "${TMPDIR:-/tmp}/ziplo-zip-XXXXXX")"
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
# Statically linked: the system's own DLLs only, no libstdc++, libgcc or winpthread beside it.
for exe in ziplo-check.exe ziplo-import-streets.exe; do
  dlls="$(x86_64-w64-mingw32-objdump -p "$unpacked/ziplo/$exe" | sed -n 's/^\s*DLL Name: //p' |
          tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')"
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll|msvcrt.dll|shell32.dll|user32.dll|advapi32.dll) ;;
      *) fail "$exe needs $dll" ;;
    esac
  done
  echo "zip: $exe needs only $dlls"
done
leggimi="$unpacked/ziplo/LEGGIMI.txt"
[ "$(head -c 3 "$leggimi" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "LEGGIMI.txt has no UTF-8 mark"
grep -q $'ziplo-check.exe" clienti.csv\r$' "$leggimi" || fail "LEGGIMI.txt has no CR LF or no example"

if [ -z "${WINEPREFIX:-}" ]; then
  echo "zip: not run (no Wine prefix; tests/windows/with-wine.sh gives one)"
  exit 0
fi
# Unpacked into a folder of another name, with a space and an accent; the list in its own folder.
owner="$(stat -c %u:%g "$WINEPREFIX")"
mkdir -p "$unpacked/Programmi Città" "$unpacked/Elenchi"
mv "$unpacked/ziplo" "$unpacked/Programmi Città/"
printf 'Cliente;Comune;Prov\r\nRossi;Forli;\r\nBianchi;Calliano;TN\r\n' > "$unpacked/Elenchi/clienti.csv"
chown -R "$owner" "$unpacked"
(cd "$unpacked/Elenchi" &&
  "$here/wine.sh" "$unpacked/Programmi Città/ziplo/ziplo-check.exe" clienti.csv 2> err.txt) ||
  fail "the unpacked ziplo-check.exe failed: $(cat "$unpacked/Elenchi/err.txt")"
grep -q $'^Bianchi;Calliano;TN;38060;TN;completato\r$' "$unpacked/Elenchi/clienti-checked.csv" ||
  fail "the unpacked copy wrote: $(cat "$unpacked/Elenchi/clienti-checked.csv")"
echo "zip: the unpacked copy checked a list from the list's folder with the tables beside it"
