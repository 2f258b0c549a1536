#!/usr/bin/env bash
# Runs a Windows program under Wine, in the prefix tests/windows/with-wine.sh made:
#   wine.sh PROGRAM.exe [ARGS...]       the program, as the prefix's owner
#   wine.sh --as-owner COMMAND [ARGS...] any command (wineboot, wineserver) as the prefix's owner
# Wine takes a prefix only from the user who owns it; started as root, with-wine.sh gives the
# prefix to an unprivileged user, who runs every Windows program, since root passes every
# permission check a test makes.
set -euo pipefail
: "${WINEPREFIX:?run under tests/windows/with-wine.sh}"
as_owner=()
owner=$(stat -c %u "$WINEPREFIX")
if [ "$(id -u)" -ne "$owner" ]; then
  as_owner=(setpriv --reuid="$owner" --regid="$(stat -c %g "$WINEPREFIX")" --clear-groups
            env HOME="${ZIPLO_WINE_HOME:-$WINEPREFIX}")
fi
if [ "${1:-}" = --as-owner ]; then
  shift
  exec "${as_owner[@]}" "$@"
fi
exec "${as_owner[@]}" wine "$@"
