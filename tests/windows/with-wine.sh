#!/usr/bin/env bash
# with-wine.sh [--desktop] COMMAND [ARGS...]: runs COMMAND with a Wine prefix of its own in a
# temporary folder, started once (Wine's first start takes a while) and removed at the end.
# WINEPREFIX names it; tests/windows/wine.sh runs a Windows program in it. Headless: no display,
# and no dialog offering Mono or Gecko. --desktop: on the X server DISPLAY names, which must run
# before the prefix starts (Wine's desktop takes its display then), with Wine's own fonts that
# stand for Windows' (Tahoma, MS Sans Serif, Wingdings) installed, as Windows has them. Started as root, the prefix belongs to the user "nobody" when
# that user can read the working directory (the build trees): then permission cases mean what
# they say. Otherwise ZIPLO_WINE_PRIVILEGED=1 tells the tests that root runs the programs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
command -v wine >/dev/null || { echo "with-wine: wine is missing (scripts/setup windows)" >&2; exit 2; }
desktop=0
if [ "${1:-}" = --desktop ]; then
  desktop=1
  shift
  [ -n "${DISPLAY:-}" ] || { echo "with-wine: --desktop needs DISPLAY" >&2; exit 2; }
fi
[ $# -gt 0 ] || { echo "usage: with-wine.sh [--desktop] COMMAND [ARGS...]" >&2; exit 2; }

root="$(mktemp -d "${TMPDIR:-/tmp}/ziplo-wine-XXXXXX")"
export WINEPREFIX="$root/prefix" ZIPLO_WINE_HOME="$root/home"
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
[ "$desktop" = 1 ] || unset DISPLAY
mkdir -p "$WINEPREFIX" "$ZIPLO_WINE_HOME"
export ZIPLO_WINE_PRIVILEGED=0
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$root"
  # By its whole path, so that every folder above it is passed through too.
  if setpriv --reuid=nobody --regid=nogroup --clear-groups test -r "$PWD" -a -x "$PWD"; then
    chown nobody:nogroup "$WINEPREFIX" "$ZIPLO_WINE_HOME"
  else
    echo "with-wine: nobody cannot read $(pwd); Windows programs run as root" >&2
    ZIPLO_WINE_PRIVILEGED=1
  fi
fi

stop() {
  "$here/wine.sh" --as-owner wineserver -k 2>/dev/null || true
  rm -rf "$root"
}
trap stop EXIT

start=$(date +%s)
# One server for the whole run: every program started after it comes up at once.
"$here/wine.sh" --as-owner wineserver -p
"$here/wine.sh" --as-owner wineboot -i >/dev/null 2>&1
if [ "$desktop" = 1 ]; then
  # Debian's Wine does not load them by itself: "MS Shell Dlg" would fall back on a serif.
  "$here/wine.sh" --as-owner cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" ||
    echo "with-wine: no fonts in /usr/share/wine/fonts (fonts-wine)" >&2
fi
echo "with-wine: prefix ready in $(( $(date +%s) - start )) s" >&2
"$@"
