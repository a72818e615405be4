"""The About box over the panel, for generate_gui.py: the instrument's name,
version, processor architecture and build, filled in by the panel itself.
The toolbar menu's "About" opens it; a click on it, outside it or Escape
closes it. Also the connections of the menu's items that the editor's view
serves (the About box, the audio and MIDI settings, the save, the zoom steps).
"""

NAME = "AboutPanel"
VIEW = "View Component"
TOOLBAR = "ToolbarPreset"
FONT = "DejaVu Sans"
W = 520
H = 250
PAD = 24
LOOK = 'bg-color="FF202228" border-color="FF505058" border-thickness="1"'
# (suffix, y, height, text size at the default zoom, colour)
LABELS = (
    ("_Name", 34, 44, 26, "FFFFC860"),
    ("_Version", 92, 26, 15, "FFE6E6E6"),
    ("_BuildArch", 122, 22, 12, "FFA0A0A8"),
    ("_BuildTime", 148, 22, 12, "FFA0A0A8"),
)
# The hint is body text too: at the size and colour of the build lines it reads
# at 9 pixels where a 1280x800 screen opens the panel, at over 4.5:1 on the box.
HINT = ("Click to close", 200, 20, 12, "FFA0A0A8")


def label(title, y, h, size, colour, text=""):
    return (f'        <label title="{title}" x="{PAD}" y="{y}" w="{W - 2 * PAD}" h="{h}" text="{text}" '
            f'text-font="{FONT}" text-fontsize="{size}" text-color="{colour}" text-justify="c"/>')


def panel(panel_w, panel_h):
    """The lines of the About box, centred over the panel, hidden until asked for."""
    x = (panel_w - W) // 2
    y = (panel_h - H) // 2
    bottom = max(top + h for _, top, h, _, _ in LABELS)
    if bottom > HINT[1] or HINT[1] + HINT[2] > H - PAD // 2:
        raise SystemExit("the About box's lines do not fit")
    lines = [f'    <aboutpanel title="{NAME}" x="{x}" y="{y}" w="{W}" h="{H}" {LOOK}>',
             f'      <smartcomponent title="{NAME}_Content" x="0" y="0" w="{W}" h="{H}">']
    lines += [label(NAME + suffix, top, h, size, colour) for suffix, top, h, size, colour in LABELS]
    hint_text, hint_y, hint_h, hint_size, hint_colour = HINT
    lines.append(label(f"{NAME} Hint", hint_y, hint_h, hint_size, hint_colour, hint_text))
    lines += ["      </smartcomponent>", "    </aboutpanel>"]
    return lines


def connections():
    """The toolbar menu's items that the editor's view carries out; its "Save Preset" saves
    through the editor's save command, as the save key does, and its "Zoom In" and "Zoom
    Out" step the editor's size as the zoom keys do."""
    return [f'    <connect src="{TOOLBAR}" signal="{signal}" dest="{VIEW}" slot="{signal}"/>'
            for signal in ("OpenAbout", "OpenAudioSettings", "Save", "ZoomIn", "ZoomOut")]
