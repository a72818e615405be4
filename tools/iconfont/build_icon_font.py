#!/usr/bin/env python3
"""Builds the GUI's icon font (TrueType) from the checked-in table of glyph outlines.

Usage: build_icon_font.py <glyph table .json> <output .ttf>

Shapes are polygons (circles and hearts are turned into polygons here). Filled
shapes are written clockwise and holes counter-clockwise, so any rasteriser
fills them with the non-zero rule.
"""
import json
import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

CIRCLE_STEPS = 48
HEART_STEPS = 96


def circle(cx, cy, r):
    return [(cx + r * math.cos(2 * math.pi * i / CIRCLE_STEPS), cy + r * math.sin(2 * math.pi * i / CIRCLE_STEPS))
            for i in range(CIRCLE_STEPS)]


def heart(cx, cy, size):
    # The classic heart curve, scaled so that its width is about size * 2.
    points = []
    for i in range(HEART_STEPS):
        t = 2 * math.pi * i / HEART_STEPS
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((cx + x * size / 16.0, cy + y * size / 16.0))
    return points


def shape_points(shape):
    if "rect" in shape:
        x0, y0, x1, y1 = shape["rect"]
        return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    if "poly" in shape:
        return [tuple(p) for p in shape["poly"]]
    if "circle" in shape:
        return circle(*shape["circle"])
    if "heart" in shape:
        return heart(*shape["heart"])
    raise ValueError("unknown shape: %r" % (shape,))


def signed_area(points):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2.0


def oriented(points, hole):
    # y points up: a positive area is counter-clockwise.
    counter_clockwise = signed_area(points) > 0
    if counter_clockwise != hole:
        points = list(reversed(points))
    return points


def draw_glyph(shapes):
    pen = TTGlyphPen(None)
    for shape in shapes:
        points = oriented(shape_points(shape), shape.get("hole", False))
        rounded = []
        for x, y in points:
            p = (int(round(x)), int(round(y)))
            if not rounded or rounded[-1] != p:
                rounded.append(p)
        pen.moveTo(rounded[0])
        for p in rounded[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()


def main(table_path, output_path):
    with open(table_path, encoding="utf-8") as f:
        table = json.load(f)
    advance = table["advance"]
    glyph_order = [".notdef", "space"]
    cmap = {0x20: "space"}
    glyphs = {".notdef": draw_glyph([{"rect": [100, 0, 900, 800]}, {"rect": [160, 60, 840, 740], "hole": True}]),
              "space": TTGlyphPen(None).glyph()}
    for entry in table["glyphs"]:
        code = int(entry["code"], 16)
        if code in cmap:
            raise ValueError("code point %s listed twice" % entry["code"])
        name = "uni%04X" % code
        glyph_order.append(name)
        cmap[code] = name
        glyphs[name] = draw_glyph(entry["shapes"])

    builder = FontBuilder(table["unitsPerEm"], isTTF=True)
    builder.setupGlyphOrder(glyph_order)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    metrics = {}
    for name in glyph_order:
        glyph = glyphs[name]
        glyph.recalcBounds(builder.font["glyf"])
        metrics[name] = (advance, getattr(glyph, "xMin", 0))
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=table["ascender"], descent=table["descender"])
    family = table["family"]
    builder.setupNameTable({"familyName": family, "styleName": "Regular", "uniqueFontIdentifier": family + " Regular",
                            "fullName": family, "psName": family.replace(" ", "") + "-Regular",
                            "version": "Version 1.0"})
    builder.setupOS2(sTypoAscender=table["ascender"], sTypoDescender=table["descender"],
                     usWinAscent=table["ascender"], usWinDescent=-table["descender"])
    builder.setupPost()
    builder.save(output_path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
