#!/usr/bin/env bash
# Installs a build with `cmake --install` into a temporary prefix and checks the installed copy
# there (check-installed.sh).
#   tests/install/install-tree.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root=$(mktemp -d)
trap 'chmod -R u+w "$root"; rm -rf "$root"' EXIT
chmod 755 "$root"
cmake --install "$1" --prefix "$root/usr" >/dev/null
"$here/check-installed.sh" "$root/usr"
