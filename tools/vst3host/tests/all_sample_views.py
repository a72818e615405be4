#!/usr/bin/env python3
"""Every sample view and both sample memories in the instrument's editor.

Usage: all_sample_views.py HOST BUNDLE WORK_DIR GUI PARAMS

The instrument plays no samples and its actions declare no samples manager,
so the manager the sample views need is made for the GUI, and the user's own
samples folder with it. First the shipped bundle's editor opens, which
declares no sample view: no samples folder may appear in the user's data
folder. Then a bundle laid out as sample_views.py does, whose panel is GUI,
opens its editor: it must build whole (each view that stays on screen shows
its frame and draws on it), and the user's samples folder must now exist.
"""

import os
import subprocess
import sys

import sample_views

SHOT = "all-sample-views.png"
# The frames the fixture panel puts its views on: (x, y, w, h), colour, and
# whether the view draws on it with no sample loaded (the waveform viewer's
# trim markers do; an empty memory viewer and a loader without a look draw
# nothing).
FRAMES = {
    "loader": ((20, 20, 120, 40), (0x80, 0x30, 0x30), False),
    "waveform": ((160, 20, 620, 160), (0x26, 0x2A, 0x30), True),
    "viewer": ((20, 200, 370, 180), (0x30, 0x3A, 0x26), False),
    "discrete viewer": ((410, 200, 370, 180), (0x26, 0x30, 0x3A), False),
}
PANEL = (0x1C, 0x1C, 0x1C)
COLOUR_SLACK = 12
# A view that draws: at most this share of its frame may show the bare colour...
BARE_SHARE_MAX = 0.98
# ...and for every frame (an error over the panel hides them) at least this
# share must be the frame's or the view's, not the panel's.
COVER_SHARE_MIN = 0.9


def user_samples_folder():
    data = os.environ.get("XDG_DATA_HOME") or os.path.join(os.environ["HOME"], ".local", "share")
    return os.path.join(data, "Quenmar", "Samples", sample_views.INSTRUMENT)


def run_editor(host, bundle, work, shot):
    command = [host, "--editor", bundle, "--screenshot", shot]
    run = subprocess.run(command, cwd=work, capture_output=True, text=True)
    print(run.stdout + run.stderr)
    if run.returncode != 0:
        raise SystemExit("tarvex-host failed with exit code %d" % run.returncode)
    return run.stdout + run.stderr


def near(pixels, offset, colour):
    return max(abs(pixels[offset + c] - colour[c]) for c in range(3)) <= COLOUR_SLACK


def check_frames(picture):
    width, _, pixels = picture
    faults = []
    for name, ((x, y, w, h), colour, draws) in FRAMES.items():
        bare = panel = 0
        for row in range(y + 1, y + h - 1):
            for column in range(x + 1, x + w - 1):
                offset = (row * width + column) * 3
                bare += near(pixels, offset, colour)
                panel += near(pixels, offset, PANEL)
        total = (w - 2) * (h - 2)
        if draws and bare > BARE_SHARE_MAX * total:
            faults.append("%s: its frame is bare, the view drew nothing" % name)
        if total - panel < COVER_SHARE_MIN * total:
            faults.append("%s: the frame is missing (the panel shows through)" % name)
    return faults


def main():
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    host, bundle, work, gui, params = sys.argv[1:]
    folder = user_samples_folder()
    if os.path.exists(folder):
        raise SystemExit("the user's samples folder %s exists before the test" % folder)
    run_editor(host, bundle, work, "shipped-editor.png")
    if os.path.exists(folder):
        raise SystemExit("an editor without sample views made the samples folder %s" % folder)
    own, _ = sample_views.make_bundle(bundle, work, gui, params, folder="all-sample-views")
    output = run_editor(host, own, work, SHOT)
    if "gui not loaded" in output or "exception caught when creating view" in output:
        raise SystemExit("the editor did not build the panel")
    if not os.path.isdir(folder):
        raise SystemExit("the sample views made no user samples folder %s" % folder)
    faults = check_frames(sample_views.read_picture(os.path.join(work, SHOT)))
    if faults:
        raise SystemExit("\n".join(faults))
    print("Every sample view built; the user's samples folder is %s" % folder)


if __name__ == "__main__":
    main()
