#!/usr/bin/env bash
# Checks the Debian package: its control fields and contents (dpkg-deb -I, -c), then unpacks it
# into a temporary root (dpkg-deb -x) and checks the installed copy there (check-installed.sh).
#   tests/install/check-package.sh ziplo_VERSION_ARCH.deb
# Exits 77 (skipped) when no package file is given or it does not exist.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
deb="${1:-}"
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "no package to check (scripts/package makes one); skipped"
  exit 77
fi
fail() { echo "FAIL: $*" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ziplo ] || fail "package name $(field Package)"
[ "$(basename "$deb")" = "ziplo_$(field Version)_$(field Architecture).deb" ] ||
  fail "file name $(basename "$deb") does not follow ziplo_<version>_<arch>.deb"
depends=$(field Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$(field Maintainer)" == *@* ]] || fail "no maintainer address: $(field Maintainer)"
echo "control: $(field Package) $(field Version) $(field Architecture); Depends: $depends"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/ziplo ./usr/bin/ziplo-import-streets ./usr/bin/ziplo-check ./usr/lib/ziplo/ziplo \
            ./usr/lib/ziplo/ziplo-import-streets ./usr/lib/ziplo/ziplo.installed \
            ./usr/lib/ziplo/localita.txt ./usr/lib/ziplo/localita-LICENSE.md \
            ./usr/lib/ziplo/milano.txt ./usr/lib/ziplo/milano-NOTICE.md \
            ./usr/lib/ziplo/bologna.txt ./usr/lib/ziplo/comuni-cap.txt \
            ./usr/lib/ziplo/comuni-nomi.txt ./usr/lib/ziplo/comuni-nomi-NOTICE.md \
            ./usr/lib/ziplo/comuni-localita.txt ./usr/lib/ziplo/frazioni-NOTICE.md \
            ./usr/share/applications/it.norva.ziplo.desktop \
            ./usr/share/metainfo/it.norva.ziplo.metainfo.xml \
            ./usr/share/icons/hicolor/256x256/apps/it.norva.ziplo.png \
            ./usr/share/doc/ziplo/copyright ./usr/share/doc/ziplo/changelog.gz; do
  grep -qx "$path" <<<"$contents" || fail "$path is not in the package"
done
! grep -q 'ZIPLO.INI' <<<"$contents" || fail "the package carries a settings file"
echo "contents: ok"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
dpkg-deb -x "$deb" "$root"
"$here/check-installed.sh" "$root/usr"
