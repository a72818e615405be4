"""The preset columns under the toolbar, for generate_gui.py.

The toolbar's TYPES button shows and hides a multi-column browser of the
presets: "All" and the preset types in the first column (each with its
icon, drawn in resources/browser/icons and named by the conversion file
resources/browser/toolbar_types.txt), a type's presets in the second. A
click on a preset loads it and closes the columns. The chosen rows are
orange; the type a click opened, or the row the arrow keys moved to, is
blue until it is chosen (a click on a preset, or Return).
"""

NAME = "ToolbarPreset Columns"
BUTTON = NAME
BROWSER = f"{NAME} Browser"
ZOOM = f"{NAME} Zoom"
LISTS = f"{NAME} Lists"
LIST = f"{NAME} List"
ROW = f"{NAME} Row"
FONT = "DejaVu Sans"
TEXT_COLOUR = "FFE6E6E6"
PANEL_COLOUR = "FF1C1E22"
LIST_COLOUR = "FF24272D"
ROW_COLOUR = "FF2A2E35"
CHOSEN_COLOUR = "FFC07020"
# The row the keys or a click on a type have moved to, not yet chosen: a
# cool blue that no one takes for the chosen orange, under white text.
BROWSED_COLOUR = "FF2F5C8C"
BROWSED_TEXT_COLOUR = "FFFFFFFF"
BORDER_COLOUR = "FF505058"
# Three columns of rows that fit the longest type name.
LIST_W = 224
ROW_H = 26
COLUMNS = 3
HEIGHT = 336
ICON_X = 8
ICON_SIZE = 16
ANIMATION_MS = 150
ICON_FOLDER = "browser/icons"
CONVERSION_FILE = "browser/toolbar_types.txt"


def columns(x, y):
    """The lines of the hidden browser."""
    w = LIST_W * COLUMNS
    icon_y = (ROW_H - ICON_SIZE) // 2
    return [
        f'    <MCBToolbarPresetBrowser title="{BROWSER}" x="{x}" y="{y}" w="{w}" h="{HEIGHT}" '
        f'bg-color="{PANEL_COLOUR}" border-color="{BORDER_COLOUR}" border-thickness="1" '
        f'zoomable-component="{ZOOM}" list-container="{LISTS}" list-template="{LIST}" item-template="{ROW}" '
        f'close-on-click="1" animation-duration-ms="{ANIMATION_MS}" hide="1">',
        f'      <zoomablecomponent title="{ZOOM}" x="0" y="0" w="{w}" h="{HEIGHT}" attached_comp="{LISTS}" '
        'zooming="0" scroll-x-on-drag="0" show-scrollbar="0">',
        f'        <smartcomponent title="{LISTS}" x="0" y="0" w="{w}" h="{HEIGHT}" bg-color="{PANEL_COLOUR}"/>',
        "      </zoomablecomponent>",
        f'      <MCBBrowserlistcontainer title="{LIST}" x="0" y="0" w="{LIST_W}" h="{HEIGHT}" '
        f'bg-color="{LIST_COLOUR}" scrollbar-width="6" scrollbar-color="FF6B6B6F"/>',
        f'      <MCBBrowsertextitem title="{ROW}" x="0" y="0" w="{LIST_W - 2}" h="{ROW_H}" text="" '
        f'bg-color="{ROW_COLOUR}" bg-active-color="{CHOSEN_COLOUR}" text-color="{TEXT_COLOUR}" '
        f'text-color-active="FFFFFFFF" bg-color-pre-selected="{BROWSED_COLOUR}" '
        f'text-color-pre-selected="{BROWSED_TEXT_COLOUR}" text-font="{FONT}" text-fontsize="12" icon-folder="{ICON_FOLDER}" '
        f'item-conversion-file="{CONVERSION_FILE}">',
        f'        <smartcomponent title="{ROW}_ItemIcon" x="{ICON_X}" y="{icon_y}" w="{ICON_SIZE}" h="{ICON_SIZE}"/>',
        "      </MCBBrowsertextitem>",
        "    </MCBToolbarPresetBrowser>",
    ]


def connections():
    """The connection of the TYPES button to the browser."""
    return [f'    <connect src="{BUTTON}" signal="ToggleOn" dest="{BROWSER}" slot="ToggleVisibleBrowser"/>']
