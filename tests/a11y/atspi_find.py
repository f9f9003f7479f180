#!/usr/bin/env python3
"""Reads the program's controls through AT-SPI, as a screen reader sees them.

  atspi_find.py centre NAME   the screen centre of the control named NAME: "x y"
  atspi_find.py table         every control of every window: window, role, name (tab-separated)

Exit status: 0 done, 1 no such control or no program on the bus.
"""
import sys

import pyatspi

APP = "ミルヴァン３号"


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP:
            return app
    return None


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def main(argv):
    app = application()
    if app is None:
        print("atspi_find: no %s on the accessibility bus" % APP, file=sys.stderr)
        return 1
    if argv[1:2] == ["table"]:
        for window in app:
            for node, _ in walk(window):
                if node is window:
                    continue
                print("%s\t%s\t%s" % (window.name, node.getRoleName(), node.name))
        return 0
    if argv[1:2] == ["centre"] and len(argv) == 3:
        for window in app:
            for node, _ in walk(window):
                if node.name == argv[2]:
                    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    print("%d %d" % (box.x + box.width // 2, box.y + box.height // 2))
                    return 0
        print("atspi_find: no control named %s" % argv[2], file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
