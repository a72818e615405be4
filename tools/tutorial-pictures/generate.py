#!/usr/bin/env python3
"""Draws the pictures of the first-patch tutorial from the shapes below.

Each picture is a small diagram in the panel's colours: the signal path of a
first patch, a patch cable from an output jack to an input jack, and the four
stages of an envelope. They are drawn with the standard library only, so the
checked-in files are the same on every machine.

    generate.py FOLDER      writes the pictures into FOLDER
    generate.py --check     the checked-in pictures are what this script draws
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CHECKED_IN = os.path.join(ROOT, "resources", "bitmap", "tutorials")
WIDTH, HEIGHT = 480, 160

BACKGROUND = (24, 28, 34)
PANEL = (46, 52, 62)
OUTLINE = (120, 132, 150)
AUDIO = (255, 196, 64)      # audio cables and waves
CONTROL = (96, 200, 255)    # modulation: the envelope
JACK = (16, 18, 22)


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [list(colour) for _ in range(width * height)]

    def blend(self, x, y, colour, cover):
        if cover <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        cover = min(cover, 1.0)
        pixel = self.pixels[y * self.width + x]
        for i in range(3):
            pixel[i] = pixel[i] + (colour[i] - pixel[i]) * cover

    def shape(self, box, distance, colour):
        """Fills where distance(x, y) < 0, anti-aliased over one pixel."""
        x0, y0, x1, y1 = (int(math.floor(box[0])) - 1, int(math.floor(box[1])) - 1,
                          int(math.ceil(box[2])) + 1, int(math.ceil(box[3])) + 1)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.blend(x, y, colour, 0.5 - distance(x + 0.5, y + 0.5))

    def rounded_rect(self, x, y, w, h, radius, colour):
        cx, cy, hx, hy = x + w / 2, y + h / 2, w / 2 - radius, h / 2 - radius

        def distance(px, py):
            dx, dy = max(abs(px - cx) - hx, 0.0), max(abs(py - cy) - hy, 0.0)
            return math.hypot(dx, dy) - radius

        self.shape((x, y, x + w, y + h), distance, colour)

    def frame(self, x, y, w, h, radius, colour, fill, width=2.0):
        self.rounded_rect(x, y, w, h, radius, colour)
        self.rounded_rect(x + width, y + width, w - 2 * width, h - 2 * width, max(radius - width, 0), fill)

    def circle(self, cx, cy, r, colour):
        self.shape((cx - r, cy - r, cx + r, cy + r), lambda px, py: math.hypot(px - cx, py - cy) - r, colour)

    def polyline(self, points, width, colour):
        half = width / 2
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            def distance(px, py, ax=ax, ay=ay, bx=bx, by=by):
                vx, vy = bx - ax, by - ay
                length = vx * vx + vy * vy
                t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / length))
                return math.hypot(px - ax - t * vx, py - ay - t * vy) - half

            self.shape((min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half),
                       distance, colour)

    def arrow(self, x0, y, x1, colour):
        self.polyline([(x0, y), (x1 - 4, y)], 3, colour)
        self.polyline([(x1 - 12, y - 7), (x1, y), (x1 - 12, y + 7)], 3, colour)

    def png(self):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                raw.extend(int(round(c)) for c in self.pixels[y * self.width + x])

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


def saw(x, y, w, h, cycles):
    points = []
    for cycle in range(cycles):
        left = x + w * cycle / cycles
        right = x + w * (cycle + 1) / cycles
        points += [(left, y + h), (right, y)]
    return points + [(x + w, y + h)]


def lowpass(x, y, w, h):
    corner = 0.6
    points = []
    for step in range(41):
        u = step / 40
        level = 0.0 if u < corner else ((u - corner) / (1 - corner)) ** 1.6
        bump = 0.18 * math.exp(-((u - corner) / 0.05) ** 2)   # the resonance peak
        points.append((x + u * w, y + h * (0.25 + 0.75 * level) - h * bump))
    return points


def envelope_shape(x, y, w, h):
    """Attack, decay, sustain while held, release."""
    return [(x, y + h), (x + 0.18 * w, y), (x + 0.38 * w, y + 0.45 * h), (x + 0.72 * w, y + 0.45 * h),
            (x + w, y + h)]


def signal_path():
    """Oscillator -> filter -> output, the envelope shaping the filter."""
    canvas = Canvas(WIDTH, HEIGHT, BACKGROUND)
    boxes = [(20, 40, 120, 80), (180, 40, 120, 80), (340, 40, 120, 80)]
    for x, y, w, h in boxes:
        canvas.frame(x, y, w, h, 10, OUTLINE, PANEL)
    canvas.polyline(saw(38, 62, 84, 36, 3), 3, AUDIO)
    canvas.polyline(lowpass(198, 58, 84, 44), 3, AUDIO)
    canvas.circle(400, 80, 22, OUTLINE)                       # the output: a speaker cone
    canvas.circle(400, 80, 18, PANEL)
    canvas.circle(400, 80, 8, AUDIO)
    canvas.arrow(140, 80, 180, AUDIO)
    canvas.arrow(300, 80, 340, AUDIO)
    canvas.frame(195, 128, 90, 26, 6, CONTROL, PANEL)         # the envelope under the filter
    canvas.polyline(envelope_shape(205, 133, 70, 16), 2, CONTROL)
    canvas.polyline([(240, 128), (240, 122)], 3, CONTROL)
    return canvas


def patch_cable():
    """A cable from an output jack to an input jack, sagging between them."""
    canvas = Canvas(WIDTH, HEIGHT, BACKGROUND)
    canvas.frame(20, 30, 160, 100, 10, OUTLINE, PANEL)
    canvas.frame(300, 30, 160, 100, 10, OUTLINE, PANEL)
    canvas.polyline(saw(40, 50, 80, 30, 2), 3, AUDIO)
    canvas.polyline(lowpass(320, 46, 80, 40), 3, AUDIO)
    out_jack, in_jack = (150, 106), (330, 106)
    for cx, cy in (out_jack, in_jack):
        canvas.circle(cx, cy, 12, OUTLINE)
        canvas.circle(cx, cy, 8, JACK)
    sag = [(out_jack[0] + (in_jack[0] - out_jack[0]) * t / 30,
            out_jack[1] + 40 * math.sin(math.pi * t / 30)) for t in range(31)]
    canvas.polyline(sag, 6, AUDIO)
    for cx, cy in (out_jack, in_jack):
        canvas.circle(cx, cy, 6, AUDIO)
    return canvas


def envelope():
    """The four stages, each with its own marker."""
    canvas = Canvas(WIDTH, HEIGHT, BACKGROUND)
    canvas.frame(20, 16, 440, 128, 10, OUTLINE, PANEL)
    shape = envelope_shape(50, 36, 380, 90)
    canvas.polyline([(50, 126), (430, 126)], 1, OUTLINE)      # the zero line
    canvas.polyline(shape, 4, CONTROL)
    for px, py in shape[1:4]:
        canvas.circle(px, py, 6, AUDIO)
    canvas.polyline([(shape[2][0], 126), (shape[2][0], 132)], 2, OUTLINE)   # key held ...
    canvas.polyline([(shape[3][0], 126), (shape[3][0], 132)], 2, OUTLINE)   # ... and let go
    return canvas


PICTURES = {
    "first_patch_signal_path.png": signal_path,
    "first_patch_cable.png": patch_cable,
    "first_patch_envelope.png": envelope,
}


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    if argv[1] == "--check":
        stale = [name for name, draw in PICTURES.items()
                 if not os.path.exists(os.path.join(CHECKED_IN, name)) or
                 open(os.path.join(CHECKED_IN, name), "rb").read() != draw().png()]
        if stale:
            raise SystemExit("redraw with generate.py resources/bitmap/tutorials: " + ", ".join(stale))
        return
    os.makedirs(argv[1], exist_ok=True)
    for name, draw in PICTURES.items():
        with open(os.path.join(argv[1], name), "wb") as out:
            out.write(draw().png())


if __name__ == "__main__":
    main(sys.argv)
