"""Reading a running program over AT-SPI as a screen reader (Orca) does, and driving it with the
keyboard through xdotool: the helpers the real-desktop accessibility tests share."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def pump(seconds, until=lambda: False):
    """Lets AT-SPI deliver its events for a while, or until the condition holds."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if until():
            return True
        time.sleep(0.05)
    return until()


def keys(window, *args):
    """Activates the window, then hands xdotool its arguments ("key", "Down"...)."""
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", *args], check=True)


def application(pid):
    """The program of that process on the accessibility bus, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.GError:
            pass
    return None


def wait_application(pid):
    """The program on the accessibility bus, once it is there; ends the check when it never is."""
    pump(30, lambda: application(pid) is not None)
    app = application(pid)
    if app is None:
        print("FAIL: the program is not on the accessibility bus")
        sys.exit(1)
    return app


def window_named(app, name):
    """The program's top-level window whose name begins with name, or None."""
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        try:
            if child is not None and child.name.startswith(name):
                return child
        except GLib.GError:
            pass
    return None


def walk(obj):
    """Every object below obj, but not the items of a table or list: those are asked for one by
    one, as a screen reader does (the table says it manages its descendants)."""
    yield obj
    if obj.getState().contains(pyatspi.STATE_MANAGES_DESCENDANTS):
        return
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def text_of(obj):
    try:
        text = obj.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def labelled_by(obj):
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def describe(obj):
    return "%s %r" % (obj.getRoleName(), obj.name)
