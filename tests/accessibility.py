#!/usr/bin/python3
"""Reads the running ZIPLO window over AT-SPI, as a screen reader (Orca) does, and drives it
with the keyboard through xdotool.
    accessibility.py <pid> <window id>
Prints what it read and every check that failed; exits 1 when one did."""

import sys

import pyatspi

from atspi import describe, labelled_by, pump, text_of, wait_application, walk
import atspi

PID = int(sys.argv[1])
WINDOW = sys.argv[2]

failures = []
heard = []


def fail(text):
    print("FAIL: " + text, flush=True)
    failures.append(text)


def keys(*args):
    atspi.keys(WINDOW, *args)


def on_event(event):
    source = event.source
    try:
        name, role = source.name, source.getRoleName()
    except Exception:  # the object may be gone already
        return
    if event.type.startswith("object:state-changed:") and not event.detail1:
        return
    heard.append((event.type, role, name))


app = wait_application(PID)

frame = None
for i in range(app.childCount):
    child = app.getChildAtIndex(i)
    if child is not None and child.name == "ZIPLO":
        frame = child
if frame is None:
    print("FAIL: no window named ZIPLO; the application offers: %s" %
          [describe(app.getChildAtIndex(i)) for i in range(app.childCount)])
    sys.exit(1)

objects = list(walk(frame))
print("the window as offered:")
for obj in objects:
    extra = text_of(obj) if obj.getRole() == pyatspi.ROLE_TEXT else ""
    print("  %s%s" % (describe(obj), " text=%r" % extra if extra else ""))

# Names: every text and button says what it is.
texts = [o for o in objects if o.getRole() == pyatspi.ROLE_TEXT]
buttons = [o for o in objects if o.getRole() == pyatspi.ROLE_PUSH_BUTTON]
for name in ["Localit\u00e0 o via", "Localit\u00e0", "CAP", "Provincia"]:
    if not any(o.name == name for o in texts):
        fail("no text named %r (texts: %s)" % (name, [o.name for o in texts]))
for name in ["Copia negli appunti", "Espandi o riduci la finestra"]:
    if not any(o.name == name for o in buttons):
        fail("no button named %r (buttons: %s)" % (name, [o.name for o in buttons]))
for obj in texts + buttons:
    if not obj.name:
        fail("an unnamed %s" % obj.getRoleName())
combos = [o for o in objects if o.getRole() == pyatspi.ROLE_COMBO_BOX]
if len(combos) != 1 or labelled_by(combos[0]) != ["Elenco"]:
    fail("the chooser is not labelled Elenco: %s" % [labelled_by(o) for o in combos])

# Nothing hidden is offered: no text that is not on screen, nothing of the clipboard's memo.
for obj in objects:
    if obj.getRole() == pyatspi.ROLE_TEXT and not obj.getState().contains(pyatspi.STATE_SHOWING):
        fail("a text not on screen is offered: %s" % describe(obj))
    if "dummy" in obj.name or "dummy" in text_of(obj):
        fail("the clipboard's memo is offered: %s" % describe(obj))

# The list: a table of the rows under the header's captions.
tables = [o for o in objects if o.getRole() == pyatspi.ROLE_TABLE]
if len(tables) != 1:
    print("FAIL: expected one table, found %s" % [describe(o) for o in tables])
    sys.exit(1)
table_object = tables[0]
table = table_object.queryTable()
print("table %r: %d rows, %d columns" % (table_object.name, table.nRows, table.nColumns))
headers = [table.getColumnHeader(c).name if table.getColumnHeader(c) else None
           for c in range(table.nColumns)]
print("column headers: %s" % headers)
if (table.nRows, table.nColumns) != (4, 4):
    fail("the table has %d rows and %d columns, not 4 and 4" % (table.nRows, table.nColumns))
if headers != ["Localit\u00e0", "CAP", "Prov.", "Prefisso tel."]:
    fail("column headers are %s" % headers)
row = [table.getAccessibleAt(3, c).name for c in range(table.nColumns)]
if row != ["ROMA", "00100", "RM", "06"]:
    fail("the last row reads %s" % row)

for kind in ["object:state-changed:selected", "object:state-changed:focused", "focus:"]:
    pyatspi.Registry.registerEventListener(on_event, kind)
pump(1)


def selected_row():
    rows = table.getSelectedRows()
    if len(rows) != 1:
        return None
    return [table.getAccessibleAt(rows[0], c).name for c in range(table.nColumns)]


# Typing in the search box selects the first row that begins with the text.
search = next(o for o in texts if o.name == "Localit\u00e0 o via")
heard.clear()
keys("type", "--delay", "150", "bol")
if not pump(15, lambda: selected_row() == ["BOLOGNA", "40100", "BO", "051"]):
    fail("after typing bol the selected row is %s" % selected_row())
cell = table.getAccessibleAt(1, 0)
if not cell.getState().contains(pyatspi.STATE_SELECTED):
    fail("BOLOGNA's cell does not say it is selected")
if search.description != "BOLOGNA, 40100, BO, 051":
    fail("the search box describes %r" % search.description)
pump(1, lambda: ("object:state-changed:selected", "table cell", "BOLOGNA") in heard)
print("typing bol: the search box %r describes %r; events: %s" % (text_of(search),
                                                               search.description, heard))
if ("object:state-changed:selected", "table cell", "BOLOGNA") not in heard:
    fail("no selection event for BOLOGNA")

# Into the list (Shift+Tab from the search box) and one row down: the focus follows the row.
heard.clear()
keys("key", "--delay", "150", "shift+Tab", "Down")
if not pump(15, lambda: ("focus:", "table cell", "BOLZANO") in heard):
    fail("no focus event for BOLZANO after the arrow key: %s" % heard)
# Entering the list, the last focus before the arrow key is the row under the keyboard.
focus = [event for event in heard if event[0] == "focus:"]
if focus[-2:-1] != [("focus:", "table cell", "BOLOGNA")]:
    fail("entering the list focused %s, not BOLOGNA's row" % focus[:-1])
print("shift+Tab, Down: events: %s" % heard)
if selected_row() != ["BOLZANO", "39100", "BZ", "0471"]:
    fail("after the arrow key the selected row is %s" % selected_row())
l0 = next((o for o in texts if o.name == "Localit\u00e0"), None)
if l0 is not None and text_of(l0) != "BOLZANO":
    fail("the first detail field holds %r" % text_of(l0))

# Another list, chosen from the keyboard: Tab to the chooser (list, search box, chooser), Down.
heard.clear()
keys("key", "--delay", "150", "Tab", "Tab", "Down")
if not pump(15, lambda: table.nRows == 2):
    fail("after choosing Ancona the table has %d rows" % table.nRows)
headers = [table.getColumnHeader(c).name if table.getColumnHeader(c) else None
           for c in range(table.nColumns)]
print("chooser Down: %s, %d rows, headers %s; events: %s" % (combos[0].name, table.nRows,
                                                            headers, heard))
if headers != ["Via/Piazza", "CAP", "Prov.", "Note"]:
    fail("street headers are %s" % headers)
if table.getSelectedRows():
    fail("a row is still selected after the switch")
if not any(o.name == "Via/Piazza" and o.getRole() == pyatspi.ROLE_TEXT for o in walk(frame)):
    fail("the first detail field is not named Via/Piazza in the street list")

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("the window reads well over AT-SPI")
