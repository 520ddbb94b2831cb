#!/usr/bin/python3
# As a screen reader sees Orvanel: through AT-SPI, the browser's table of thumbnails on the
# sample terrains, each cell by its name and kind; "View" done on a cell opens the viewer on it.
# Run inside a D-Bus session on an X display; Orvanel and the sample writer are the arguments.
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


program, samples = sys.argv[1], sys.argv[2]
with tempfile.TemporaryDirectory() as work:
    terrains = os.path.join(work, "Terrains")
    subprocess.run([samples, terrains], check=True, stdout=subprocess.DEVNULL)
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       XDG_CONFIG_HOME=os.path.join(work, "config"),
                       XDG_CACHE_HOME=os.path.join(work, "cache"))
    environment.pop("QT_QPA_PLATFORM", None)
    orvanel = subprocess.Popen([program, terrains], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = wait_for(application, "Orvanel on the accessibility bus")
        table = wait_for(lambda: find(app, lambda n: n.getRoleName() == "table"
                                      and n.name == "Terrains" and n.childCount >= 6),
                         "table of terrains")
        cells = {}
        for i in range(table.childCount):
            cell = table.getChildAtIndex(i)
            if cell.name:
                cells[cell.name] = cell
        for name, kind in [("Island", "Terragen terrain"), ("Dunes", "raw heightmap"),
                           ("Long Valley", "Terragen terrain")]:
            if name not in cells:
                fail("no cell named %r among %s" % (name, sorted(cells)))
            if cells[name].description != kind:
                fail("%s is described as %r" % (name, cells[name].description))
        actions = cells["Island"].queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if "View" not in names:
            fail("Island's actions are %s" % names)
        actions.doAction(names.index("View"))
        viewer = wait_for(lambda: find(app, lambda n: n.name == "Terrain Viewer - Island.ter"),
                          "viewer on Island.ter")
        print("PASS: %d named cells; View on Island opened %r" % (len(cells), viewer.name))
    finally:
        orvanel.kill()
        orvanel.wait()
