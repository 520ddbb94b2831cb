#!/usr/bin/python3
# As a screen reader sees Orvanel: through AT-SPI, the browser's table of thumbnails on the
# sample terrains, each cell by its name and kind; "View" done on a cell opens the viewer on it.
# Run inside a D-Bus session on an X display; Orvanel and the sample writer are the arguments,
# and then the language Orvanel is to speak (English unless given), whatever the user's is.
import os
import subprocess
import sys
import tempfile
import time

import pyatspi


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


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


def wait_for(what, description, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = what()
        if found:
            return found
        time.sleep(0.2)
    fail("no " + description + " after %d s" % seconds)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Orvanel":
            return app
    return None


# What the screen reader hears in each language: the table, the kinds, the command and the
# viewer's title.
TEXTS = {
    "en": {"table": "Terrains", "terrain": "Terragen terrain", "raw": "raw heightmap",
           "view": "View", "viewer": "Terrain Viewer - Island.ter"},
    "de": {"table": "Terrain-Übersicht", "terrain": "Terragen-Terrain", "raw": "Raw-Höhenkarte",
           "view": "Anzeigen", "viewer": "Terrainansicht - Island.ter"},
}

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
    orvanel = subprocess.Popen([program, terrains], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = wait_for(application, "Orvanel on the accessibility bus")
        table = wait_for(lambda: find(app, lambda n: n.getRoleName() == "list"
                                      and n.name == texts["table"] and n.childCount >= 6),
                         "list of terrains")
        cells = {}
        for i in range(table.childCount):
            cell = table.getChildAtIndex(i)
            if cell.name:
                cells[cell.name] = cell
        for name, kind in [("Island", texts["terrain"]), ("Dunes", texts["raw"]),
                           ("Long Valley", texts["terrain"])]:
            if name not in cells:
                fail("no cell named %r among %s" % (name, sorted(cells)))
            if cells[name].description != kind:
                fail("%s is described as %r" % (name, cells[name].description))
        actions = cells["Island"].queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if texts["view"] not in names:
            fail("Island's actions are %s" % names)
        actions.doAction(names.index(texts["view"]))
        viewer = wait_for(lambda: find(app, lambda n: n.name == texts["viewer"]),
                          "viewer on Island.ter")
        print("PASS: %d named cells; %s on Island opened %r"
              % (len(cells), texts["view"], viewer.name))
    finally:
        orvanel.kill()
        orvanel.wait()
