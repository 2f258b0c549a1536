#!/usr/bin/env bash
# Checks the Windows zip: what it holds (the two command-line programs, the tables with their
# notices, LEGGIMI.txt, and no install marker: it is a portable copy; with the window, ziplo.exe
# with Qt's DLLs, its platform and style plugins, its Italian texts, MinGW's runtime DLLs and Qt's
# notice and licences), that every program and DLL needs no DLL a bare Windows lacks beyond those
# beside it (the command-line programs none at all), and, under tests/windows/with-wine.sh, that
# the unpacked copy checks a list from the list's own folder as LEGGIMI.txt tells, with its tables
# found beside it, and that its window starts far enough to answer --version.
#   tests/windows/check-zip.sh ziplo-VERSION-windows-x64.zip
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zip="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

expected="LEGGIMI.txt bologna-NOTICE.md bologna.txt comuni-cap.txt comuni-localita.txt
comuni-nomi-NOTICE.md comuni-nomi.txt frazioni-NOTICE.md localita-LICENSE.md
localita-comuni-ita-LICENSE.md localita.txt milano-NOTICE.md milano.txt ziplo-check.exe
ziplo-import-streets.exe"
listing="$(unzip -Z1 "$zip")"
window=0
if grep -qx 'ziplo/ziplo.exe' <<<"$listing"; then
  window=1
  expected="$expected ziplo.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libgcc_s_seh-1.dll
libstdc++-6.dll libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll
translations/qtbase_it.qm qt.conf qt-NOTICE.md"
  for licence in LGPL-3.0-only.txt GPL-3.0-only.txt debian-copyright; do
    grep -qx "ziplo/qt-licences/$licence" <<<"$listing" || fail "no qt-licences/$licence"
  done
fi
held="$(grep -v '/$' <<<"$listing" | grep -v '^ziplo/qt-licences/' | sed 's|^ziplo/||' | sort |
        tr '\n' ' ')"
[ "$held" = "$(echo $expected | tr ' ' '\n' | sort | tr '\n' ' ')" ] ||
  fail "the zip holds: $held"
[ "$(unzip -Z1 "$zip" | grep -v '^ziplo/')" = "" ] || fail "not all in one folder ziplo/"
echo "zip: $(unzip -Z1 "$zip" | grep -c -v '/$') files in ziplo/"

unpacked="$(mktemp -d "${TMPDIR:-/tmp}/ziplo-zip-XXXXXX")"
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
# The DLLs a program or DLL imports, in lower case.
imports() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u |
    tr '\n' ' '
}
# Statically linked: the system's own DLLs only, no libstdc++, libgcc or winpthread beside it.
for exe in ziplo-check.exe ziplo-import-streets.exe; do
  dlls="$(imports "$unpacked/ziplo/$exe")"
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll|msvcrt.dll|shell32.dll|user32.dll|advapi32.dll) ;;
      *) fail "$exe needs $dll" ;;
    esac
  done
  echo "zip: $exe needs only $dlls"
done
# The window and its DLLs: Windows' own (those of Windows 10 and later) or one beside them.
if [ "$window" = 1 ]; then
  beside="$(cd "$unpacked/ziplo" && ls ./*.dll | sed 's|^\./||' | tr 'A-Z' 'a-z')"
  for file in $(cd "$unpacked/ziplo" && find . -name '*.exe' -o -name '*.dll' | sed 's|^\./||'); do
    for dll in $(imports "$unpacked/ziplo/$file"); do
      case "$dll" in
        advapi32.dll|authz.dll|comdlg32.dll|d3d9.dll|d3d11.dll|dwmapi.dll|dwrite.dll|dxgi.dll| \
        gdi32.dll|imm32.dll|kernel32.dll|mpr.dll|msvcrt.dll|netapi32.dll|ole32.dll| \
        oleaut32.dll|shcore.dll|shell32.dll|shlwapi.dll|user32.dll|userenv.dll|uxtheme.dll| \
        version.dll|winmm.dll|ws2_32.dll|wtsapi32.dll|api-ms-win-*.dll) ;;
        *) grep -qx "$dll" <<<"$beside" ||
             fail "$file needs $dll, which is neither Windows' own nor in the zip" ;;
      esac
    done
  done
  echo "zip: ziplo.exe and its DLLs need only Windows' own DLLs and those beside them"
  x86_64-w64-mingw32-objdump -p "$unpacked/ziplo/ziplo.exe" | grep '^Subsystem' | grep -q '(Windows GUI)$' ||
    fail "ziplo.exe is not a program of the Windows GUI subsystem: it would open a console"
fi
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
if [ "$window" = 1 ]; then
  # Every DLL it links is found beside it, or Windows would refuse to start it.
  version=$(timeout 60 "$here/wine.sh" "$unpacked/Programmi Città/ziplo/ziplo.exe" --version | tr -d '\r') ||
    fail "the unpacked ziplo.exe did not start"
  [ "${version#ziplo (ZIPLO) }" != "$version" ] || fail "the unpacked ziplo.exe answered: $version"
  echo "zip: the unpacked ziplo.exe starts: $version"
fi
