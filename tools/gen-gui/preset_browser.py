"""The preset toolbar strip over the panel and the browser panel it shows
and hides, for generate_gui.py.

The toolbar: previous and next buttons, the current preset's name, a
button that shows and hides the browser, the current preset's favourite
mark and the menu that saves and deletes it. The editor's save keys ask for a
new preset's name in a text-input pop-up and report a refused one in a
message pop-up, both hidden until then. The browser covers the sections
(the keyboard stays playable under it): the search field, the preset types
and the banks as filter lists, and the list of matching presets, which
loads a preset when clicked, and beside it the loaded preset's information
(preset_info.py); its PLAYLISTS button shows the playlists over the list
(playlist_panel.py), its TAGS button the tags over the filter lists
(tags_panel.py).
"""

import os
import re
from xml.sax.saxutils import quoteattr

import filter_box
import playlist_panel
import preset_info
import tags_panel

TOOLBAR = "ToolbarPreset"
TOOLBAR_H = 28
BROWSER = "Smart_preset_browser"
FONT = "DejaVu Sans"
TEXT_COLOUR = "FFE6E6E6"
TITLE_COLOUR = "FFFFC860"
TOOLBAR_COLOUR = "FF262626"
# The file extension of the preset archives the toolbar exports and offers to import.
PRESET_ARCHIVE_EXTENSION = "tvx"
BUTTON_LOOK = (f'bg-color="FF3A3A3A" bg-active-color="FFC07020" text-color="{TEXT_COLOUR}" '
               f'text-font="{FONT}" text-fontsize="12"')
NAME_LOOK = (f'text-font="{FONT}" text-fontsize="15" text-color="{TEXT_COLOUR}" text-justify="l" '
             'bg-color="FF101010"')
BROWSER_COLOUR = "FF141418"
# The search field, the result list and its column titles take their text
# sizes as written, at 100 %: 15 reads 9 pixels where a 1280x800 screen
# opens the panel (60 %).
FIXED_TEXT_SIZE = 15
LIST_PAD = 4
# An item under the pointer or chosen with the keys, in the lists and among the search's suggestions.
ITEM_HOVER_COLOUR = "FF45454E"
ITEM_COLOURS = ('item-bg-color="FF303036" item-active-color="FFC07020" '
                f'item-hover-color="{ITEM_HOVER_COLOUR}" '
                'item-disable-color="FF24242A" title-text-color="FFE0E0E0" not-matching="obscure" '
                # A choice in a filter list leaves the browser's panels as they are.
                'close-on-click="0"')
# The type tiles draw their names at half a tile's height on the screen: tiles
# of 30 keep them at 9 pixels where a 1280x800 screen opens the panel.
TYPE_TILE_H = 30
TILE_TEXT_RATIO = 0.5
# The tiles' corners: the list rounds all four, each tile at this radius.
ITEM_CORNER = 4
ITEM_CORNERS = f'rounded-corners-size="{ITEM_CORNER}" item-rounded-corners-size="{ITEM_CORNER}" '
LIST_LOOK = f'elem-by-row="2" item-h="{TYPE_TILE_H}" padding="{LIST_PAD}" ' + ITEM_CORNERS + ITEM_COLOURS
# The banks as tiles: the pictures tools/browser-images draws, the name under each.
BANK_TILE_H = 104
BANK_TILES_PER_ROW = 3
BANK_TILES_LOOK = (f'elem-by-row="{BANK_TILES_PER_ROW}" item-h="{BANK_TILE_H}" padding="{LIST_PAD}" '
                   'image-path="images/banks" image-horizontal-padding="4" image-top-padding="4" '
                   'image-corner="4" ' + ITEM_CORNERS + ITEM_COLOURS)
# The rows of the list: the result list's colours, font and sizes (those of its header).
RESULT_ROW_H = 26
RESULT_LOOK = (f'font="DejaVuSans.ttf" fontsize-title="{FIXED_TEXT_SIZE}" fontsize="{FIXED_TEXT_SIZE}" '
               f'scrollbar-width="{filter_box.SCROLLBAR_W}" row-height="{RESULT_ROW_H}" '
               f'title-color="{TITLE_COLOUR}" header-color="FFA0A0A8" bar-color="FF3A3A44" bg-color="FF18181C" '
               f'text-color="{TEXT_COLOUR}" '
               'bg-hover-color="FF2A2A32" bg-active-color="FFC07020" text-hover-color="FFFFFFFF" '
               'text-active-color="FFFFFFFF" text-color-grey="FFA0A0A8"')
# The list scrolls in its box, its scrollbar beside it: the list keeps the header's width, its
# columns under the header's.
RESULT_BOX_LOOK = (f'zooming="0" scroll-x-on-drag="0" show-scrollbar="vertical" '
                   f'scrollbar-width="{filter_box.SCROLLBAR_W}"')
SEARCH_LOOK = (f'bg-color="FF101014" text-color="{TEXT_COLOUR}" border-thickness="1" border-color="FF3A3A44" '
               f'focused-border-color="{TEXT_COLOUR}" text-font="{FONT}" text-fontsize="{FIXED_TEXT_SIZE}" '
               'text-justify="l" refresh-delay="400" empty-text="Search presets"')
COUNT_LOOK = f'text-font="{FONT}" text-fontsize="13" text-color="{TEXT_COLOUR}" text-justify="l"'
# The column titles over the list, with its favourites-first and featured-order buttons.
HEADER_H = 24
HEADER_GAP = 2
HEADER_LOOK = (f'font="DejaVuSans.ttf" fontsize-title="{FIXED_TEXT_SIZE}" fontsize="{FIXED_TEXT_SIZE}" '
               f'scrollbar-width="8" row-height="{HEADER_H}" '
               f'title-color="{TITLE_COLOUR}" header-color="FFA0A0A8" bar-color="FF3A3A44" bg-color="FF18181C" '
               f'text-color="{TEXT_COLOUR}" '
               'bg-hover-color="FF45454E" bg-active-color="FFC07020" text-hover-color="FFFFFFFF" '
               'text-active-color="FFFFFFFF" text-color-grey="FF808088"')
HEADER_BUTTON_W = 22
HEADER_BUTTONS = (("Favorites Button", "\u2665"), ("Featured Button", "\u2605"))
# A click on a column's title sorts the list by it (a second click
# turns the order round); the sorted column shows its direction arrow at its
# right end, and the third column has a button beside it that chooses what it
# shows (designer or bank). The columns' shares of the width are the header's
# own (HEADER_SOURCE), read from its table so that the buttons follow it.
# They draw no background, so they take clicks on their whole box.
HEADER_SOURCE = "jucequenmarlib/src/PresetBrowser/Views/PresetBrowserResultListHeader.cpp"
HEADER_COLUMNS = re.compile(r"kThreeColumns\[\] = \{(.*?)\n\};", re.S)
HEADER_COLUMN = re.compile(r"\{([0-9.]+)f, ([0-9.]+)f, ")
HEADER_FEATURED_OFFSET = 40
HEADER_ICON_W = 18
HEADER_ICON_GAP = 4
# A title is a label: the header gives it the sorted or the grey colour, which
# a button's own state colours would take back.
HEADER_TITLE_LOOK = (f'text-color="FF808088" text-font="{FONT}" text-fontsize="{FIXED_TEXT_SIZE}" '
                     'text-justify="l" alpha-hit-test="0"')
HEADER_ICON_LOOK = (f'bg-color="00000000" bg-active-color="00000000" text-color="{TEXT_COLOUR}" '
                    f'text-font="fontawesome-webfont.ttf" text-fontsize="{FIXED_TEXT_SIZE}" monostable="1" '
                    'alpha-hit-test="0"')
SORT_ASCENDING_GLYPH = "\uf0d8"
TYPE_CHOICE_GLYPH = "\uf0d7"
TITLE_LOOK = f'text-font="{FONT}" text-fontsize="13" text-color="{TITLE_COLOUR}" text-justify="l"'

# The toolbar's widgets, left to right: (tag, name, x, width, text, look).
STEP_LOOK = BUTTON_LOOK + ' monostable="1"'
TOOLBAR_ITEMS = (
    ("button", "Toolbar_Preset_Previous", 4, 28, "◀", STEP_LOOK),
    ("button", "Toolbar_Preset_Next", 36, 28, "▶", STEP_LOOK),
    ("label", "Toolbar_Preset_Preset", 72, 360, "Default", NAME_LOOK),
    ("button", f"{TOOLBAR} Browser", 440, 100, "BROWSE", BUTTON_LOOK),
    ("button", "Toolbar_Preset_Favorite", 548, 28, "♥", BUTTON_LOOK),
    ("button", "Toolbar_Settings_Button", 584, 80, "PRESET", STEP_LOOK),
    ("button", f"{TOOLBAR} Columns", 672, 100, "TYPES", STEP_LOOK),
)
TOOLBAR_ITEM_Y = 2
TOOLBAR_ITEM_H = TOOLBAR_H - 2 * TOOLBAR_ITEM_Y

# The browser's columns: the filters on the left, the presets on the right.
BROWSER_PAD = 16
FILTER_W = 320
SEARCH_H = 36
TITLE_H = 18


# The filter lists scroll in boxes of their own, which shrink to a short list
# and beside which the scrollbar is drawn: a user with many types or banks
# wheels to the rest. Eight rows of two types show the factory's twelve and
# four of the user's own; six rows of tiles the factory banks, the user's own
# and those of several imports.
TYPE_ROWS = 8
TYPES_H = filter_box.list_height(TYPE_ROWS, TYPE_TILE_H, LIST_PAD)
BANK_ROWS = 6
BANKS_H = filter_box.list_height(BANK_ROWS, BANK_TILE_H, LIST_PAD)
FILTER_BOX_W = FILTER_W + filter_box.MARGIN_W
SECTION_GAP = 14
# The preset's information at the browser's right end.
INFO_W = 440
# The count of listed presets over the list.
COUNT_H = 18
COUNT_GAP = 6


def check_legible(zoom, smallest_px):
    """Refuses a text of the browser's lists, search field or filter tiles drawn smaller than
    smallest_px at that zoom (their sizes are written at 100 %)."""
    sizes = (FIXED_TEXT_SIZE, TYPE_TILE_H * TILE_TEXT_RATIO, preset_info.ITEM_H * TILE_TEXT_RATIO)
    if round(min(sizes) * zoom, 6) < smallest_px:
        raise SystemExit(f"a preset browser text of {min(sizes)} pixels at 100 % is drawn under {smallest_px} "
                         f"pixels at {round(zoom * 100)} %")


def toolbar_height(gap):
    """The height the strip takes over the sections, its gap below included."""
    return TOOLBAR_H + gap


def toolbar(x, y, w):
    """The lines of the toolbar strip."""
    lines = [f'    <browser_toolbar_preset title="{TOOLBAR}" browser="{BROWSER}" x="{x}" y="{y}" w="{w}" '
             f'h="{TOOLBAR_H}" bg-color="{TOOLBAR_COLOUR}" extension="{PRESET_ARCHIVE_EXTENSION}">']
    end = 0
    for tag, name, item_x, item_w, text, look in TOOLBAR_ITEMS:
        lines.append(f'      <{tag} title="{name}" x="{item_x}" y="{TOOLBAR_ITEM_Y}" w="{item_w}" '
                     f'h="{TOOLBAR_ITEM_H}" text={quoteattr(text)} {look}/>')
        end = max(end, item_x + item_w)
    if end > w:
        raise SystemExit(f"the preset toolbar needs {end} pixels, the panel gives it {w}")
    lines.append("    </browser_toolbar_preset>")
    return lines


def header_columns(root, width):
    """(x, text x, width) of each column of a header this wide, as the header lays them out."""
    with open(os.path.join(root, HEADER_SOURCE), encoding="utf-8") as source:
        table = HEADER_COLUMNS.search(source.read())
    if table is None:
        raise ValueError(f"{HEADER_SOURCE}: no table of the three columns")
    columns, x = [], 0
    for share, inset in HEADER_COLUMN.findall(table.group(1)):
        column_w = int(width * float(share))
        columns.append((x, x + int(width * float(inset)), column_w))
        x += column_w
    if len(columns) != 3:
        raise ValueError(f"{HEADER_SOURCE}: {len(columns)} columns where three are drawn")
    return columns


def header_column_buttons(root, width):
    """The title, sort and type-choice buttons of the header's columns."""
    lines = []
    icon = f'y="1" w="{HEADER_ICON_W}" h="{HEADER_H - 2}"'
    featured_x = header_columns(root, width)[0][2] - HEADER_BUTTON_W // 2 - HEADER_FEATURED_OFFSET
    for number, (x, text_x, column_w) in enumerate(header_columns(root, width), 1):
        # The name column's right end holds the featured-order button.
        end = featured_x if number == 1 else x + column_w
        sort_x = end - HEADER_ICON_GAP - HEADER_ICON_W
        title_end = sort_x
        if number == 3:
            title_end = sort_x - HEADER_ICON_GAP - HEADER_ICON_W
            lines.append(f'        <button title="PRL Header Sel Button {number}" x="{title_end}" {icon} '
                         f'text={quoteattr(TYPE_CHOICE_GLYPH)} {HEADER_ICON_LOOK}/>')
        lines.append(f'        <button title="PRL Header Sort Button {number}" x="{sort_x}" {icon} '
                     f'text={quoteattr(SORT_ASCENDING_GLYPH)} {HEADER_ICON_LOOK}/>')
        lines.append(f'        <label title="PRL Header Header Component {number}" x="{text_x}" y="1" '
                     f'w="{title_end - HEADER_ICON_GAP - text_x}" h="{HEADER_H - 2}" text="" {HEADER_TITLE_LOOK}/>')
    return lines


def browser_panel(root, x, y, w, h):
    """The lines of the browser panel, hidden until the toolbar shows it."""
    left = BROWSER_PAD
    right = left + FILTER_W + BROWSER_PAD
    types_title_y = BROWSER_PAD + SEARCH_H + SECTION_GAP
    types_y = types_title_y + TITLE_H
    banks_title_y = types_y + TYPES_H + SECTION_GAP
    banks_y = banks_title_y + TITLE_H
    if banks_y + BANKS_H + BROWSER_PAD > h or left + FILTER_BOX_W > right or right + FILTER_W > w:
        raise SystemExit(f"the preset browser does not fit in {w}x{h} pixels")
    info_x = w - BROWSER_PAD - preset_info.PAD // 2 - INFO_W
    result_w = info_x - right - BROWSER_PAD
    header_y = BROWSER_PAD + COUNT_H + COUNT_GAP
    result_y = header_y + HEADER_H + HEADER_GAP
    result_h = h - result_y - BROWSER_PAD
    count_w = result_w - playlist_panel.BUTTON_W - COUNT_GAP
    chooser_lines, chooser_w, chooser_h = preset_info.chooser(right, header_y)
    if right + chooser_w > w or header_y + chooser_h > h:
        raise SystemExit("the characteristics chooser does not fit the browser")
    header = [f'      <presetbrowserresultlistheader title="PRL Header" x="{right}" y="{header_y}" w="{result_w}" '
              f'h="{HEADER_H}" {HEADER_LOOK}>']
    for index, (name, text) in enumerate(HEADER_BUTTONS):
        header.append(f'        <button title="PRL Header {name}" x="{index * (HEADER_BUTTON_W + 4)}" y="1" '
                      f'w="{HEADER_BUTTON_W}" h="{HEADER_H - 2}" text={quoteattr(text)} {BUTTON_LOOK}/>')
    header += header_column_buttons(root, result_w)
    header.append('      </presetbrowserresultlistheader>')
    return [
        f'    <presetbrowser title="{BROWSER}" x="{x}" y="{y}" w="{w}" h="{h}" bg-color="{BROWSER_COLOUR}" '
        'hide="1">',
        f'      <smartsearchbarpresetbrowser title="searchbar" x="{left}" y="{BROWSER_PAD}" w="{FILTER_W}" '
        f'h="{SEARCH_H}" {SEARCH_LOOK}/>',
        f'      <label title="Browser Types Title" x="{left}" y="{types_title_y}" '
        f'w="{FILTER_W - tags_panel.BUTTON_W - COUNT_GAP}" h="{TITLE_H}" text="TYPES" {TITLE_LOOK}/>',
    ] + filter_box.lines("smartfilledcomponent", "List Types Filter", left, types_y, FILTER_W, TYPES_H,
                         LIST_LOOK) + [
        f'      <label title="Browser Banks Title" x="{left}" y="{banks_title_y}" w="{FILTER_W}" h="{TITLE_H}" '
        f'text="BANKS" {TITLE_LOOK}/>',
    ] + filter_box.lines("smartfilledbankimage", "List Packs Filter", left, banks_y, FILTER_W, BANKS_H,
                         BANK_TILES_LOOK) + [
        f'      <label title="PRL Count" x="{right}" y="{BROWSER_PAD}" w="{count_w}" h="{COUNT_H}" text="" '
        f'{COUNT_LOOK}/>',
    ] + header + [
        f'      <zoomablecomponent title="PRL Body Box" x="{right}" y="{result_y}" '
        f'w="{result_w + filter_box.SCROLLBAR_W}" h="{result_h}" attached_comp="PRL Body" {RESULT_BOX_LOOK}>',
        f'        <presetbrowserresultlist title="PRL Body" x="0" y="0" w="{result_w}" h="{result_h}" '
        f'{RESULT_LOOK}/>',
        '      </zoomablecomponent>',
    ] + playlist_panel.panel(right, header_y, result_w, h - header_y - BROWSER_PAD) + [
        playlist_panel.button(right + count_w + COUNT_GAP, BROWSER_PAD - (playlist_panel.BUTTON_H - COUNT_H)),
    ] + tags_panel.panel(left, types_y, FILTER_BOX_W, h - types_y - BROWSER_PAD) + [
        tags_panel.button(left + FILTER_W - tags_panel.BUTTON_W, types_title_y - (tags_panel.BUTTON_H - TITLE_H)),
    ] + ["  " + line for line in preset_info.viewer(info_x, BROWSER_PAD, INFO_W, h - 2 * BROWSER_PAD)] + \
        ["  " + line for line in chooser_lines] + [
        "    </presetbrowser>",
    ]


# The search suggestions under the search bar: one zone per row the browser's
# filter rows (and the sound store) give, each with the row its chips go in;
# the search bar moves the panel under itself.
FILTER_REGISTRY = "jucequenmarlib/src/PresetBrowser/BrowserFilterRegistry.h"
SUGGESTION_ROW = re.compile(r'SuggestionRow\(\s*"([^"]+)"\s*,\s*"[^"]*"\s*,\s*(\d+)\s*\)')
SUGGESTION_ZONE_H = 40
SUGGESTION_ROW_PAD = 2


def suggestion_zones(root):
    """The zones' names from the filter rows' SuggestionRow calls, top first."""
    with open(os.path.join(root, FILTER_REGISTRY), encoding="utf-8") as registry:
        rows = {}
        for zone, row in SUGGESTION_ROW.findall(registry.read()):
            if int(row) in rows:
                raise ValueError(f"{FILTER_REGISTRY}: suggestions row {row} given twice")
            rows[int(row)] = zone
    if not rows or sorted(rows) != list(range(len(rows))):
        raise ValueError(f"{FILTER_REGISTRY}: the suggestions rows {sorted(rows)} do not follow each other from 0")
    return tuple(rows[row] for row in sorted(rows))


def search_suggestions(root):
    """The lines of the hidden suggestions panel, as wide as the search bar."""
    zones = suggestion_zones(root)
    lines = [f'    <search-result-dialog title="SearchResultDialog" x="0" y="0" w="{FILTER_W}" '
             f'h="{SUGGESTION_ZONE_H * len(zones)}" bg-color="FF1C1E22" hide="1" '
             f'item-bg-color="FF303036" hover-color="{ITEM_HOVER_COLOUR}" item-text-color="{TEXT_COLOUR}" '
             f'item-text-color-active="{TITLE_COLOUR}" '
             f'search-result-width="{FILTER_W}">']
    row_w = FILTER_W - 2 * SUGGESTION_ROW_PAD
    row_h = SUGGESTION_ZONE_H - 2 * SUGGESTION_ROW_PAD
    for index, word in enumerate(zones):
        lines += [
            f'      <smartcomponent title="{word} Filter Zone" x="0" y="{index * SUGGESTION_ZONE_H}" '
            f'w="{FILTER_W}" h="{SUGGESTION_ZONE_H}">',
            f'        <smartcomponent title="{word} Filter Result" x="{SUGGESTION_ROW_PAD}" y="{SUGGESTION_ROW_PAD}" '
            f'w="{row_w}" h="{row_h}"/>',
            '      </smartcomponent>',
        ]
    lines.append('    </search-result-dialog>')
    return lines


# The shared pop-ups: title, message and buttons, the text input's name
# field between its message and its buttons.
POPUP_W = 420
POPUP_H = 170
POPUP_PAD = 14
POPUP_TITLE_H = 24
POPUP_MESSAGE_H = 24
POPUP_ENTRY_H = 30
POPUP_BUTTON_W = 100
POPUP_BUTTON_H = 28
POPUP_LOOK = 'bg-color="FF2A2A30" border-color="FF505058" border-thickness="1" close-on-escape="1" hide="1"'
POPUP_TITLE_LOOK = f'text-font="{FONT}" text-fontsize="15" text-color="{TITLE_COLOUR}" text-justify="l"'
POPUP_TEXT_LOOK = f'text-font="{FONT}" text-fontsize="13" text-color="{TEXT_COLOUR}" text-justify="l"'
ENTRY_LOOK = (f'bg-color="FF101014" text-color="{TEXT_COLOUR}" text-font="{FONT}" text-fontsize="14" '
              'editable="1"')


def popups(panel_w, panel_h):
    """The lines of the message and text-input pop-ups, centred over the panel."""
    x = (panel_w - POPUP_W) // 2
    y = (panel_h - POPUP_H) // 2
    inner_w = POPUP_W - 2 * POPUP_PAD
    message_y = POPUP_PAD + POPUP_TITLE_H
    entry_y = message_y + POPUP_MESSAGE_H
    button_y = POPUP_H - POPUP_PAD - POPUP_BUTTON_H
    if entry_y + POPUP_ENTRY_H > button_y:
        raise SystemExit("the text-input pop-up's name field runs into its buttons")
    lines = []
    for tag, name, entry in (("message-popup", "MessagePopup", False),
                             ("text-input-popup", "TextInputPopup", True)):
        lines += [
            f'    <{tag} title="{name}" x="{x}" y="{y}" w="{POPUP_W}" h="{POPUP_H}" {POPUP_LOOK}>',
            f'      <label title="{name} Title" x="{POPUP_PAD}" y="{POPUP_PAD}" w="{inner_w}" '
            f'h="{POPUP_TITLE_H}" text="" {POPUP_TITLE_LOOK}/>',
            # A question of the message pop-up (a deletion, a load failure) wraps
            # down to its buttons; the text-input pop-up's message is one line.
            f'      <label title="{name} Message" x="{POPUP_PAD}" y="{message_y}" w="{inner_w}" '
            + (f'h="{POPUP_MESSAGE_H}" text="" {POPUP_TEXT_LOOK}/>' if entry else
               f'h="{button_y - POPUP_PAD - message_y}" text="" {POPUP_TEXT_LOOK} text-multiline="1"/>'),
        ]
        if entry:
            lines.append(f'      <textbox title="{name} Text Entry" x="{POPUP_PAD}" y="{entry_y}" w="{inner_w}" '
                         f'h="{POPUP_ENTRY_H}" {ENTRY_LOOK}/>')
        for index, button_x in ((1, POPUP_W - 2 * (POPUP_PAD + POPUP_BUTTON_W)),
                                (2, POPUP_W - POPUP_PAD - POPUP_BUTTON_W)):
            lines.append(f'      <button title="{name} Buttons {index}" x="{button_x}" y="{button_y}" '
                         f'w="{POPUP_BUTTON_W}" h="{POPUP_BUTTON_H}" text="" {BUTTON_LOOK}/>')
        lines.append(f'    </{tag}>')
    return lines
