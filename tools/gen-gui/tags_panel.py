"""The browser's tags, for preset_browser.py: its TAGS button shows them
over the filter lists, the liked sounds first and then one row per tag
shown in menus. A click on a row lists the presets with that tag (the
liked row the liked presets), closing the panel lists every preset again,
presets dragged onto a row from the result list get the tag, and EDIT shows
every tag with a switch deciding whether menus show it.
"""

import preset_info

BUTTON = "Browser Tags Button"
PANEL = "Tags Panel"
LIST = "Tags List"
EDIT = "Tags Edit Button"
# The tags list takes it as its row above the first tag.
LIKED = "Liked Sounds Button"
# Passes the list's choices on only while the list shows, where they can be made.
CHOICE = "Tags Choice"
BUTTON_W = 100
BUTTON_H = 22
PAD = 12
EDIT_W = 80
ROW_H = 32
ROW_GAP = 4
DOT_X = 10
TEXT_X = 34
PANEL_COLOUR = "FF18181C"
FONT = preset_info.FONT
ROW_LOOK = (f'bg-color="FF202026" item-active-color="FFC07020" item-hover-color="FF45454E" '
            f'text-color="{preset_info.TEXT_COLOUR}" text-color-active="FFFFFFFF" text-color-hover="FFFFFFFF" '
            f'text-font="{FONT}" '
            f'text-fontsize="13" text-x="{TEXT_X}" text-justify="l"')
TOGGLE_LOOK = preset_info.BUTTON_LOOK + ' bistable="1"'


def button(x, y):
    """The line of the TAGS toggle at (x, y) of the browser."""
    return (f'      <button title="{BUTTON}" x="{x}" y="{y}" w="{BUTTON_W}" h="{BUTTON_H}" text="TAGS" '
            f'{TOGGLE_LOOK}/>')


def panel(x, y, w, h):
    """The lines of the hidden tags panel at (x, y) of the browser."""
    inner_w = w - 2 * PAD
    liked_y = PAD + ROW_H + PAD
    list_y = liked_y + ROW_H + ROW_GAP
    if EDIT_W > inner_w or list_y + ROW_H + PAD > h:
        raise SystemExit("the tags panel does not fit the browser's filter lists")
    return [
        f'      <smartcomponent title="{PANEL}" x="{x}" y="{y}" w="{w}" h="{h}" bg-color="{PANEL_COLOUR}" '
        'hide="1">',
        f'        <label title="{PANEL} Title" x="{PAD}" y="{PAD}" w="{inner_w - EDIT_W - PAD}" h="{ROW_H}" '
        f'text="TAGS" {preset_info.TITLE_LOOK}/>',
        f'        <button title="{EDIT}" x="{PAD + inner_w - EDIT_W}" y="{PAD}" w="{EDIT_W}" h="{ROW_H}" '
        f'text="Edit" {preset_info.BUTTON_LOOK}/>',
        f'        <button title="{LIKED}" x="{PAD}" y="{liked_y}" w="{inner_w}" h="{ROW_H}" '
        f'text="\u2665  Liked" text-justify="l" {preset_info.BUTTON_LOOK}/>',
        f'        <tagslistcomponent title="{LIST}" x="{PAD}" y="{list_y}" w="{inner_w}" h="{ROW_H}" '
        f'item-h="{ROW_H}" item-spacing="{ROW_GAP}" tag-icon-x="{DOT_X}" switch-color="FF30C060" '
        f'{ROW_LOOK}/>',
        '      </smartcomponent>',
    ]


def connections(browser, covering_toggle):
    """The toggle's opening and closing of the panel, the edit button, and the browser's list
    following the tags: a tag or the liked row filters it, and closing the panel (or the
    chosen tag's leaving the list) lists every preset again. A tag or the liked row chosen
    while the view of covering_toggle hides the list switches that toggle off, or the choice
    would filter a list nobody sees. Only a choice does: the list tells its tag again when
    it is built, hidden, and a GUI built again over the playlists would close them. Telling
    its tag, a choice or a GUI built again over one, also switches TAGS on (after the choice
    has been passed on, while the list is still hidden): the panel shows what filters the
    list, rather than a closed panel over a filtered one."""
    return [f'    <connect src="{BUTTON}" signal="ToggleOn" dest="{PANEL}" slot="OpenComponentVoid"/>',
            f'    <connect src="{BUTTON}" signal="ToggleOff" dest="{PANEL}" slot="CloseComponentVoid"/>',
            f'    <connect src="{BUTTON}" signal="ToggleOff" dest="{LIST}" slot="ExitTagsMode"/>',
            f'    <connect src="{BUTTON}" signal="ToggleOff" dest="{browser}" slot="SetExploreMode"/>',
            f'    <connect src="{LIST}" signal="OpenAllSoundsView" dest="{browser}" slot="SetExploreMode"/>',
            f'    <connect src="{LIST}" signal="OpenFavoritesView" dest="{browser}" slot="SetLikedMode"/>',
            f'    <signal_dispatcher title="{CHOICE}" slot_transfered="SignalAllVoid">',
            f'      <target title="{covering_toggle}" slot="SwitchOff"/>',
            '    </signal_dispatcher>',
            f'    <connect src="{LIST}" signal="IsShown" dest="{CHOICE}" slot="Enable"/>',
            f'    <connect src="{LIST}" signal="OpenTagsView" dest="{CHOICE}" slot="SignalAllVoid"/>',
            f'    <connect src="{LIST}" signal="OpenFavoritesView" dest="{CHOICE}" slot="SignalAllVoid"/>',
            f'    <connect src="{LIST}" signal="OpenTagsView" dest="{BUTTON}" slot="SwitchOn"/>',
            f'    <connect src="{LIST}" signal="OpenFavoritesView" dest="{BUTTON}" slot="SwitchOn"/>',
            f'    <connect src="{EDIT}" signal="MouseUpVoid" dest="{LIST}" slot="ToggleEditMode"/>',
            f'    <connect src="{LIST}" signal="SetEditButtonText" dest="{EDIT}" slot="SetText"/>']
