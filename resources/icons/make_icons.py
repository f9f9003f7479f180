#!/usr/bin/env python3
"""Draws the program's icon and cursor.

The icon is a small scene of simple shapes (circles, ellipses, rounded
rectangles and round-ended strokes) on a 32 x 32 grid.  It is sampled once per
pixel into the 16-colour icon_2.xpm, and with anti-aliasing into the desktop
PNGs, which are drawn at their own size rather than scaled.  The cursor is
pixel art, kept here as text.

Only the standard library is used.  Run from anywhere:
    python3 resources/icons/make_icons.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)

# Palette of the icon: key, XPM character, colour.  At most 16 colours.
PALETTE = {
    "outline": ("#", "#22223A"),
    "hair": ("h", "#6B3A1E"),
    "hairlight": ("H", "#9A5A2E"),
    "skin": ("s", "#F7CDA4"),
    "cheek": ("c", "#F29A8E"),
    "shirt": ("b", "#2F6FD6"),
    "shirtlight": ("B", "#5C95EE"),
    "case": ("g", "#5E6675"),
    "casedark": ("G", "#3C4250"),
    "lcd": ("l", "#BDE6A2"),
    "digit": ("d", "#21421C"),
    "key": ("k", "#E9EAF0"),
    "keyhot": ("o", "#FF9A2E"),
    "badge": ("r", "#D8302C"),
    "white": ("w", "#FFFFFF"),
}
assert len(PALETTE) <= 16


# --- shapes -----------------------------------------------------------------
# Each shape answers whether a point lies inside it when grown by `grow` units,
# so one shape gives both its outline (grown) and its fill.

class Ellipse:
    def __init__(self, cx, cy, rx, ry=None):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry if ry else rx

    def box(self, grow):
        return (self.cx - self.rx - grow, self.cy - self.ry - grow,
                self.cx + self.rx + grow, self.cy + self.ry + grow)

    def inside(self, x, y, grow):
        rx, ry = self.rx + grow, self.ry + grow
        dx, dy = (x - self.cx) / rx, (y - self.cy) / ry
        return dx * dx + dy * dy <= 1.0


class RoundRect:
    def __init__(self, x0, y0, x1, y1, r):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, r

    def box(self, grow):
        return (self.x0 - grow, self.y0 - grow, self.x1 + grow, self.y1 + grow)

    def inside(self, x, y, grow):
        r = self.r + grow
        x0, y0 = self.x0 - grow, self.y0 - grow
        x1, y1 = self.x1 + grow, self.y1 + grow
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        qx = max(x0 + r - x, 0.0, x - (x1 - r))
        qy = max(y0 + r - y, 0.0, y - (y1 - r))
        return qx * qx + qy * qy <= r * r


class Stroke:
    """A straight stroke with round ends: all points within r of a segment."""

    def __init__(self, x0, y0, x1, y1, r):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, r

    def box(self, grow):
        r = self.r + grow
        return (min(self.x0, self.x1) - r, min(self.y0, self.y1) - r,
                max(self.x0, self.x1) + r, max(self.y0, self.y1) + r)

    def inside(self, x, y, grow):
        r = self.r + grow
        vx, vy = self.x1 - self.x0, self.y1 - self.y0
        wx, wy = x - self.x0, y - self.y0
        length2 = vx * vx + vy * vy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, (wx * vx + wy * vy) / length2))
        dx, dy = wx - t * vx, wy - t * vy
        return dx * dx + dy * dy <= r * r


class Group:
    """Several shapes that share one outline, so no seam shows between them."""

    def __init__(self, *shapes):
        self.shapes = shapes

    def box(self, grow):
        boxes = [s.box(grow) for s in self.shapes]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))

    def inside(self, x, y, grow):
        return any(s.inside(x, y, grow) for s in self.shapes)


# --- the scene --------------------------------------------------------------
# Layers from back to front: (shape, colour, outlined).  Units: the 32-pixel grid,
# y downwards; pixel (i, j) has its centre at (i + 0.5, j + 0.5).

def seven_segment(x, y, w, h, r, segments):
    """Strokes of a seven-segment digit whose top left corner is (x, y)."""
    ends = {
        "a": (x, y, x + w, y), "g": (x, y + h / 2, x + w, y + h / 2),
        "d": (x, y + h, x + w, y + h),
        "f": (x, y, x, y + h / 2), "b": (x + w, y, x + w, y + h / 2),
        "e": (x, y + h / 2, x, y + h), "c": (x + w, y + h / 2, x + w, y + h),
    }
    return [Stroke(*ends[s], r) for s in segments]


def scene(small=False):
    """small: the 16-pixel form, with fewer and bolder details."""
    layers = []

    def add(shape, colour, outlined=False):
        layers.append((shape, colour, outlined))

    # body and the arm that reaches round to the calculator's right edge
    add(Group(RoundRect(3.5, 15.0, 20.5, 34.0, 5.0),
              Stroke(18.0, 19.0, 24.5, 24.5, 2.3)), "shirt", True)
    add(Stroke(7.0, 17.6, 8.6, 16.8, 0.55), "shirtlight")

    # head: hair behind, a tuft on top, the face in front
    add(Group(Ellipse(12.0, 8.8, 6.6, 6.4), Stroke(12.5, 2.8, 15.0, 0.9, 0.9)),
        "hair", True)
    add(Stroke(8.6, 4.0, 10.6, 3.1, 0.5), "hairlight")
    add(Ellipse(12.0, 10.6, 5.3, 4.7), "skin")
    eye = (1.1, 1.6) if small else (0.8, 1.3)
    add(Ellipse(9.5, 10.0, *eye), "outline")
    add(Ellipse(14.5, 10.0, *eye), "outline")
    add(Ellipse(8.0, 12.6, 1.0, 0.65), "cheek")
    add(Ellipse(16.0, 12.6, 1.0, 0.65), "cheek")
    add(Stroke(11.3, 13.5, 12.7, 13.5, 0.5), "outline")

    # the calculator held in front of the body; its parts sit on whole pixels so
    # that the 32-pixel picture stays crisp
    add(RoundRect(7.0, 16.0, 24.0, 31.0, 1.6), "case", True)
    add(RoundRect(7.0, 30.0, 24.0, 31.0, 1.0), "casedark")
    add(RoundRect(9.0, 17.0, 22.0, 24.0, 0.7), "lcd")
    if small:
        # a bar for the digits, one block of keys and the equals key
        add(Stroke(11.5, 20.5, 19.5, 20.5, 0.9), "digit")
        add(RoundRect(8.0, 25.0, 23.0, 30.0, 0.5), "key")
        add(RoundRect(18.0, 28.0, 23.0, 30.0, 0.5), "keyhot")
    else:
        # the display reads 123
        for x, segments in ((10.5, "bc"), (14.5, "abged"), (18.5, "abgcd")):
            add(Group(*seven_segment(x, 18.5, 2.0, 4.0, 0.42, segments)), "digit")
        # four keys by two; the last is the equals key
        for row, y in enumerate((25.0, 28.0)):
            for col, x in enumerate((8.0, 12.0, 16.0, 20.0)):
                hot = row == 1 and col == 3
                add(RoundRect(x, y, x + 3.0, y + 2.0, 0.45), "keyhot" if hot else "key")

    # hands holding the case at both sides
    add(Ellipse(6.5, 26.5, 2.0, 2.5), "skin", True)
    add(Ellipse(24.8, 25.0, 2.0, 2.5), "skin", True)

    # the numeral 3 on a badge in the top right corner
    if small:
        add(Ellipse(27.0, 7.0, 4.8, 6.6), "badge", True)
        left, inner, right, top, middle, bottom, width = 25.0, 27.0, 29.0, 3.0, 7.0, 11.0, 0.9
    else:
        add(Ellipse(26.8, 5.8, 4.5, 5.2), "badge", True)
        left, inner, right, top, middle, bottom, width = 25.0, 26.0, 28.0, 3.0, 6.0, 9.0, 0.78
    add(Group(Stroke(left, top, right, top, width),
              Stroke(inner, middle, right, middle, width),
              Stroke(left, bottom, right, bottom, width),
              Stroke(right, top, right, bottom, width)), "white")
    return layers


def colour_at(layers, x, y, outline):
    """Colour key of the topmost layer at (x, y), or None for transparency."""
    found = None
    for shape, colour, outlined in layers:
        if shape.inside(x, y, 0.0):
            found = colour
        elif outlined and shape.inside(x, y, outline):
            found = "outline"
    return found


# --- output -----------------------------------------------------------------

def write_xpm(path, name, rows, colours, hotspot=None):
    """rows: strings of XPM characters; colours: (character, colour) pairs."""
    header = "%d %d %d 1" % (len(rows[0]), len(rows), len(colours))
    if hotspot:
        header += " %d %d" % hotspot
    lines = ["/* XPM */", "static const char* const %s[] = {" % name,
             '"%s",' % header]
    lines += ['"%s c %s",' % (ch, colour) for ch, colour in colours]
    lines += ['"%s",' % row for row in rows[:-1]] + ['"%s"' % rows[-1], "};", ""]
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines))


def icon_xpm():
    layers = scene()
    rows = []
    used = set()
    for j in range(32):
        row = ""
        for i in range(32):
            key = colour_at(layers, i + 0.5, j + 0.5, 1.0)
            row += PALETTE[key][0] if key else " "
            used.add(key)
        rows.append(row)
    colours = [(" ", "None")]
    colours += [PALETTE[k] for k in PALETTE if k in used]
    write_xpm(os.path.join(RESOURCES, "icon_2.xpm"), "icon_2_xpm", rows, colours)


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def render_png(path, size):
    layers = scene(small=size < 32)
    scale = 32.0 / size
    # outlines stay about one pixel wide at 32 and become finer, relative to the
    # drawing, as the picture grows
    outline = max(0.55, min(1.0, 1.0 * scale)) if size > 32 else 1.0
    # the smallest size is sampled once per pixel, like the XPM, to stay crisp
    samples = 1 if size < 32 else 4 if size <= 64 else 3
    rgb = {k: hex_rgb(v[1]) for k, v in PALETTE.items()}
    raw = bytearray()
    for j in range(size):
        raw.append(0)  # PNG filter type: none
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(samples):
                for si in range(samples):
                    x = (i + (si + 0.5) / samples) * scale
                    y = (j + (sj + 0.5) / samples) * scale
                    key = colour_at(layers, x, y, outline)
                    if key:
                        c = rgb[key]
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            n = acc[3]
            if n:
                raw += bytes((round(acc[0] / n), round(acc[1] / n),
                              round(acc[2] / n), round(255 * n / samples ** 2)))
            else:
                raw += b"\0\0\0\0"

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(
            ">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


# The cursor: a hand with its index finger pointing up; the fingertip is the hot
# spot (5, 0).  '#' black, '-' white, ' ' transparent.
CURSOR = [
    "    ###",
    "   #---#",
    "   #---#",
    "   #---#",
    "   #---#",
    "   #---#",
    "   #---###",
    "   #---#--##",
    "   #---#--#-##",
    "   #---#--#--#-#",
    "####---#--#--#--#",
    "#--#-----------#-#",
    "#---#------------#",
    " #---#-----------#",
    " #---------------#",
    "  #--------------#",
    "  #--------------#",
    "   #------------#",
    "   #------------#",
    "    #----------#",
    "    #----------#",
    "    ############",
]


def cursor_xpm():
    rows = []
    for line in CURSOR + [""] * (32 - len(CURSOR)):
        rows.append(line.ljust(32).replace("#", "b").replace("-", "w").replace(" ", "."))
    assert rows[0][5] == "b", "the fingertip must be at the hot spot"
    colours = [(".", "None"), ("b", "#000000"), ("w", "#FFFFFF")]
    write_xpm(os.path.join(RESOURCES, "cursor_200.xpm"), "cursor_200_xpm", rows,
              colours, hotspot=(5, 0))


def main():
    icon_xpm()
    cursor_xpm()
    for size in (16, 32, 48, 64, 128, 256):
        render_png(os.path.join(HERE, "mirvane-%d.png" % size), size)


if __name__ == "__main__":
    main()
