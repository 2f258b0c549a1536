#!/usr/bin/env bash
# The Windows installer and window on a real (virtual) desktop: an X server of its own with
# openbox, and a fresh Wine prefix on it. The installer runs silently for this user; the
# installed ziplo.exe starts from where the installer put it, its window appears with its
# caption, "bolo" typed into the search box and the copy button pressed put BOLOGNA's address line
# on the clipboard, read back through the X clipboard and compared with what the Linux build's
# window puts there on the same desktop; closing writes ZIPLO.INI under %APPDATA%\ziplo and
# nothing beside the program; the silent uninstaller removes the program, its Start menu entry
# and its entry among the installed programs, and keeps the user's ZIPLO.INI. The window, with
# BOLOGNA chosen, is kept as OUT_DIR/ziplo-windows-desktop.png for a person to look at.
#   desktop.sh SETUP.exe LINUX_PROGRAM_DIR OUT_DIR
# Exits 77 (skipped) without the installer, the Linux build's window or a tool it needs.
set -u
setup="$1" linux="$2" out="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../xdesktop.sh"

if [ -z "${ZIPLO_WINE_DESKTOP:-}" ]; then
  for tool in Xvfb openbox xdotool xprop xwininfo wmctrl xclip xwd wine python3; do
    command -v "$tool" >/dev/null 2>&1 ||
      { echo "skipped: $tool is not installed (scripts/setup windows installs it)"; exit 77; }
  done
  [ -f "$setup" ] || { echo "skipped: no installer $setup (makensis: scripts/setup windows)"; exit 77; }
  [ -x "$linux/ziplo" ] || { echo "skipped: no Linux build of the window in $linux"; exit 77; }
  work=$(mktemp -d "${TMPDIR:-/tmp}/ziplo-desktop-XXXXXX")
  xvfb_pid="" wm_pid=""
  trap 'stop_pids $wm_pid $xvfb_pid; rm -rf "$work"' EXIT
  trap 'exit 1' INT TERM HUP
  chmod 755 "$work"
  start_desktop "$work"
  # Wine's desktop takes the display when the prefix starts: a prefix of its own, on this one.
  ZIPLO_WINE_DESKTOP="$work" "$here/with-wine.sh" --desktop "$0" "$@"
  exit $?
fi

work="$ZIPLO_WINE_DESKTOP"
wine="$here/wine.sh"
owner="$(stat -c %u:%g "$WINEPREFIX")"
app_pid=""
trap 'stop_pids $app_pid' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

# The X clipboard's text into a file, once it has some (10 s at most).
clipboard() {
  for _ in $(seq 100); do
    xclip -o -selection clipboard -t UTF8_STRING >"$1" 2>/dev/null
    [ -s "$1" ] && return
    sleep 0.1
  done
}
shown() { od -An -c "$1" | tr -s ' \n' ' '; }

# Types "bolo" into the search box ("bol" finds BOLANO first in the bundled table), which has the keyboard when the window opens, and presses the
# copy button from the keyboard: five steps along the tab order (the list chooser, the three
# fields of the row found) bring it the focus, and the space bar presses it. The clipboard is
# emptied first, so that what is read back is this copy's.
copy_bologna() {
  local id="$1"
  xclip -selection clipboard -i /dev/null
  xdotool windowactivate "$id" 2>/dev/null
  for _ in $(seq 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && break
    sleep 0.1
  done
  xdotool type --delay 100 bolo
  xdotool key --delay 100 Tab Tab Tab Tab Tab space
}

# Closes the window as the window manager's close box does; the program must end.
close_window() {
  close_and_wait "$1" "$app_pid" || fail "$2 did not end when its window was closed"
  app_pid=""
}

# 1. The Linux build's window on the same desktop: what the clipboard should hold.
reference="$work/linux"
mkdir -p "$reference" "$work/runtime"
chmod 700 "$work/runtime"
cp "$linux/ziplo" "$linux"/*.txt "$reference/"
HOME="$work" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb SESSION_MANAGER="" \
  "$reference/ziplo" >"$work/linux.log" 2>&1 &
app_pid=$!
id=$(framed_window ziplo "$app_pid")
[ -n "$id" ] || { echo "FAIL: the Linux build's window did not appear"; cat "$work/linux.log"; exit 1; }
copy_bologna "$id"
clipboard "$work/expected.txt"
close_window "$id" "the Linux build"
echo "Linux build: copied $(shown "$work/expected.txt")"
grep -q BOLOGNA "$work/expected.txt" || { echo "FAIL: the Linux build copied no BOLOGNA"; exit 1; }

# 2. The installer, silently, for this user.
users="$WINEPREFIX/drive_c/users"
cp "$setup" "$work/setup.exe"
chown "$owner" "$work/setup.exe"
if timeout 120 "$wine" "$work/setup.exe" /S; then
  ok "the installer ran silently"
else
  fail "the installer failed"
fi
installed=$(ls -d "$users"/*/AppData/Local/Programs/ZIPLO 2>/dev/null | head -n 1)
if [ -n "$installed" ] && [ -f "$installed/ziplo.exe" ] && [ -f "$installed/ziplo.installed" ] &&
  [ -f "$installed/uninstall.exe" ] && [ -f "$installed/platforms/qwindows.dll" ]; then
  ok "installed in ${installed#"$WINEPREFIX/"}"
else
  echo "FAIL: nothing installed where a user's programs go:"
  find "$users" -maxdepth 5 -name 'ZIPLO*'
  exit 1
fi
start_menu=$(ls "$users"/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/ZIPLO.lnk 2>/dev/null)
[ -n "$start_menu" ] && ok "the Start menu has ZIPLO" || fail "no ZIPLO.lnk in the Start menu"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZIPLO'
if "$wine" reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe'; then
  ok "listed among the installed programs"
else
  fail "not listed among the installed programs ($uninstall_key)"
fi

# 3. The installed window.
timeout 300 "$wine" "$installed/ziplo.exe" >"$work/wine.log" 2>&1 &
app_pid=$!
id=$(framed_window ziplo.exe "$app_pid")
[ -n "$id" ] || { echo "FAIL: the installed ziplo.exe showed no window"; cat "$work/wine.log"; exit 1; }
ok "the window appeared: $(xprop -id "$id" WM_NAME | sed 's/.*= //')"
copy_bologna "$id"
clipboard "$work/copied.txt"
# Wine hands the Windows clipboard's text to X with its CR LF as LF.
if cmp -s "$work/copied.txt" <(tr -d '\r' <"$work/expected.txt"); then
  ok "the copy button copied BOLOGNA's line as the Linux build does"
else
  fail "the copy button copied \"$(shown "$work/copied.txt")\", the Linux build \"$(shown "$work/expected.txt")\""
fi
mkdir -p "$out"
shot="$out/ziplo-windows-desktop.png"
if xwd -silent -id "$(frame_of "$id")" >"$work/window.xwd" &&
  python3 "$here/xwd-png.py" "$work/window.xwd" "$shot"; then
  ok "the window is kept in $shot"
else
  fail "no screenshot of the window"
fi
close_window "$id" "the installed ziplo.exe"
ini=$(ls "$users"/*/AppData/Roaming/ziplo/ZIPLO.INI 2>/dev/null | head -n 1)
if [ -n "$ini" ] && grep -q '^Posizione=' "$ini"; then
  ok "closing wrote ${ini#"$WINEPREFIX/"}"
else
  fail "closing wrote no ZIPLO.INI under %APPDATA%\\ziplo"
fi
[ -e "$installed/ZIPLO.INI" ] && fail "a ZIPLO.INI was written beside the installed program"

# 4. The uninstaller, silently. It runs from a copy of itself and returns at once: the program's
# folder going tells that it has finished.
timeout 120 "$wine" "$installed/uninstall.exe" /S || fail "the uninstaller failed"
for _ in $(seq 300); do
  [ -e "$installed" ] || break
  sleep 0.1
done
if [ -e "$installed" ]; then
  fail "the uninstaller left: $(find "$installed" | sed "s|$installed||" | tr '\n' ' ')"
else
  ok "the uninstaller removed the program"
fi
[ -z "$(ls "$users"/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/ZIPLO.lnk 2>/dev/null)" ] ||
  fail "the Start menu entry is left"
"$wine" reg query "$uninstall_key" >/dev/null 2>&1 && fail "the entry among the installed programs is left"
[ -f "$ini" ] && ok "the user's ZIPLO.INI is kept" || fail "the uninstaller removed the user's ZIPLO.INI"

if [ "$failures" -gt 0 ]; then
  echo "--- ziplo.exe's output"
  cat "$work/wine.log"
  exit 1
fi
echo "passed: installed, used, closed and removed on a desktop under Wine"
