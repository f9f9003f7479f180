#!/usr/bin/env python3
"""The folders are floors: a file includes only from its own floor or lower ones, and no files
include each other, directly or in a loop. Reads the real #include "..." lines of every source
and header under the floors. Usage: include_graph_test.py SOURCE_ROOT"""

import pathlib
import re
import sys

# Bottom up. platform/qt/ stands above the face and is included only from its own folder and
# from the window library's entry.
FLOORS = ["evaluator", "presentation", "settings", "platform", "platform/qt", "resources",
          "dialogs", "shell", "start", "cli"]
BEHIND_THE_FACE = "platform/qt"
WINDOW_LIBRARY_ENTRY = "shell/gui_main.cpp"
# The start runs before the window library is loaded and ends without it when a copy runs:
# it includes nothing of the floors that only the library carries.
APART = {"start": ("dialogs", "shell")}
# Made by the build from resources/version.h.in.
GENERATED = {"resources/version.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def floor_of(path):
    folder = str(pathlib.PurePosixPath(path).parent)
    return folder if folder in FLOORS else None


def unit_of(path, files):
    """A header and the sources that carry it out are one unit: x.h with x.cpp beside it, and a
    face header with its Qt side (platform/x.h with platform/qt/x.cpp)."""
    p = pathlib.PurePosixPath(path)
    stem = str(p.with_suffix(""))
    if str(p.parent) == BEHIND_THE_FACE and p.suffix == ".cpp" and stem + ".h" not in files:
        face = "platform/" + p.stem
        if face + ".h" in files:
            return face
    return stem


def read_graph(root):
    files = {}
    for floor in FLOORS:
        for f in sorted((root / floor).glob("*")):
            if f.suffix in (".h", ".cpp"):
                name = f.relative_to(root).as_posix()
                files[name] = INCLUDE.findall(f.read_text(encoding="utf-8"))
    return files


def upward_includes(root, files):
    faults = []
    for name, includes in files.items():
        rank = FLOORS.index(floor_of(name))
        for target in includes:
            floor = floor_of(target)
            if floor is None or not ((root / target).is_file() or target in GENERATED):
                faults.append(f"{name} -> {target}: not a file of any floor")
            elif FLOORS.index(floor) > rank:
                faults.append(f"{name} ({floor_of(name)}/) -> {target} ({floor}/): runs up")
            elif floor in APART.get(floor_of(name), ()):
                faults.append(f"{name} ({floor_of(name)}/) -> {target} ({floor}/): "
                              "the start stands apart from it")
            elif (floor == BEHIND_THE_FACE and floor_of(name) != BEHIND_THE_FACE
                  and name != WINDOW_LIBRARY_ENTRY):
                faults.append(f"{name} -> {target}: {BEHIND_THE_FACE}/ is behind the face")
    return faults


def shortest_loop(edges, members):
    """The includes of one shortest loop through the first unit of a circle."""
    start = min(members)
    came_from = {start: None}
    queue = [start]
    while queue:
        unit = queue.pop(0)
        for other, why in sorted(edges[unit].items()):
            if other not in members:
                continue
            if other == start:
                ties = [why[0]]
                while came_from[unit] is not None:
                    ties.append(came_from[unit][1])
                    unit = came_from[unit][0]
                return list(reversed(ties))
            if other not in came_from:
                came_from[other] = (unit, why[0])
                queue.append(other)
    return sorted(members)


def circles(files):
    """Tarjan's strongly connected components over the units; each one of more than one unit is
    a circle, told by one loop of includes through it."""
    edges = {}
    for name, includes in files.items():
        source = unit_of(name, files)
        edges.setdefault(source, {})
        for target in includes:
            if target in files and unit_of(target, files) != source:
                edges[source].setdefault(unit_of(target, files), []).append(f"{name} -> {target}")
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in edges.get(unit, {}):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == unit:
                    break
            if len(component) > 1:
                found.append(shortest_loop(edges, set(component)))

    for unit in sorted(edges):
        if unit not in index:
            visit(unit)
    return found


def main():
    root = pathlib.Path(sys.argv[1])
    files = read_graph(root)
    if "platform/wnd.h" not in files or WINDOW_LIBRARY_ENTRY not in files:
        print(f"the floors were not found under {root}")
        return 1
    faults = upward_includes(root, files)
    for fault in faults:
        print("upward include:", fault)
    found = circles(files)
    for ties in found:
        print("circle:\n  " + "\n  ".join(ties))
    print(f"{len(files)} files, {sum(map(len, files.values()))} includes read")
    return 1 if faults or found else 0


if __name__ == "__main__":
    sys.exit(main())
