#!/usr/bin/env python3
"""A sample's waveform in the instrument's editor, through the host.

Usage: sample_views.py HOST BUNDLE WORK_DIR GUI PARAMS

Lays out in WORK_DIR a copy of the plug-in's bundle whose library and
resources are links to BUNDLE's, but for two fixture files: the panel GUI
(the sample views) and the parameter description, the shipped one with the
parameters of PARAMS added to its internal ones. A WAV file written here (a
sine burst whose level falls, then silence) lies in the bundle's own samples
folder. The host opens the editor, a click opens the panel's file browser,
a second click chooses the file in its menu, and the screenshot taken after
a last, idle step must show the file's waveform: in every pixel column of
the viewer, the curve reaches the heights the file's own extremes give.
"""

import math
import os
import struct
import subprocess
import sys
import wave

INSTRUMENT = "Tarvex3"
RATE = 48000
FRAMES = 48000
BURST_FRAMES = 30000
TONE_HZ = 1000.0
LOUDEST = 0.9
QUIETEST = 0.3
FULL_SCALE = 32767

# Where the fixture panel puts its widgets (its only zoom step is its own size).
BROWSER = (20, 20, 300, 24)
VIEWER = (20, 64, 760, 316)
TRIM = (0.125, 0.875)
CURVE = (0x40, 0xE0, 0xFF)
# JUCE's pop-up menu opens below the browser; its first item is the file.
MENU_ITEM = (BROWSER[0] + 40, BROWSER[1] + BROWSER[3] + 12)

# The viewer's curve: 0.4 of the height on each side of the middle per unit
# of level, one pixel beyond each extreme (the line strip's own offset).
AMPLITUDE_SHARE = 0.4
# Allowed error, in pixels: the line's width and its smoothing.
HEIGHT_SLACK = 3
# Colour distance (largest channel difference) within which a pixel is the
# curve's: the trim markers shade what lies outside them.
COLOUR_SLACK = 60
# Columns left out around each trim marker's line and the view's edges.
MARKER_MARGIN = 6
EDGE_MARGIN = 3


def burst_samples():
    """The file's samples as the reader sees them (16-bit values over 32768)."""
    values = []
    for n in range(FRAMES):
        level = 0.0
        if n < BURST_FRAMES:
            level = LOUDEST + (QUIETEST - LOUDEST) * n / BURST_FRAMES
        values.append(round(level * math.sin(2 * math.pi * TONE_HZ * n / RATE) * FULL_SCALE))
    return values


def write_wav(path, values):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(values), *values))


def link_all(source, target, skip=()):
    os.makedirs(target, exist_ok=True)
    for name in os.listdir(source):
        if name not in skip:
            os.symlink(os.path.join(source, name), os.path.join(target, name))


def make_bundle(bundle, work, gui, params, folder="sample-views"):
    """The test's own bundle: the real library, the fixture panel and parameters."""
    own = os.path.join(work, folder, INSTRUMENT + ".vst3")
    subprocess.run(["rm", "-rf", os.path.dirname(own)], check=True)
    contents = os.path.join(bundle, "Contents")
    for name in os.listdir(contents):
        if name != "Resources":
            link_all(os.path.join(contents, name), os.path.join(own, "Contents", name))
    resources = os.path.join(own, "Contents", "Resources")
    description = INSTRUMENT + ".xml"
    panel = INSTRUMENT + "_gui.xml"
    link_all(os.path.join(contents, "Resources"), resources, skip=(description, panel))
    with open(os.path.join(contents, "Resources", description), encoding="utf-8") as shipped:
        text = shipped.read()
    with open(params, encoding="utf-8") as added:
        extra = added.read()
    closing = "\t</internal>"
    if text.count(closing) != 1:
        raise SystemExit("the shipped description has no single end of its internal parameters")
    with open(os.path.join(resources, description), "w", encoding="utf-8") as out:
        out.write(text.replace(closing, extra + closing))
    with open(gui, encoding="utf-8") as source, open(os.path.join(resources, panel), "w",
                                                     encoding="utf-8") as out:
        out.write(source.read())
    samples = os.path.join(own, "data", "sample", INSTRUMENT)
    os.makedirs(samples)
    return own, os.path.join(samples, "burst.wav")


def read_picture(path):
    """(width, height, rgb bytes) of a PNG, through ImageMagick."""
    size = subprocess.run(["convert", path, "-format", "%w %h", "info:"], check=True,
                          capture_output=True, text=True).stdout.split()
    pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                            capture_output=True).stdout
    return int(size[0]), int(size[1]), pixels


def expected_columns(values, width):
    """Each pixel column's (highest, lowest) level, as the viewer reduces the file."""
    frames = len(values)
    per_column = frames / width
    columns = []
    for u in range(width - 1):
        first = min(frames - 1, max(0, int(u * per_column - 1)))
        last = min(frames - 1, int((u + 1) * per_column))
        span = values[first:max(last, first + 1)]
        columns.append((max(span) / 32768.0, min(span) / 32768.0))
    return columns


def curve_extent(picture, x):
    """The top and bottom rows of the viewer's column x drawn in the curve's colour."""
    width, _, pixels = picture
    rows = []
    for y in range(VIEWER[3]):
        offset = ((VIEWER[1] + y) * width + VIEWER[0] + x) * 3
        if max(abs(pixels[offset + c] - CURVE[c]) for c in range(3)) <= COLOUR_SLACK:
            rows.append(y)
    return (rows[0], rows[-1]) if rows else None


def check_waveform(picture, values):
    """Faults found: columns whose curve misses the file's extremes."""
    w, h = VIEWER[2], VIEWER[3]
    middle = h / 2
    columns = expected_columns(values, w)
    markers = [fraction * w for fraction in TRIM]
    faults = []
    checked = 0
    for x in range(EDGE_MARGIN, w - 1 - EDGE_MARGIN):
        if any(abs(x - m) < MARKER_MARGIN for m in markers):
            continue
        # The line strip joins neighbouring columns: their extremes bound this one.
        near = columns[x - 1:x + 2]
        highest = max(c[0] for c in near)
        lowest = min(c[1] for c in near)
        top = middle - AMPLITUDE_SHARE * h * highest - 1
        bottom = middle - AMPLITUDE_SHARE * h * lowest + 1
        extent = curve_extent(picture, x)
        checked += 1
        if extent is None:
            faults.append("column %d: no curve (expected rows %.0f to %.0f)" % (x, top, bottom))
        elif abs(extent[0] - top) > HEIGHT_SLACK or abs(extent[1] - bottom) > HEIGHT_SLACK:
            faults.append("column %d: curve from row %d to %d, the file gives %.1f to %.1f" %
                          (x, extent[0], extent[1], top, bottom))
    return checked, faults


def main():
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    host, bundle, work, gui, params = sys.argv[1:]
    own, wav = make_bundle(bundle, work, gui, params)
    values = burst_samples()
    write_wav(wav, values)
    shot = "sample-views.png"
    command = [host, "--editor", own, "--screenshot", shot,
               "--click", "%d,%d" % (BROWSER[0] + BROWSER[2] // 2, BROWSER[1] + BROWSER[3] // 2),
               "--click", "%d,%d" % MENU_ITEM,
               # An idle step: its picture is taken once the waveform's reveal has ended.
               "--key", "Shift_L"]
    run = subprocess.run(command, cwd=work, capture_output=True, text=True)
    print(run.stdout + run.stderr)
    if run.returncode != 0:
        raise SystemExit("tarvex-host failed with exit code %d" % run.returncode)
    before = read_picture(os.path.join(work, "sample-views.png"))
    after = read_picture(os.path.join(work, "sample-views-step3.png"))
    # Before the choice at most a flat line lies across the middle.
    empty = curve_extent(before, VIEWER[2] // 4)
    if empty is not None and empty[1] - empty[0] > 2 * HEIGHT_SLACK:
        raise SystemExit("the viewer draws a waveform before any sample was chosen")
    checked, faults = check_waveform(after, values)
    print("Waveform checked in %d columns of %s: %d faults" % (checked, "sample-views-step3.png",
                                                                len(faults)))
    if faults:
        raise SystemExit("\n".join(faults[:20]))


if __name__ == "__main__":
    main()
