#!/usr/bin/python3
"""The main window as a screen reader sees it through AT-SPI, the desktop's
accessibility bus (what Orca reads): the program on an X server of its own,
with a window manager, in a session bus of its own (run under
dbus-run-session). It reads the names of the controls, the result grid as a
table (its size, headers and cells), the focus moving from row to row as the
keys move the current row, and a failed search's invalid text and its
description. Skipped (77) without Xvfb, openbox, xdotool, xprop or pyatspi.

Usage: dbus-run-session -- atspi_test.py PROGRAM_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
PATIENCE = 30  # seconds; only to end a hung test

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import GLib
    import pyatspi
except (ImportError, ValueError) as missing:
    print(f"SKIP: {missing}")
    sys.exit(SKIP)
for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
    if not shutil.which(tool):
        print(f"SKIP: no {tool}")
        sys.exit(SKIP)

failures = []


def check(what, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + what + (f": {detail}" if not condition else ""))
    if not condition:
        failures.append(what)


def eventually(test, seconds=PATIENCE):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        GLib.MainContext.default().iteration(False)
        found = test()
        if found:
            return found
        time.sleep(0.05)
    return None


def nodes(root):
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        try:
            stack.extend(node[i] for i in range(node.childCount))
        except Exception:  # a node that went away meanwhile
            pass


def find(root, role, name=None):
    for node in nodes(root):
        try:
            if node.getRole() == role and (name is None or node.name == name):
                return node
        except Exception:
            pass
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop[i]
        if app is not None and app.name == "Lumetra":
            return app
    return None


def main(program_dir):
    runtime = tempfile.mkdtemp()
    os.chmod(runtime, 0o700)
    processes = []
    try:
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp",
                                   "-screen", "0", "1024x768x24"], stdout=subprocess.PIPE)
        processes.append(server)
        display = ":" + server.stdout.readline().decode().strip()
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("QT_STYLE_OVERRIDE", None)
        processes.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))

        def window_manager_ready():
            root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                  capture_output=True, text=True)
            return "window id" in root.stdout

        check("a window manager runs", eventually(window_manager_ready))
        processes.append(subprocess.Popen([os.path.join(program_dir, "lumetra")], env=env,
                                          stderr=subprocess.DEVNULL))

        def keys(*names):
            subprocess.run(["xdotool", "key", "--delay", "60", *names], env=env, check=True)

        def type_text(text):
            subprocess.run(["xdotool", "type", "--delay", "60", text], env=env, check=True)

        app = eventually(application)
        check("the program is on the accessibility bus", app is not None)
        if app is None:
            return
        # The keyboard goes to the program's window, as a click on it gives it.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "Lumetra",
                        "windowactivate", "--sync"], env=env, check=True, timeout=PATIENCE)
        box = eventually(lambda: find(app, pyatspi.ROLE_TEXT, "Località"))
        table = eventually(lambda: find(app, pyatspi.ROLE_TABLE, "Località trovate"))
        check("the search box is named by its caption", box is not None)
        check("the grid is a table named in Italian", table is not None)
        if box is None or table is None:
            return
        check("the search box is described by its hint",
              box.description == "Immetti la Località anche parziale da ricercare",
              box.description)
        for name in ("Busta", "Timbro postale", "Riga di aiuto", "Scorrimento delle località"):
            check(f"a control named {name}", any(n.name == name for n in nodes(app)))

        # The grid's rows, columns, headers and cells.
        grid = table.queryTable()
        check("the table has the grid's eight rows and three columns",
              (grid.nRows, grid.nColumns) == (8, 3), (grid.nRows, grid.nColumns))
        headers = [grid.getColumnHeader(c).name for c in range(3)]
        check("the headers are the column headings", headers == ["LOCALITA'", "PV", "C.A.P."],
              headers)
        first = [grid.getAccessibleAt(0, c).name for c in range(3)]
        check("the first row's cells", first == ["ABANO TERME", "PD", "35031"], first)

        # The focus follows the current row.
        focused = []

        def on_focus(event):
            if event.detail1 == 1:
                focused.append(event.source)

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        check("the search box has the keyboard",
              eventually(lambda: box.getState().contains(pyatspi.STATE_FOCUSED)))
        type_text("roma")
        eventually(lambda: box.queryText().getText(0, -1) == "ROMA", 10)
        keys("Return", "Down")

        def row_focused(name):
            for source in focused:
                try:
                    if source.getRole() == pyatspi.ROLE_TABLE_CELL and source.name == name:
                        return source
                except Exception:
                    pass
            return None

        check("Enter gives the focus to the current row's first cell",
              eventually(lambda: row_focused("ROMA"), 10) is not None,
              [getattr(s, "name", "?") for s in focused])
        check("Down moves the focus to the next row",
              eventually(lambda: row_focused("ROMAGNANO AL MONTE"), 10) is not None,
              [getattr(s, "name", "?") for s in focused])
        pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")

        # A failed search: its text marked invalid, its description saying so.
        keys("Escape", "Escape")
        type_text("romax")
        described = eventually(lambda: box.description.startswith("Nessuna voce trovata"), 10)
        check("a failed search says so in the box's description", bool(described),
              box.description)
        attributes = box.queryText().getAttributeRun(0, False)[0]
        check("a failed search's text is marked invalid", "invalid:true" in attributes,
              attributes)
    finally:
        for process in reversed(processes):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
    print(f"{len(failures)} failed")
    sys.exit(1 if failures else 0)
