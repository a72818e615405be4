"""The browser's playlists, for preset_browser.py: its PLAYLISTS button
shows them over the result list, the user's playlists on the left (a new
one made with its button) and the chosen playlist's songs and presets on
the right, where a click loads a preset and a drag reorders them. The
viewer's menu button opens the loaded preset's menu, whose "Add To
Playlist" files the preset into a playlist.
"""

from xml.sax.saxutils import quoteattr

import preset_info

BUTTON = "Browser Playlists Button"
PANEL = "Playlists Panel"
NEW = "NewPlaylist"
MENU = "Playlists"
PLAYLIST = "Playlist"
ZOOMABLE = f"{PLAYLIST} Zoomable"
TOOLBAR = "ToolbarPreset"
BUTTON_W = 140
BUTTON_H = 22
PAD = 12
MENU_W = 300
TITLE_H = 20
NEW_H = 32
ROW_H = 28
ROW_GAP = 4
NAME_H = 24
PANEL_COLOUR = "FF18181C"
FONT = preset_info.FONT
TOGGLE_LOOK = preset_info.BUTTON_LOOK + ' bistable="1"'
ROW_LOOK = (f'bg-color="FF202026" item-active-color="FFC07020" item-hover-color="FF45454E" '
            f'text-color="{preset_info.TEXT_COLOUR}" text-color-active="FFFFFFFF" text-color-hover="FFFFFFFF" '
            f'text-color-grey="FFA0A0A8" text-font="{FONT}" text-fontsize="13" dragging-line-color="FFFFC860"')
NAME_LOOK = (f'text-font="{FONT}" text-fontsize="15" text-color="{preset_info.TITLE_COLOUR}" '
             'text-justify="l"')
INFO_LOOK = f'text-font="{FONT}" text-fontsize="12" text-color="FFA0A0A8" text-justify="l"'


def button(x, y):
    """The line of the PLAYLISTS toggle at (x, y) of the browser."""
    return (f'      <button title="{BUTTON}" x="{x}" y="{y}" w="{BUTTON_W}" h="{BUTTON_H}" '
            f'text="PLAYLISTS" {TOGGLE_LOOK}/>')


def panel(x, y, w, h):
    """The lines of the hidden playlists panel at (x, y) of the browser."""
    list_x = PAD + MENU_W + PAD
    list_w = w - list_x - PAD
    menu_y = PAD + TITLE_H + ROW_GAP + NEW_H + PAD
    rows_y = PAD + 2 * NAME_H
    if list_w < MENU_W or rows_y + ROW_H > h:
        raise SystemExit("the playlists panel does not fit the browser's result list")
    return [
        f'      <smartcomponent title="{PANEL}" x="{x}" y="{y}" w="{w}" h="{h}" bg-color="{PANEL_COLOUR}" '
        'hide="1">',
        f'        <label title="{PANEL} Title" x="{PAD}" y="{PAD}" w="{MENU_W}" h="{TITLE_H}" text="PLAYLISTS" '
        f'{preset_info.TITLE_LOOK}/>',
        f'        <newplaylistbutton title="{NEW}" x="{PAD}" y="{PAD + TITLE_H + ROW_GAP}" w="{MENU_W}" '
        f'h="{NEW_H}" text={quoteattr("+ New Playlist")} {preset_info.BUTTON_LOOK}/>',
        f'        <playlistsmenu title="{MENU}" x="{PAD}" y="{menu_y}" w="{MENU_W}" h="{ROW_H}" '
        f'item-h="{ROW_H}" item-spacing="{ROW_GAP}" {ROW_LOOK}/>',
        f'        <label title="{PLAYLIST} Current Playlist Name" x="{list_x}" y="{PAD}" w="{list_w}" '
        f'h="{NAME_H}" text="" {NAME_LOOK}/>',
        f'        <label title="{PLAYLIST} Current Playlist Info" x="{list_x}" y="{PAD + NAME_H}" w="{list_w}" '
        f'h="{NAME_H}" text="" {INFO_LOOK}/>',
        f'        <zoomablecomponent title="{ZOOMABLE}" x="{list_x}" y="{rows_y}" w="{list_w}" '
        f'h="{h - rows_y - PAD}" attached_comp="{PLAYLIST}" zooming="0" scroll-x-on-drag="0" '
        'show-scrollbar="vertical" scrollbar-width="8">',
        f'          <playlistcomponent title="{PLAYLIST}" x="0" y="0" w="{list_w - 16}" h="{ROW_H}" '
        f'item-h="{ROW_H}" {ROW_LOOK}/>',
        '        </zoomablecomponent>',
        '      </smartcomponent>',
    ]


def connections():
    """The toggle's opening and closing of the panel, and the viewer's menu button."""
    return [f'    <connect src="{BUTTON}" signal="ToggleOn" dest="{PANEL}" slot="OpenComponentVoid"/>',
            f'    <connect src="{BUTTON}" signal="ToggleOff" dest="{PANEL}" slot="CloseComponentVoid"/>',
            f'    <connect src="{preset_info.MENU_BUTTON}" signal="MouseUpVoid" dest="{TOOLBAR}" '
            'slot="PresetInfoMenuClicked"/>']
