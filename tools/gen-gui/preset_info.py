"""The information of the loaded preset beside the browser's result list,
for preset_browser.py: its name, author, type, bank, comment and
characteristics, editable for the user's own presets (Return in a field saves
it); and the characteristics chooser the viewer's EDIT button opens over the
browser, with the styles, genres and characteristics to tick.
"""

from xml.sax.saxutils import quoteattr

import filter_box

VIEWER = "Preset Info Viewer"
TOOLBAR = "ToolbarPreset"
HEADER = "PRL Header"
FONT = "DejaVu Sans"
TEXT_COLOUR = "FFE6E6E6"
TITLE_COLOUR = "FFFFC860"
CAPTION_COLOUR = "FFA0A0A8"
VIEWER_COLOUR = "FF1C1C22"
FIELD_COLOUR = "FF101014"
BUTTON_LOOK = (f'bg-color="FF3A3A3A" bg-active-color="FFC07020" text-color="{TEXT_COLOUR}" '
               f'text-font="{FONT}" text-fontsize="12"')
CAPTION_LOOK = f'text-font="{FONT}" text-fontsize="12" text-color="{CAPTION_COLOUR}" text-justify="l"'
TITLE_LOOK = f'text-font="{FONT}" text-fontsize="13" text-color="{TITLE_COLOUR}" text-justify="l"'
FIELD_LOOK = (f'bg-color="{FIELD_COLOUR}" text-color="{TEXT_COLOUR}" text-font="{FONT}" text-fontsize="13" '
              'text-justify="l" border-thickness="1" border-color="FF3A3A44" focused-border-color="FFE6E6E6"')
LIST_COLOURS = ('item-bg-color="FF303036" item-active-color="FFC07020" item-hover-color="FF45454E" '
                'item-disable-color="FF24242A" title-text-color="FFE0E0E0" '
                # A choice in the information's lists leaves the browser's panels as they are.
                'close-on-click="0"')
PAD = 12
CAPTION_H = 18
FIELD_H = 28
FIELD_GAP = 8
COMMENT_H = 96
ARROW_W = 28
EDIT_W = 60
# The least room the characteristics need under the fields; they take the rest.
CHARACTERISTICS_H = 200
# The lists draw their names at half an item's height on the screen: items
# of 32 keep them at 9 pixels or more where a 1280x800 screen opens the panel.
ITEM_H = 32
SUMMARY_LOOK = f'elem-by-row="2" item-h="{ITEM_H}" padding="3" {LIST_COLOURS}'
# (caption, editor's name, kind): kind "text", "comment" or a selector's item type.
FIELDS = (
    ("NAME", "Preset Name Editor", "text"),
    ("AUTHOR", "Preset Sound Designer Editor", "text"),
    ("TYPE", "Preset Type Selector", "Types"),
    ("BANK", "Preset Pack Selector", "Packs"),
    ("COMMENT", "Preset Comments Editor", "comment"),
)
SUMMARY = "preset_viewer_characteristics"
EDIT_BUTTON = f"{VIEWER} Characteristics Button"
# Opens the loaded preset's menu (save, delete, tags, "Add To Playlist").
MENU_BUTTON = f"{VIEWER} Menu Button"
MENU_W = 28

# The chooser: one column per category, each long enough for every name of
# the instrument's table (25 styles, 51 genres, 46 characteristics, two by row).
CHOOSER = "Preset Characteristics Chooser"
CHOOSER_CLOSE = f"{CHOOSER} Close"
SET_LISTS = (("STYLES", "Characteristics Set Styles", 13),
             ("GENRES", "Characteristics Set Genres", 26),
             ("CHARACTERISTICS", "Characteristics Set Characteristics", 23))
SET_ITEM_H = ITEM_H
SET_PAD = 3
SET_W = 300
SET_LOOK = f'elem-by-row="2" item-h="{SET_ITEM_H}" padding="{SET_PAD}" {LIST_COLOURS}'
CHOOSER_COLOUR = "FF202228"
CLOSE_SIZE = 28


def field_lines(caption, name, kind, x, y, w):
    lines = [f'      <label title="{name} Caption" x="{x}" y="{y}" w="{w}" h="{CAPTION_H}" '
             f'text={quoteattr(caption)} {CAPTION_LOOK}/>']
    y += CAPTION_H
    if kind in ("text", "comment"):
        height = COMMENT_H if kind == "comment" else FIELD_H
        multi = ' multiline="1"' if kind == "comment" else ""
        lines.append(f'      <textbox title="{name}" x="{x}" y="{y}" w="{w}" h="{height}" editable="1"{multi} '
                     f'{FIELD_LOOK}/>')
        return lines, y + height + FIELD_GAP
    lines += [f'      <browsercombobox title="{name}" item-type="{kind}" x="{x}" y="{y}" w="{w}" h="{FIELD_H}">',
              f'        <textbox title="{name} text" x="0" y="0" w="{w - ARROW_W}" h="{FIELD_H}" {FIELD_LOOK}/>',
              f'        <button title="{name} button" x="{w - ARROW_W}" y="0" w="{ARROW_W}" h="{FIELD_H}" '
              f'text="\u25be" monostable="1" {BUTTON_LOOK}/>',
              '      </browsercombobox>']
    return lines, y + FIELD_H + FIELD_GAP


def viewer(x, y, w, h):
    """The lines of the viewer, a column of the browser at (x, y)."""
    inner_w = w - 2 * PAD
    lines = [f'    <preset-viewer title="{VIEWER}" x="{x}" y="{y}" w="{w}" h="{h}" bg-color="{VIEWER_COLOUR}">',
             f'      <label title="{VIEWER} Title" x="{PAD}" y="{PAD}" w="{inner_w - MENU_W}" h="{CAPTION_H}" '
             f'text="INFORMATION" {TITLE_LOOK}/>',
             f'      <button title="{MENU_BUTTON}" x="{w - PAD - MENU_W}" y="{PAD - 4}" w="{MENU_W}" '
             f'h="{CAPTION_H + 4}" text="\u22ef" monostable="1" {BUTTON_LOOK}/>']
    top = PAD + CAPTION_H + FIELD_GAP
    for caption, name, kind in FIELDS:
        field, top = field_lines(caption, name, kind, PAD, top, inner_w)
        lines += field
    lines += [f'      <label title="{SUMMARY} Caption" x="{PAD}" y="{top}" w="{inner_w - EDIT_W}" h="{CAPTION_H}" '
              f'text="CHARACTERISTICS" {CAPTION_LOOK}/>',
              f'      <button title="{EDIT_BUTTON}" x="{w - PAD - EDIT_W}" y="{top - 2}" w="{EDIT_W}" '
              f'h="{CAPTION_H + 4}" text="EDIT" monostable="1" {BUTTON_LOOK}/>']
    top += CAPTION_H + 4
    if top + CHARACTERISTICS_H + PAD > h:
        raise SystemExit(f"the preset's information needs {top + CHARACTERISTICS_H + PAD} pixels, has {h}")
    # The characteristics take the rest of the column and scroll beyond it.
    lines += filter_box.lines("smartfilledcomponent", SUMMARY, PAD, top, inner_w - filter_box.MARGIN_W,
                              h - top - PAD, SUMMARY_LOOK)
    lines.append('    </preset-viewer>')
    return lines


def chooser(x, y):
    """The lines of the hidden characteristics chooser at (x, y) of the browser."""
    title_y = PAD
    list_y = title_y + CAPTION_H + 4
    list_h = max(filter_box.list_height(rows, SET_ITEM_H, SET_PAD) for _, _, rows in SET_LISTS)
    w = PAD + len(SET_LISTS) * (SET_W + PAD)
    h = list_y + list_h + PAD
    lines = [f'    <smartcomponent title="{CHOOSER}" x="{x}" y="{y}" w="{w}" h="{h}" bg-color="{CHOOSER_COLOUR}" '
             'border-color="FF505058" border-thickness="1" hide="1">']
    for index, (caption, name, _) in enumerate(SET_LISTS):
        list_x = PAD + index * (SET_W + PAD)
        lines += [f'      <label title="{name} Caption" x="{list_x}" y="{title_y}" w="{SET_W}" h="{CAPTION_H}" '
                  f'text="{caption}" {TITLE_LOOK}/>',
                  f'      <smartfilledcomponent title="{name}" x="{list_x}" y="{list_y}" w="{SET_W}" '
                  f'h="{list_h}" {SET_LOOK}/>']
    lines += [f'      <button title="{CHOOSER_CLOSE}" x="{w - PAD - CLOSE_SIZE}" y="{PAD - 6}" w="{CLOSE_SIZE}" '
              f'h="{CLOSE_SIZE}" text="\u2715" monostable="1" {BUTTON_LOOK}/>',
              '    </smartcomponent>']
    return lines, w, h


def connections():
    """What keeps the viewer on the loaded preset and the browser's selection, and the chooser's ticks."""
    lines = [f'    <connect src="{TOOLBAR}" signal="LoadAnyPreset" dest="{VIEWER}" slot="UpdateInfo"/>',
             f'    <connect src="{HEADER}" signal="NumSelectedText" dest="{VIEWER}" slot="UpdateInfo()"/>',
             f'    <connect src="{SUMMARY}" signal="AddOrRemoveNames" dest="{VIEWER}" '
             'slot="AddOrRemoveCharacteristicsView"/>',
             f'    <connect src="{EDIT_BUTTON}" signal="MouseUpVoid" dest="{CHOOSER}" slot="OpenOrCloseVoid"/>',
             f'    <connect src="{CHOOSER_CLOSE}" signal="MouseUpVoid" dest="{CHOOSER}" slot="CloseComponentVoid"/>']
    lines += [f'    <connect src="{name}" signal="AddOrRemoveNames" dest="{VIEWER}" '
              'slot="AddOrRemoveCharacteristicsSet"/>' for _, name, _ in SET_LISTS]
    return lines
