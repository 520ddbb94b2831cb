#!/usr/bin/python3
# As a screen reader hears Orvanel: an AT-SPI client listening to the events Orca speaks from
# (the same event types its default script registers) walks through the browser, Terrain
# Information and the viewer from the keyboard alone, on the sample terrains, and logs what Orca
# would say at each step ("HEARD: ..."). It checks that it hears the current cell's name and kind
# as the list takes the focus and at each arrow key (one cell, not a row), the count after a
# listing, every Information value with its label, the water's altitude at each step of the
# slider, and the point under the viewer's keyboard cursor; and that "View" done on a cell opens
# the viewer. Run inside a D-Bus session on an X display with a window manager (check-atspi gives
# both); Orvanel and the sample writer are the arguments, and then the language Orvanel is to
# speak (English unless given), whatever the user's is.
import math
import os
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

# The events Orca 43's default script listens to, of those Orvanel's windows raise.
ORCA_EVENTS = ["focus:", "object:state-changed:focused", "object:state-changed:showing",
               "object:property-change:accessible-value", "object:value-changed",
               "object:property-change:accessible-name", "window:activate"]

# Key symbols, as X names them.
KEYS = {"Tab": 0xff09, "Return": 0xff0d, "Escape": 0xff1b, "Left": 0xff51, "Up": 0xff52,
        "Right": 0xff53, "Down": 0xff54, "Prior": 0xff55, "F1": 0xffbe, "F5": 0xffc2}

# What the screen reader hears in each language: the list, the kinds, the commands, the count,
# the windows' titles and the slider.
TEXTS = {
    "en": {"list": "Terrains", "terrain": "Terragen terrain", "raw": "raw heightmap",
           "damaged": "Terragen terrain, damaged, cut short", "view": "View",
           "count": "6 Terrains", "viewer": "Terrain Viewer - Island.ter",
           "information": "Terrain Information", "slider": "Water level",
           "values": ["Filename: Island.ter", "Size: ", "X Points: ", "Y Points: ", "X: ", "Y: ",
                      "Z: ", "CRad: ", "Crvm: ", "Height scale: ", "Base height: ",
                      "Min. altitude: ", "Max. altitude: ", "OK"]},
    "de": {"list": "Höhenfelder", "terrain": "Terragen-Terrain", "raw": "RAW-Höhenkarte",
           "damaged": "Terragen-Terrain, beschädigt, unvollständig", "view": "Anzeigen",
           "count": "6 Höhenfelder", "viewer": "Terrain-Ansicht - Island.ter",
           "information": "Terrain-Informationen", "slider": "Wasserstand", "values": None},
}


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def find(node, wanted, depth=0):
    """The first node under node (itself included) for which wanted answers true."""
    if node is None or depth > 30:
        return None
    try:
        if wanted(node):
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), wanted, depth + 1)
            if found:
                return found
    except Exception:
        return None
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Orvanel":
            return app
    return None


def value_text(node):
    """An object's value as Orca's textForValue writes it: as many decimals as its step has."""
    value = node.queryValue()
    step = value.minimumIncrement
    decimals = math.ceil(max(0, -math.log10(step))) if step else 0
    return "%.*f" % (decimals, value.currentValue)


class Listener:
    """What Orca would speak, from the events it listens to: a newly focused object's name (and
    a list item's description), a focused slider's new value, a notification as it shows."""

    def __init__(self):
        self.lock = threading.Lock()
        self.heard = []  # (kind, role, name, description)

    def __call__(self, event):
        try:
            source = event.source
            if source.getApplication().name != "Orvanel":
                return
            role = source.getRoleName()
            if event.type.startswith("object:state-changed:focused") and event.detail1:
                entry = ("focus", role, source.name, source.description)
            elif event.type.startswith("object:property-change:accessible-value"):
                if not source.getState().contains(pyatspi.STATE_FOCUSED):
                    return  # Orca speaks a value change of the focused object only
                entry = ("value", role, value_text(source), "")
            elif event.type.startswith("object:state-changed:showing") and event.detail1 \
                    and role == "notification":
                entry = ("notification", role, source.name, "")
            else:
                return
        except Exception:
            return
        print("HEARD: %s %s %r%s" % (entry[0], entry[1], entry[2],
                                     " (%s)" % entry[3] if entry[3] else ""), flush=True)
        with self.lock:
            self.heard.append(entry)

    def mark(self):
        with self.lock:
            return len(self.heard)

    def since(self, mark):
        with self.lock:
            return self.heard[mark:]

    def wait(self, mark, wanted, what, seconds=10):
        """The first entry heard after mark for which wanted answers true."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            for entry in self.since(mark):
                if wanted(entry):
                    return entry
            time.sleep(0.05)
        fail("did not hear %s; heard %s" % (what, self.since(mark)))


def press(name):
    pyatspi.Registry.generateKeyboardEvent(KEYS[name], None, pyatspi.KEY_SYM)


def wait_for(what, description, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = what()
        if found:
            return found
        time.sleep(0.2)
    fail("no " + description + " after %d s" % seconds)


def named_items(list_):
    """The list's items by name, once every one of them has its name: the listing fills the list
    while the program starts, and a slow build (the sanitizers') is read while it does."""
    items = [list_.getChildAtIndex(i) for i in range(list_.childCount)]
    if len(items) < 6 or not all(item is not None and item.name for item in items):
        return None
    return items


def settled_list(app, texts, seconds=60):
    """The list of terrains once its items are named and stay so for a second: the listing fills
    it while the program starts (and lays it out again when the window first shows), and a slow
    build, the sanitizers', is read while it does."""
    deadline = time.time() + seconds
    last = None
    while time.time() < deadline:
        found = find(app, lambda n: n.getRoleName() == "list" and n.name == texts["list"])
        items = named_items(found) if found else None
        names = [item.name for item in items] if items else None
        if names and names == last:
            return found
        last = names
        time.sleep(1.0)
    fail("no list of named terrains after %d s" % seconds)


def walk(listener, app, texts):
    items = settled_list(app, texts)
    # The thumbnails by name and kind; a cell that holds nothing is no item.
    cells = {}
    for i in range(items.childCount):
        cell = items.getChildAtIndex(i)
        if cell is None or not cell.name:
            fail("item %d has no name" % i)
        cells[cell.name] = cell
    if len(cells) != 6:
        fail("the list holds %s" % sorted(cells))
    kinds = [("Island", texts["terrain"]), ("Dunes", texts["raw"]),
             ("Long Valley", texts["terrain"])]
    if texts["damaged"]:
        kinds.append(("Damaged", texts["damaged"]))
    for name, kind in kinds:
        if name not in cells:
            fail("no item named %r among %s" % (name, sorted(cells)))
        if cells[name].description != kind:
            fail("%s is described as %r" % (name, cells[name].description))
    if items.description:
        fail("the list is described as %r at every return" % items.description)
    columns = items.queryTable().nColumns
    names = [items.getChildAtIndex(i).name for i in range(items.childCount)]

    # Into the list from the folder tree: the current cell, by its name and kind.
    wait_for(lambda: app.getChildAtIndex(0).getState().contains(pyatspi.STATE_ACTIVE),
             "active browser window")
    mark = listener.mark()
    press("Tab")
    focused = listener.wait(mark, lambda e: e[0] == "focus" and e[1] == "list item",
                            "the current cell as the list takes the focus")
    if focused[2] != names[0] or focused[3] != cells[names[0]].description:
        fail("tabbing in read %r" % (focused,))
    # Each arrow key: one cell, the one it moves to.
    current = 0
    for key, step in [("Right", 1), ("Right", 1), ("Down", columns), ("Left", -1),
                      ("Up", -columns)]:
        if not 0 <= current + step < len(names):
            continue
        current += step
        mark = listener.mark()
        press(key)
        heard = listener.wait(mark, lambda e: e[0] == "focus",
                              "a cell after %s" % key)
        time.sleep(0.3)
        cells_heard = [e for e in listener.since(mark) if e[0] == "focus"]
        if heard[1] != "list item" or heard[2] != names[current] or len(cells_heard) != 1:
            fail("%s read %s, not %r alone" % (key, cells_heard, names[current]))

    # A listing's count, after the current cell.
    mark = listener.mark()
    press("F5")
    listener.wait(mark, lambda e: e[0] == "notification" and e[2] == texts["count"],
                  "the count after F5")

    # To Island, then Terrain Information (F1): Tab reads every value with its label.
    target = names.index("Island")
    while current // columns != target // columns:
        press("Down" if target > current else "Up")
        current += columns if target > current else -columns
        time.sleep(0.3)
    while current != target:
        press("Right" if target > current else "Left")
        current += 1 if target > current else -1
        time.sleep(0.3)
    mark = listener.mark()
    press("F1")
    listener.wait(mark, lambda e: e[0] == "focus" and e[1] == "push button",
                  "OK as Information opens")
    heard_values = []
    for _ in range(30):
        mark = listener.mark()
        press("Tab")
        entry = listener.wait(mark, lambda e: e[0] == "focus", "a value after Tab")
        heard_values.append(entry[2])
        if entry[1] == "push button":
            break
    if texts["values"]:
        if len(heard_values) != len(texts["values"]) or not all(
                heard.startswith(label) and (len(heard) > len(label) or label == "OK"
                                             or heard == label)
                for heard, label in zip(heard_values, texts["values"])):
            fail("Information read %s" % heard_values)
    elif len(heard_values) != 14 or heard_values[-1] != "OK" or not all(
            ": " in heard and not heard.endswith(": ") for heard in heard_values[:-1]):
        # Each value with its caption, whatever the words.
        fail("Information read %s" % heard_values)
    mark = listener.mark()
    press("Return")
    listener.wait(mark, lambda e: e[0] == "focus" and e[2] == "Island", "Island after OK")

    # The viewer: the slider by its name, and the water's altitude at each step, as the status
    # bar writes it.
    mark = listener.mark()
    press("Return")
    slider = listener.wait(mark, lambda e: e[0] == "focus" and e[1] == "slider",
                           "the slider as the viewer opens")
    if texts["slider"] and slider[2] != texts["slider"]:
        fail("the slider is named %r" % slider[2])
    viewer = wait_for(lambda: find(app, lambda n: n.getRoleName() == "dialog"
                                   and n.name == texts["viewer"]), "viewer on Island.ter")
    bar = find(viewer, lambda n: n.getRoleName() == "status bar" and n.childCount == 4)
    for key in ["Up", "Up", "Prior"]:
        mark = listener.mark()
        press(key)
        value = listener.wait(mark, lambda e: e[0] == "value", "the water after %s" % key)
        written = bar.getChildAtIndex(3).name.split(" ")[-1].replace(",", ".")
        if value[2] != written:
            fail("%s read %r where the status bar writes %r" % (key, value[2], written))

    # The keyboard cursor on the picture: its point as the status bar reads it.
    press("Tab")
    time.sleep(0.5)
    mark = listener.mark()
    press("Right")
    point = listener.wait(mark, lambda e: e[0] == "focus", "the point after Right")
    panels = [bar.getChildAtIndex(i).name for i in range(3)]
    if point[2] != ", ".join(panels):
        fail("the cursor read %r where the status bar reads %s" % (point[2], panels))
    press("Escape")
    time.sleep(0.5)

    # "View" done on a cell opens the viewer on it, as Enter does.
    actions = cells["Island"].queryAction()
    action_names = [actions.getName(i) for i in range(actions.nActions)]
    if texts["view"] not in action_names:
        fail("Island's actions are %s" % action_names)
    actions.doAction(action_names.index(texts["view"]))
    wait_for(lambda: find(app, lambda n: n.name == texts["viewer"]
                          and n.getState().contains(pyatspi.STATE_SHOWING)), "viewer again")
    print("PASS: %d named items; heard the cells, the count, %d Information values, the water "
          "and the cursor's point; %s on Island opened the viewer"
          % (len(cells), len(heard_values), texts["view"]), flush=True)


def main():
    program, samples = sys.argv[1], sys.argv[2]
    language = sys.argv[3] if len(sys.argv) > 3 else "en"
    texts = TEXTS[language]
    with tempfile.TemporaryDirectory() as work:
        terrains = os.path.join(work, "Terrains")
        subprocess.run([samples, terrains], check=True, stdout=subprocess.DEVNULL)
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           XDG_CONFIG_HOME=os.path.join(work, "config"),
                           XDG_CACHE_HOME=os.path.join(work, "cache"), LANGUAGE=language)
        environment.pop("QT_QPA_PLATFORM", None)
        listener = Listener()
        for event in ORCA_EVENTS:
            pyatspi.Registry.registerEventListener(listener, event)
        orvanel = subprocess.Popen([program, terrains], env=environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        failures = []

        def drive():
            try:
                app = wait_for(application, "Orvanel on the accessibility bus")
                walk(listener, app, texts)
            except Failure as failure:
                failures.append(str(failure))
            except Exception as error:  # a failed query is a failed walk
                failures.append("%s: %s" % (type(error).__name__, error))
            finally:
                orvanel.kill()
                orvanel.wait()
                pyatspi.Registry.stop()

        threading.Thread(target=drive, daemon=True).start()
        pyatspi.Registry.start()
    if failures:
        print("FAIL: " + failures[0], flush=True)
        sys.exit(1)


main()
