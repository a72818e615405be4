#!/usr/bin/env python3
"""Draws the preset browser's pictures from the checked-in tables.

bank_tiles.tsv gives every factory bank a tile (images/banks/<bank>.png);
preset_backgrounds.tsv gives every preset type a picture behind the preset
information, at each window size of the GUI description
(images/lumo8_images/bmp/<size>/preset_bg/<type>/1/PRESET-INFO.png, and
"Default" directly under preset_bg). The pictures are written with the
standard library only, so that they are the same on every machine.

    generate.py OUTPUT_FOLDER      writes the pictures
    generate.py --check            every factory bank and type has a row
"""

import json
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FACTORY_PRESETS = os.path.join(ROOT, "resources", "presets", "factory_presets.json")
TILE_W, TILE_H = 160, 120
# The preset picture at the 100 % window size; the other sizes scale it.
BACKGROUND_W, BACKGROUND_H = 360, 200
SIZES = {"50%": 0.5, "60%": 0.6, "80%": 0.8, "100%": 1.0}
MOTIF_ALPHA = 0.55


def read_table(name):
    rows = []
    with open(os.path.join(HERE, name), encoding="utf-8") as table:
        lines = [line.rstrip("\n") for line in table if line.strip() and not line.startswith("#")]
    header = lines[0].split("\t")
    for line in lines[1:]:
        cells = line.split("\t")
        if len(cells) != len(header):
            raise SystemExit(f"{name}: a row needs {len(header)} cells: {line!r}")
        rows.append(dict(zip(header, cells)))
    return rows


def colour(text):
    if len(text) != 6:
        raise SystemExit(f"not an RGB colour: {text!r}")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def png(width, height, pixel):
    """The PNG bytes of an RGB picture whose pixel(x, y) gives each colour."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def motif_cover(motif, u, v):
    """How much of the motif covers the point (u, v) of the unit square (0 to 1)."""
    if motif == "wave":
        return max(0.0, 1.0 - abs(v - 0.55 - 0.18 * math.sin(u * 2 * math.pi * 1.5)) * 30)
    if motif == "stripes":
        return 1.0 if (u + v) * 8 % 1 < 0.18 else 0.0
    if motif == "rings":
        r = math.hypot(u - 0.5, (v - 0.55) * 0.75)
        return 1.0 if r * 10 % 1 < 0.16 and r < 0.45 else 0.0
    if motif == "grid":
        return 1.0 if u * 10 % 1 < 0.06 or v * 7.5 % 1 < 0.08 else 0.0
    if motif == "steps":
        step = int(u * 8)
        return 1.0 if abs(v - (0.85 - 0.09 * step)) < 0.025 else 0.0
    if motif == "dots":
        du, dv = u * 9 % 1 - 0.5, v * 7 % 1 - 0.5
        return 1.0 if math.hypot(du, dv) < 0.16 else 0.0
    if motif == "arcs":
        r = math.hypot(u, v - 1.0)
        return 1.0 if r * 7 % 1 < 0.12 else 0.0
    if motif == "bars":
        column = int(u * 12)
        height = 0.25 + 0.5 * abs(math.sin(column * 1.7))
        return 1.0 if u * 12 % 1 < 0.6 and v > 1.0 - height else 0.0
    if motif == "spark":
        return max(0.0, 1.0 - abs(v - 0.5 - 0.35 * math.sin(u * 2 * math.pi * 4) * math.exp(-u * 2)) * 25)
    raise SystemExit(f"unknown motif {motif!r}")


def tile(row):
    top, bottom, ink = colour(row["top"]), colour(row["bottom"]), colour(row["motif_colour"])

    def pixel(x, y):
        base = mix(top, bottom, y / (TILE_H - 1))
        cover = motif_cover(row["motif"], x / (TILE_W - 1), y / (TILE_H - 1)) * MOTIF_ALPHA
        return mix(base, ink, cover)

    return png(TILE_W, TILE_H, pixel)


def background(row, number, scale):
    start, end = colour(row["from"]), colour(row["to"])
    width, height = max(1, round(BACKGROUND_W * scale)), max(1, round(BACKGROUND_H * scale))
    light = mix(start, (255, 255, 255), 0.25)

    def pixel(x, y):
        u, v = x / max(1, width - 1), y / max(1, height - 1)
        base = mix(start, end, (u + v) / 2)
        wave = max(0.0, 1.0 - abs(v - 0.6 - 0.12 * math.sin(u * 2 * math.pi * (1 + number))) * 40)
        return mix(base, light, wave * 0.35)

    return png(width, height, pixel)


def factory_names():
    with open(FACTORY_PRESETS, encoding="utf-8") as source:
        presets = json.load(source)["presets"]
    return {p["pack"] for p in presets}, {p["type"] for p in presets}


def check():
    banks, types = factory_names()
    tiles = {row["bank"] for row in read_table("bank_tiles.tsv")}
    pictures = {row["type"] for row in read_table("preset_backgrounds.tsv")}
    missing = sorted(banks - tiles) + sorted(types - pictures) + sorted({"Default"} - pictures)
    for row in read_table("bank_tiles.tsv"):
        motif_cover(row["motif"], 0.5, 0.5)
        colour(row["top"]), colour(row["bottom"]), colour(row["motif_colour"])
    if missing:
        raise SystemExit("no picture for: " + ", ".join(missing))
    print("every factory bank and type has its picture")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Rewritten only when changed: the bundle copies what changed.
    if os.path.exists(path):
        with open(path, "rb") as existing:
            if existing.read() == data:
                return
    with open(path, "wb") as target:
        target.write(data)


def generate(output):
    for row in read_table("bank_tiles.tsv"):
        write(os.path.join(output, "images", "banks", row["bank"] + ".png"), tile(row))
    for size, scale in SIZES.items():
        base = os.path.join(output, "images", "lumo8_images", "bmp", size, "preset_bg")
        for row in read_table("preset_backgrounds.tsv"):
            if row["type"] == "Default":
                write(os.path.join(base, "Default", "PRESET-INFO.png"), background(row, 0, scale))
            else:
                write(os.path.join(base, row["type"], "1", "PRESET-INFO.png"), background(row, 1, scale))
    # The build's mark that the pictures are up to date: touched on every run.
    with open(os.path.join(output, "images", "banks", ".stamp"), "wb"):
        pass


def main(argv):
    if argv == ["--check"]:
        check()
    elif len(argv) == 1:
        check()
        generate(argv[0])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
