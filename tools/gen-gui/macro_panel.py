"""The macro panel, for generate_gui.py: the destinations of one macro, the
macro chosen in its header. Each destination is a row: the target's name on
a button (a click selects the row, a right click offers to delete the
mapping), the range the macro sweeps (its minimum and maximum knobs), the
macro's value and the response curve. "+ ADD DESTINATION" starts mapping
mode: the next control clicked on the panel becomes a destination.

The MACROS section's EDIT button opens the panel over the lower rows of
sections, which leaves the sound-shaping sections above it within reach
while mapping; its CLOSE button closes it.
"""

from xml.sax.saxutils import quoteattr

import macro_section
import preset_info

NAME = "macroPanel"
CONTENT = "Macro Content Panel"
ADD_DESTINATION = "Panel Macro Add Destination"
CLOSE = "Macro Panel Close"
SELECTOR = "Macro Panel Macro"
EDIT_BUTTON = "Macros Edit Button"
EDITED_MACRO = "Macro Edited"
FONT = preset_info.FONT
# The rows the panel has room for: one per entry of a macro (the macro
# table gives every macro as many).
ROW_H = 46
ROW_GAP = 2
PAD = 12
HEADER_H = 28
CAPTION_H = 18
KNOB = 40
# The row's columns, from its left: name, minimum, maximum, macro value, curve.
NAME_W = 300
KNOB_CELL_W = 64
VIEW_W = 150
CURVE_W = 220
COLUMN_GAP = 16
# Every text is read at the panel's default zoom at least this large, so that
# the 1280x800 screen's smaller zoom still draws it legibly.
TEXT_SIZE = 13
CAPTION_SIZE = 12
TITLE_SIZE = 15
PANEL_LOOK = 'bg-color="FF141418" border-color="FF806040" border-thickness="1"'
ROW_LOOK = ('bg-color="FF26262C" bg-active-color="FF6A4418" text-color="FFE6E6E6" '
            f'text-color-active="FFFFFFFF" text-font="{FONT}" text-fontsize="{TEXT_SIZE}" text-justify="l" '
            'bistable="1"')
BUTTON_LOOK = (f'bg-color="FF3A3A3A" bg-active-color="FFC07020" text-color="FFE6E6E6" text-font="{FONT}" '
               f'text-fontsize="{CAPTION_SIZE}"')
COMBO_LOOK = (f'bg-color="FF3A3A3A" text-color="FFE6E6E6" text-font="{FONT}" '
              f'text-fontsize="{CAPTION_SIZE}"')
CAPTION_LOOK = (f'text-font="{FONT}" text-fontsize="{CAPTION_SIZE}" text-color="{preset_info.CAPTION_COLOUR}" '
                'text-justify="l"')
TITLE_LOOK = (f'text-font="{FONT}" text-fontsize="{TITLE_SIZE}" text-color="{preset_info.TITLE_COLOUR}" '
              'text-justify="l"')
KNOB_LOOK = ('center-color="FF505860" center-value-color="FFFFFFFF" max-angle-color="FFFFA040" '
             'use-wheel="1"')
VIEW_LOOK = 'horizontal="1" center-color="FFFFA040" bg-color="FF101014"'
CURVE_H = ROW_H - 8
# The curve editor sizes its points from a 64-pixel design square times its
# "widgets-scale". A point half the curve's height is a target the pointer
# finds at every zoom (11 pixels at the 1280x800 screen's zoom) and leaves the
# other half of the height to the response's level. The points are the
# curve's accent colour around a light core, so that they stand out from the
# line they sit on.
POINT_DESIGN_SIZE = 64
POINT_SIDE = CURVE_H // 2
POINT_LOOK = 'pt-color="FFFFA040" pt-fill="1" pt-fill-color="FFE6E6E6"'
CURVE_LOOK = ('segment-color="FFFFA040" border-color="FF4A4A50" bg-color="FF101014" '
              f'widgets-scale="{POINT_SIDE / POINT_DESIGN_SIZE:g}" {POINT_LOOK} '
              'has-tension="0" constrained-last-point="0" grid-size="4"')
EDIT_W = 40
EDIT_H = 16
EDIT_GAP = 4


def _columns():
    """The x of each column of a row, and the row's width."""
    x = [8]
    for w in (NAME_W, KNOB_CELL_W, KNOB_CELL_W, VIEW_W):
        x.append(x[-1] + w + COLUMN_GAP)
    return x, x[-1] + CURVE_W + 8


def size(entries):
    _, row_w = _columns()
    return row_w + 2 * PAD, PAD + HEADER_H + PAD + CAPTION_H + entries * (ROW_H + ROW_GAP) + PAD


def _row(n, points, row_w):
    """The lines of the n-th destination row of the first macro (the panel binds the edited one)."""
    x = _columns()[0]
    y = (n - 1) * (ROW_H + ROW_GAP)
    knob_y = (ROW_H - KNOB) // 2
    curve_params = []
    for p in range(1, points + 1):
        curve_params += [(f"X{p}", f"Macro1_Env{n}_PointX{p}"), (f"Y{p}", f"Macro1_Env{n}_PointY{p}")]
    lines = [f'          <button title="Macro Container {n}" x="0" y="{y}" w="{row_w}" h="{ROW_H}" text="" '
             f'hide="1" {ROW_LOOK}>',
             f'            <softknob title="Macro Min {n} Knob" param="Macro1_MinValue{n}" internal="1" '
             f'x="{x[1] + (KNOB_CELL_W - KNOB) // 2}" y="{knob_y}" w="{KNOB}" h="{KNOB}" {KNOB_LOOK}/>',
             f'            <softknob title="Macro Max {n} Knob" param="Macro1_MaxValue{n}" internal="1" '
             f'x="{x[2] + (KNOB_CELL_W - KNOB) // 2}" y="{knob_y}" w="{KNOB}" h="{KNOB}" {KNOB_LOOK}/>',
             f'            <softbar title="Macro Envelope {n} Macro View" param="__Macro1" x="{x[3]}" '
             f'y="{(ROW_H - 12) // 2}" w="{VIEW_W}" h="12" {VIEW_LOOK}/>',
             f'            <multisegment title="Macro Envelope {n} Editor" x="{x[4]}" y="4" w="{CURVE_W}" '
             f'h="{CURVE_H}" max-points="{points}" {CURVE_LOOK}>']
    lines += [f'              <multiple_params title="{title}" param="{param}" internal="1"/>'
              for title, param in curve_params]
    lines += [f'              <multiple_params title="EnvelopLastActivePointIndex" '
              f'param="Macro1_Env{n}_LastActivePointIndex" internal="1"/>',
              '            </multisegment>',
              '          </button>']
    return lines


def _captions(y):
    x, _ = _columns()
    texts = ("DESTINATION", "MIN", "MAX", "MACRO", "RESPONSE")
    widths = (NAME_W, KNOB_CELL_W, KNOB_CELL_W, VIEW_W, CURVE_W)
    return [f'      <label title="{NAME} Caption {i + 1}" x="{PAD + left}" y="{y}" w="{w}" h="{CAPTION_H}" '
            f'text="{text}" {CAPTION_LOOK}/>' for i, (left, w, text) in enumerate(zip(x, widths, texts))]


def panel(x, y, w_max, h_max, root):
    """The hidden panel's lines at (x, y); refused when it passes w_max x h_max."""
    specs = list(macro_section.macro_specs(root))
    entries = max(spec["entries"] for spec in specs)
    points = max(spec["points"] for spec in specs)
    w, h = size(entries)
    if w > w_max or h > h_max:
        raise SystemExit(f"the macro panel ({w}x{h}) does not fit its {w_max}x{h_max} place")
    _, row_w = _columns()
    button_y = PAD + (HEADER_H - 24) // 2
    lines = [f'    <smartcomponent title="{NAME}" x="{x}" y="{y}" w="{w}" h="{h}" {PANEL_LOOK} hide="1">',
             f'      <label title="{NAME} Title" x="{PAD}" y="{PAD}" w="120" h="{HEADER_H}" text="MACRO" '
             f'{TITLE_LOOK}/>',
             f'      <combobox title="{SELECTOR}" param="{EDITED_MACRO}" internal="1" x="{PAD + 120}" '
             f'y="{button_y}" w="180" h="24" {COMBO_LOOK}/>',
             f'      <button title="{ADD_DESTINATION}" x="{w - PAD - 100 - 12 - 220}" y="{button_y}" w="220" '
             f'h="24" text={quoteattr("+ ADD DESTINATION")} text-active={quoteattr("CLICK A CONTROL")} '
             f'bistable="1" {BUTTON_LOOK}/>',
             f'      <button title="{CLOSE}" x="{w - PAD - 100}" y="{button_y}" w="100" h="24" text="CLOSE" '
             f'monostable="1" {BUTTON_LOOK}/>']
    lines += _captions(PAD + HEADER_H + PAD)
    rows_y = PAD + HEADER_H + PAD + CAPTION_H
    lines.append(f'      <macro-content-panel title="{CONTENT}" x="{PAD}" y="{rows_y}" w="{row_w}" '
                 f'h="{entries * (ROW_H + ROW_GAP)}">')
    for n in range(1, entries + 1):
        lines += _row(n, points, row_w)
    lines += ['      </macro-content-panel>', '    </smartcomponent>']
    return lines


def edit_button(section_w, pad, toggle_w):
    """The MACROS section's EDIT button, in its title bar left of the highlight toggle."""
    x = section_w - pad - toggle_w - EDIT_GAP - EDIT_W
    return (f'<button title="{EDIT_BUTTON}" x="{x}" y="3" w="{EDIT_W}" h="{EDIT_H}" text="EDIT" monostable="1" '
            f'tooltip="Edit the macros\' destinations" {BUTTON_LOOK}/>')


def connections():
    """The EDIT and CLOSE buttons, and the panel's own requests to open or close."""
    return [f'    <connect src="{EDIT_BUTTON}" signal="MouseUpVoid" dest="{NAME}" slot="OpenOrCloseVoid"/>',
            f'    <connect src="{CLOSE}" signal="MouseUpVoid" dest="{NAME}" slot="CloseComponentVoid"/>',
            f'    <connect src="{CONTENT}" signal="OpenMacroPanel" dest="{NAME}" slot="OpenComponentVoid"/>',
            f'    <connect src="{CONTENT}" signal="CloseMacroPanel" dest="{NAME}" slot="CloseComponentVoid"/>']
