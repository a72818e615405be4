#!/usr/bin/env python3
"""Where a widget of the instrument's panel shows in the editor's window.

Usage: panel_point.py GUI_XML SCREEN_W SCREEN_H TITLE[@FX,FY] ...

For each widget (by its title in the GUI description, sections' files
included) prints "X,Y": the point at the fractions FX, FY of its box (its
centre without them) in the editor's pixels, at the zoom the editor opens
at on a screen of that size: the largest zoom step smaller than the screen
both ways, else the smallest. With "--box" before the titles it prints
"WxH+X+Y" of each box instead, or of the part of it from the fractions
FX0,FY0 to FX1,FY1 given as "TITLE@FX0,FY0,FX1,FY1".
"""

import os
import re
import sys
import xml.etree.ElementTree as ElementTree


def parse(path):
    """The file's root element; the GUI's reader takes a bare "&" in a text, as XML does not."""
    with open(path, encoding="utf-8") as source:
        text = re.sub(r"&(?!amp;|lt;|gt;|quot;|apos;|#)", "&amp;", source.read())
    return ElementTree.fromstring(text)


def boxes(element, folder, left, top, found):
    for child in element:
        if child.tag == "xmlfile_component":
            root = parse(os.path.join(folder, child.get("filename")))
            components = root.find("components")
            boxes(components if components is not None else root, folder, left, top, found)
            continue
        x = left + float(child.get("x", 0))
        y = top + float(child.get("y", 0))
        title = child.get("title")
        if title is not None and "w" in child.attrib and title not in found:
            found[title] = (x, y, float(child.get("w")), float(child.get("h")))
        boxes(child, folder, x, y, found)


def opening_scale(root, screen_w, screen_h):
    steps = [(int(r.get("w")), int(r.get("h"))) for r in root.find("resolutions")]
    chosen = steps[0]
    for w, h in steps:
        if w < screen_w and h < screen_h:
            chosen = (w, h)
    return chosen[0] / steps[-1][0]


def main():
    args = sys.argv[1:]
    if len(args) < 4:
        raise SystemExit(__doc__)
    gui, screen_w, screen_h, *titles = args
    as_box = titles[0] == "--box"
    if as_box:
        titles = titles[1:]
    root = parse(gui)
    found = {}
    boxes(root.find("components"), os.path.dirname(gui), 0.0, 0.0, found)
    scale = opening_scale(root, int(screen_w), int(screen_h))
    out = []
    for item in titles:
        title, _, fractions = item.partition("@")
        if title not in found:
            raise SystemExit(f"no widget titled {title!r} in {gui}")
        x, y, w, h = (value * scale for value in found[title])
        if as_box:
            fx0, fy0, fx1, fy1 = (float(f) for f in fractions.split(",")) if fractions else (0, 0, 1, 1)
            left, top = x + fx0 * w, y + fy0 * h
            out.append(f"{round((fx1 - fx0) * w)}x{round((fy1 - fy0) * h)}+{round(left)}+{round(top)}")
            continue
        fx, fy = (float(f) for f in fractions.split(",")) if fractions else (0.5, 0.5)
        out.append(f"{round(x + fx * w)},{round(y + fy * h)}")
    print(" ".join(out))


if __name__ == "__main__":
    main()
