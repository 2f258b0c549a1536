#!/usr/bin/python3
"""Checks a list from the running ZIPLO window with the keyboard, then reads the result window
over AT-SPI as a screen reader does and compares its counts with ziplo-check's summary.
    listcheck.py <pid> <main window id> <list> <ziplo-check's summary>
Prints what it read and every check that failed; exits 1 when one did."""

import re
import subprocess
import sys
import time

import pyatspi

from atspi import describe, pump, wait_application, walk, window_named
import atspi

PID = int(sys.argv[1])
WINDOW = sys.argv[2]
LIST = sys.argv[3]
SUMMARY = sys.argv[4]

OUTCOMES = ["ok", "completato", "diverso", "cap del comune", "via richiesta", "via non trovata",
            "comune sconosciuto", "ambiguo"]

failures = []


def fail(text):
    print("FAIL: " + text, flush=True)
    failures.append(text)


def expected_counts():
    counts = {}
    with open(SUMMARY, encoding="utf-8") as summary:
        for line in summary:
            match = re.match(r"^  (.+): (\d+)$", line.rstrip("\n"))
            if match and match.group(1) in OUTCOMES:
                counts[match.group(1)] = int(match.group(2))
    return counts


def chooser():
    """The file chooser's window id, once it is up."""
    found = subprocess.run(["xdotool", "search", "--all", "--pid", str(PID), "--name",
                            "^Controlla un elenco"], capture_output=True, text=True)
    ids = found.stdout.split()
    return ids[-1] if ids else None


app = wait_application(PID)

# File menu from the keyboard: Alt takes it to the menu bar, Down opens "File", the item's
# mnemonic C chooses "Controlla un elenco...". Keys can go astray on a loaded machine: again,
# from a closed menu, a few times.
box = None
for _ in range(3):
    atspi.keys(WINDOW, "key", "--clearmodifiers", "Escape", "Escape")
    atspi.keys(WINDOW, "key", "--clearmodifiers", "alt")
    time.sleep(0.3)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "150", "Down", "c"],
                   check=True)
    if pump(10, lambda: chooser() is not None):
        box = chooser()
        break
if box is None:
    print("FAIL: the menu did not open the file chooser")
    sys.exit(1)
print("the file chooser is up; typing %s" % LIST)
atspi.keys(box, "type", "--delay", "20", LIST)
subprocess.run(["xdotool", "key", "Return"], check=True)

if not pump(120, lambda: window_named(app, "Risultato del controllo") is not None):
    print("FAIL: no result window; the program offers %s" %
          [describe(app.getChildAtIndex(i)) for i in range(app.childCount)])
    sys.exit(1)
result = window_named(app, "Risultato del controllo")
objects = list(walk(result))
print("the result window as offered:")
for obj in objects:
    print("  " + describe(obj))

# Each outcome's bar is a label that says its count: "ok: 8.012 righe, 69,0%, a posto".
shown = {}
for obj in objects:
    match = re.match(r"^(.+?): ([\d.]+) righ[ae], ", obj.name)
    if obj.getRole() == pyatspi.ROLE_LABEL and match and match.group(1) in OUTCOMES:
        shown[match.group(1)] = int(match.group(2).replace(".", ""))
expected = expected_counts()
print("the window counts %s" % shown)
print("ziplo-check counts %s" % expected)
if len(expected) != len(OUTCOMES):
    fail("ziplo-check's summary has %d outcomes" % len(expected))
if shown != expected:
    fail("the window's counts differ from ziplo-check's")

buttons = [o.name for o in objects if o.getRole() == pyatspi.ROLE_PUSH_BUTTON]
for name in ["Apri l'elenco controllato", "Apri la cartella", "Chiudi"]:
    if name not in buttons:
        fail("no button named %r (buttons: %s)" % (name, buttons))

# Closed from the keyboard.
results = subprocess.run(["xdotool", "search", "--all", "--pid", str(PID), "--name",
                          "^Risultato del controllo"], capture_output=True, text=True)
for result_id in results.stdout.split()[-1:]:
    atspi.keys(result_id, "key", "Escape")
if not pump(10, lambda: window_named(app, "Risultato del controllo") is None):
    fail("Escape did not close the result window")

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("the window checked the list as ziplo-check does")
