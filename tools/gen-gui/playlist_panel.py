"""The browser's playlists, for preset_browser.py: its PLAYLISTS button
shows them over the result list, the user's playlists on the left (a new
one made with its button) and the chosen playlist's songs and presets on
the right, where a click loads a preset and a drag reorders them. Its
LIVE button shows the stage view over the playlist instead: one large
button per song, the shown song's presets beside them (one click loads
one), the playing song and preset named above them and a button choosing
another playlist. The viewer's menu button opens the loaded preset's menu,
whose "Add To Playlist" files the preset into a playlist.
"""

from xml.sax.saxutils import quoteattr

import preset_info

BUTTON = "Browser Playlists Button"
PANEL = "Playlists Panel"
NEW = "NewPlaylist"
MENU = "Playlist Titles"
PLAYLIST = "Playlist"
ZOOMABLE = f"{PLAYLIST} Zoomable"
MENU_ZOOMABLE = f"{MENU} Zoomable"
TOOLBAR = "ToolbarPreset"
RESULT_LIST = "PRL Body"
BUTTON_W = 140
BUTTON_H = 22
PAD = 12
MENU_W = 300
TITLE_H = 20
NEW_H = 32
ROW_H = 28
ROW_GAP = 4
NAME_H = 24
LIVE = "Playlist Live Button"
LIVE_VIEW = "Playlist Live View"
LIVE_SONGS = "Live Playlist Panel"
LIVE_PRESETS = "Live Playlist Component"
LIVE_NOW = "Playlist Live Now Playing"
# The names the live panel looks its parts up by.
LIVE_SONGS_VIEWPORT = "Playlist Live Viewport"
LIVE_PRESETS_VIEWPORT = "Playlist Content Viewport"
LIVE_MENU = "Stage Choose Playlist Menu Button"
LIVE_W = 100
# The open playlist's own buttons, at the right of its info line: a new song,
# and the menu that renames, copies, exports or deletes the playlist. They act
# on the open playlist, so they show only while one is.
NEW_SONG = f"{PLAYLIST} New Song Button"
PLAYLIST_MENU = f"{PLAYLIST} Menu Button"
EDIT_W = 100
OPEN_PLAYLIST_SHOWS = (("OpenPlaylistsView", "OpenComponentVoid"), ("OpenAllSoundsView", "CloseComponentVoid"))
LIVE_MENU_W = 220
# The live buttons draw their names at 0.44 of their height: 48 keeps them
# at 11 pixels where a 1280x800 screen opens the panel.
LIVE_ITEM_H = 48
LIVE_TEXT_X = 14
SCROLLBAR_W = 8
PANEL_COLOUR = "FF18181C"
FONT = preset_info.FONT
TOGGLE_LOOK = preset_info.BUTTON_LOOK + ' bistable="1"'
# Buttons that act once per click and stay unlit.
ACTION_LOOK = preset_info.BUTTON_LOOK + ' monostable="1"'
ROW_LOOK = (f'bg-color="FF202026" item-active-color="FFC07020" item-hover-color="FF45454E" '
            f'text-color="{preset_info.TEXT_COLOUR}" text-color-active="FFFFFFFF" text-color-hover="FFFFFFFF" '
            f'text-color-grey="FFA0A0A8" text-font="{FONT}" text-fontsize="13" dragging-line-color="FFFFC860"')
NAME_LOOK = (f'text-font="{FONT}" text-fontsize="15" text-color="{preset_info.TITLE_COLOUR}" '
             'text-justify="l"')
INFO_LOOK = f'text-font="{FONT}" text-fontsize="12" text-color="FFA0A0A8" text-justify="l"'
LIVE_ITEM_LOOK = (f'item-height="{LIVE_ITEM_H}" item-text-x-pos="{LIVE_TEXT_X}" item-bg-color-active="FFC07020" '
                  f'item-hover-color="FF45454E" item-text-color-active="FFFFFFFF" '
                  f'item-text-color-inactive="{preset_info.TEXT_COLOUR}" text-font="{FONT}" check-bounds="0"')
ZOOMABLE_LOOK = (f'zooming="0" scroll-x-on-drag="0" show-scrollbar="vertical" '
                 f'scrollbar-width="{SCROLLBAR_W}"')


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
        # The menu grows a row per playlist: it scrolls, or the lower ones would be cut off.
        f'        <zoomablecomponent title="{MENU_ZOOMABLE}" x="{PAD}" y="{menu_y}" w="{MENU_W}" '
        f'h="{h - menu_y - PAD}" attached_comp="{MENU}" {ZOOMABLE_LOOK}>',
        f'          <playlistsmenu title="{MENU}" x="0" y="0" w="{MENU_W - 2 * SCROLLBAR_W}" h="{ROW_H}" '
        f'item-h="{ROW_H}" item-spacing="{ROW_GAP}" {ROW_LOOK}/>',
        '        </zoomablecomponent>',
        f'        <label title="{PLAYLIST} Current Playlist Name" x="{list_x}" y="{PAD}" '
        f'w="{list_w - LIVE_W - PAD}" h="{NAME_H}" text="" {NAME_LOOK}/>',
        f'        <button title="{LIVE}" x="{list_x + list_w - LIVE_W}" y="{PAD}" w="{LIVE_W}" h="{NAME_H}" '
        f'text="LIVE" {TOGGLE_LOOK}/>',
        f'        <label title="{PLAYLIST} Current Playlist Info" x="{list_x}" y="{PAD + NAME_H}" '
        f'w="{list_w - 2 * (EDIT_W + PAD)}" h="{NAME_H}" text="" {INFO_LOOK}/>',
        f'        <button title="{NEW_SONG}" x="{list_x + list_w - 2 * EDIT_W - PAD}" y="{PAD + NAME_H}" '
        f'w="{EDIT_W}" h="{NAME_H}" text={quoteattr("+ New Song")} {ACTION_LOOK} hide="1"/>',
        f'        <button title="{PLAYLIST_MENU}" x="{list_x + list_w - EDIT_W}" y="{PAD + NAME_H}" '
        f'w="{EDIT_W}" h="{NAME_H}" text={quoteattr("Playlist ...")} {ACTION_LOOK} hide="1"/>',
        f'        <zoomablecomponent title="{ZOOMABLE}" x="{list_x}" y="{rows_y}" w="{list_w}" '
        f'h="{h - rows_y - PAD}" attached_comp="{PLAYLIST}" {ZOOMABLE_LOOK}>',
        f'          <playlistcomponent title="{PLAYLIST}" x="0" y="0" w="{list_w - 2 * SCROLLBAR_W}" h="{ROW_H}" '
        f'item-h="{ROW_H}" {ROW_LOOK}/>',
        '        </zoomablecomponent>',
    ] + live_view(list_x, rows_y, list_w, h - rows_y - PAD) + [
        '      </smartcomponent>',
    ]


def live_view(x, y, w, h):
    """The lines of the hidden stage view over the playlist's rows."""
    songs_w = (w - PAD) // 2
    presets_x = songs_w + PAD
    presets_w = w - presets_x
    lists_y = NEW_H + PAD
    lists_h = h - lists_y
    if lists_h < LIVE_ITEM_H or LIVE_MENU_W + PAD > w:
        raise SystemExit("the live view does not fit the playlists panel")

    def viewport(name, attached, tag, vx, vw, look):
        return [f'          <zoomablecomponent title="{name}" x="{vx}" y="{lists_y}" w="{vw}" h="{lists_h}" '
                f'attached_comp="{attached}" {ZOOMABLE_LOOK}>',
                f'            <{tag} title="{attached}" x="0" y="0" w="{vw - 2 * SCROLLBAR_W}" h="1" '
                f'{look}/>',
                '          </zoomablecomponent>']
    return [
        f'        <smartcomponent title="{LIVE_VIEW}" x="{x}" y="{y}" w="{w}" h="{h}" bg-color="{PANEL_COLOUR}" '
        'hide="1">',
        f'          <button title="{LIVE_MENU}" x="0" y="0" w="{LIVE_MENU_W}" h="{NEW_H}" '
        f'text="Choose Playlist" {ACTION_LOOK}/>',
        f'          <label title="{LIVE_NOW}" x="{LIVE_MENU_W + PAD}" y="0" w="{w - LIVE_MENU_W - PAD}" '
        f'h="{NEW_H}" text="" {NAME_LOOK}/>',
    ] + viewport(LIVE_SONGS_VIEWPORT, LIVE_SONGS, "liveplaylistpanel", 0, songs_w,
                 f'bg-color="FF202026" {LIVE_ITEM_LOOK}') + \
        viewport(LIVE_PRESETS_VIEWPORT, LIVE_PRESETS, "liveplaylistcomponent", presets_x, presets_w,
                 f'bg-color="FF26262C" {LIVE_ITEM_LOOK}') + [
        '        </smartcomponent>',
    ]


def connections():
    """The toggles' opening and closing of the panel and of its live view, the
    live view's naming of what plays, the open playlist's buttons (the
    playlist menu's renaming, deleting and exporting are the playlists
    list's), the viewer's menu button, the "+ New Playlist" items of the
    result list's and the preset's menus, which the new-playlist button
    answers with the presets they were opened on, and the playlists list's
    requests: a playlist opened shows the panel and the open playlist's
    buttons, and the open one deleted goes back to the whole preset list and
    hides them. They go through the PLAYLISTS toggle, so that it stays lit
    exactly while the panel shows. The list hides while it lists nothing:
    it keeps one row's height, which its background would draw as a blank row."""
    return [f'    <connect src="{BUTTON}" signal="ToggleOn" dest="{PANEL}" slot="OpenComponentVoid"/>',
            f'    <connect src="{BUTTON}" signal="ToggleOff" dest="{PANEL}" slot="CloseComponentVoid"/>',
            f'    <connect src="{LIVE}" signal="ToggleOn" dest="{LIVE_VIEW}" slot="OpenComponentVoid"/>',
            f'    <connect src="{LIVE}" signal="ToggleOff" dest="{LIVE_VIEW}" slot="CloseComponentVoid"/>',
            f'    <connect src="{LIVE_SONGS}" signal="song-preset-name-changed" dest="{LIVE_NOW}" '
            'slot="SetText"/>',
            f'    <connect src="{NEW_SONG}" signal="MouseUpVoid" dest="{PLAYLIST}" slot="CreateNewSong"/>',
            f'    <connect src="{PLAYLIST_MENU}" signal="MouseUpVoid" dest="{PLAYLIST}" '
            'slot="PlaylistMenuClicked"/>',
            f'    <connect src="{PLAYLIST}" signal="RenamePlaylist" dest="{MENU}" slot="RenameCurrentPlaylist"/>',
            f'    <connect src="{PLAYLIST}" signal="DeletePlaylist" dest="{MENU}" slot="DeleteCurrentPlaylist"/>',
            f'    <connect src="{PLAYLIST}" signal="ExportPlaylist" dest="{MENU}" slot="ExportCurrentPlaylist"/>',
            f'    <connect src="{preset_info.MENU_BUTTON}" signal="MouseUpVoid" dest="{TOOLBAR}" '
            'slot="PresetInfoMenuClicked"/>',
            f'    <connect src="{MENU}" signal="OpenPlaylistsView" dest="{BUTTON}" slot="SwitchOn"/>',
            f'    <connect src="{MENU}" signal="OpenAllSoundsView" dest="{BUTTON}" slot="SwitchOff"/>',
            f'    <connect src="{MENU}" signal="IsEmpty" dest="{MENU}" slot="CloseOrOpen"/>'] + \
        [f'    <connect src="{MENU}" signal="{signal}" dest="{button}" slot="{slot}"/>'
         for button in (NEW_SONG, PLAYLIST_MENU) for signal, slot in OPEN_PLAYLIST_SHOWS] + \
        [f'    <connect src="{menu}" signal="CreateNewPlaylist" dest="{NEW}" slot="NewPlaylistFromToolbar"/>'
         for menu in (RESULT_LIST, TOOLBAR)]
