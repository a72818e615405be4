"""The "Save As" pop-up of the preset toolbar, for generate_gui.py: the new
preset's name, its author, bank, type and comment, with Cancel and Save.
It is centred over the panel, which it darkens while it shows; Escape or a
click outside it closes it unsaved.
"""

from xml.sax.saxutils import quoteattr

import preset_info

NAME = "PresetSavePopup"
W = 520
PAD = 16
TITLE_H = 28
BUTTON_W = 110
BUTTON_H = 30
FIELD_W = W - 2 * PAD
LOOK = 'bg-color="FF2A2A30" border-color="FF505058" border-thickness="1"'
TITLE_LOOK = (f'text-font="{preset_info.FONT}" text-fontsize="16" text-color="{preset_info.TITLE_COLOUR}" '
              'text-justify="l"')
# (caption, suffix of the field's name, kind), as the viewer's fields.
FIELDS = (
    ("NAME", " Save Preset Name Editor", "text"),
    ("AUTHOR", " Save Author Name Editor", "text"),
    ("BANK", " Save Pack Selector", "Packs"),
    ("TYPE", " Save Type Selector", "Types"),
    ("COMMENT", " Save Comment Name Editor", "comment"),
)


def popup(panel_w, panel_h):
    """The lines of the hidden pop-up, centred over the panel."""
    lines = []
    top = PAD + TITLE_H + preset_info.FIELD_GAP
    for caption, suffix, kind in FIELDS:
        field, top = preset_info.field_lines(caption, NAME + suffix, kind, PAD, top, FIELD_W)
        lines += field
    buttons_y = top + preset_info.FIELD_GAP
    h = buttons_y + BUTTON_H + PAD
    x = (panel_w - W) // 2
    y = (panel_h - h) // 2
    if y < 0:
        raise SystemExit(f"the save pop-up needs {h} pixels, the panel has {panel_h}")
    cancel_x = W - PAD - 2 * BUTTON_W - preset_info.FIELD_GAP
    return [
        f'    <preset-save-popup title="{NAME}" x="{x}" y="{y}" w="{W}" h="{h}" {LOOK} '
        'editable-characteristics="0" hide="1">',
        f'      <label title="{NAME} Toolbar_Save Title" x="{PAD}" y="{PAD}" w="{FIELD_W}" h="{TITLE_H}" '
        f'text="Save As" {TITLE_LOOK}/>',
    ] + lines + [
        f'      <button title="{NAME} Save Buttons Cancel" x="{cancel_x}" y="{buttons_y}" w="{BUTTON_W}" '
        f'h="{BUTTON_H}" text="Cancel" monostable="1" {preset_info.BUTTON_LOOK}/>',
        f'      <button title="{NAME} Save Buttons Ok" x="{W - PAD - BUTTON_W}" y="{buttons_y}" w="{BUTTON_W}" '
        f'h="{BUTTON_H}" text={quoteattr("Save")} monostable="1" {preset_info.BUTTON_LOOK}/>',
        '    </preset-save-popup>',
    ]
