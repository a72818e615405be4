"""The guided tours over the panel, for generate_gui.py.

The toolbar menu's "Tutorials" opens the list of the tutorials the bundle
ships (resources/gui_xml/tutorials), one button per tutorial under its
category; a button starts that tutorial and closes the list. While a tutorial
runs, the focus overlay dims everything but the sections its step names, and
the tutorial's box shows the step's title, texts and pictures with the Prev,
Next and Close buttons and the step counter. The action that runs them keeps
the panel's own sections as they are: no first-start offer (the editor opens
straight onto the instrument).

The tutorial styles' sizes ("fontsize") are design sizes, the labels' and
buttons' ("text-fontsize") the sizes they are read at the panel's default
zoom, as everywhere in these tables; each must stay legible at the zoom the
panel opens at on a 1280x800 screen.
"""

import preset_browser

ACTION = "Tutorial"
MAIN = f"{ACTION}_Main"
TITLE = f"{ACTION}_Title"
FOCUS = f"{ACTION}_Focus"
DISPLAY = f"{ACTION}_TextDisplay"
VIEWPORT = "Tuto Text Viewport"
TEXT_BOX = "tuto_TextBox"
LIST = "Tuto_List"
LIST_PANEL = "Tutorials Panel"
LIST_CLOSE = f"{LIST_PANEL} Close"
ZONES = "Tuto Zones Selection"
TOOLBAR = preset_browser.TOOLBAR
# The browser covers the sections the tours talk about: a starting tour closes
# it and turns its toolbar button off.
BROWSER = preset_browser.BROWSER
BROWSE_BUTTON = f"{TOOLBAR} Browser"
FONT_FILE = "DejaVuSans.ttf"
FONT = "DejaVu Sans"
TEXT_COLOUR = "FFE6E6E6"
TITLE_COLOUR = "FFFFC860"
TIP_COLOUR = "FF90E090"
SOFT_COLOUR = "FFB0B8C8"
PANEL_COLOUR = "FF202228"
BORDER_LOOK = 'border-color="FF505058" border-thickness="1"'
BUTTON_LOOK = f'bg-color="FF3A3A3A" bg-active-color="FFC07020" text-color="{TEXT_COLOUR}" text-font="{FONT}"'
NEXT_LOOK = f'bg-color="FFC07020" bg-active-color="FFE09040" text-color="FFFFFFFF" text-font="{FONT}"'
# The tutorial's box: clear of the sections the shipped tours light (the
# oscillators, the filter and the envelope of the first two rows).
MAIN_X = 470
MAIN_Y = 470
MAIN_W = 720
MAIN_H = 430
PAD = 14
TITLE_H = 36
TITLE_SIZE = 20
BUTTON_W = 110
BUTTON_H = 36
BUTTON_GAP = 10
BUTTON_SIZE = 14
STEPS_W = 90
SCROLLBAR_W = 10
# The scroll bar keeps its pixel width at every zoom: the text leaves it
# room at the smallest.
SCROLLBAR_ROOM = 2 * SCROLLBAR_W + 12
# (tag, size, colour, space below); the list's also with its indent.
DISPLAY_STYLES = (
    ("title", 24, TEXT_COLOUR, 10),
    ("maintitle", 28, TITLE_COLOUR, 10),
    ("header", 22, TITLE_COLOUR, 8),
    ("body", 18, TEXT_COLOUR, 10),
    ("body2", 17, SOFT_COLOUR, 10),
    ("tips", 17, TIP_COLOUR, 10),
)
# The list drops down under the toolbar's PRESET button.
LIST_X = 584
LIST_Y = 36
LIST_W = 380
LIST_H = 300
CLOSE_SIZE = 28
LIST_STYLES = (
    ("maintitle", 24, TITLE_COLOUR, 12, PAD),
    ("header", 19, TITLE_COLOUR, 6, PAD + 6),
    ("body", 18, TEXT_COLOUR, 8, PAD + 18),
)


def check_legible(zoom, default_zoom, smallest_px):
    """Refuses a text that would be drawn smaller than smallest_px at that zoom."""
    sizes = [size for _, size, _, _ in DISPLAY_STYLES] + [size for _, size, _, _, _ in LIST_STYLES] + \
        [size / default_zoom for size in (TITLE_SIZE, BUTTON_SIZE)]
    if min(sizes) * zoom < smallest_px:
        raise SystemExit(f"a tutorial text of {min(sizes)} design pixels is drawn under {smallest_px} "
                         f"pixels at {round(zoom * 100)} %")


def _style(tag, size, colour, spacing, indent=None):
    indent_text = "" if indent is None else f' text-x="{indent}"'
    return (f'<{tag} font="{FONT_FILE}" fontsize="{size}" text-color="{colour}" '
            f'text-y="{spacing}"{indent_text}/>')


def _button(name, x, y, w, text, look):
    return (f'<button title="{name}" x="{x}" y="{y}" w="{w}" h="{BUTTON_H}" text="{text}" monostable="1" '
            f'text-fontsize="{BUTTON_SIZE}" {look}/>')


def _main_box():
    inner_w = MAIN_W - 2 * PAD
    box_y = PAD + TITLE_H
    box_h = MAIN_H - box_y
    buttons_y = box_h - PAD - BUTTON_H
    viewport_h = buttons_y - PAD
    if viewport_h < 4 * TITLE_H:
        raise SystemExit("the tutorial's box leaves no room for its texts")
    close_x = inner_w - BUTTON_W
    next_x = close_x - BUTTON_GAP - BUTTON_W
    prev_x = next_x - BUTTON_GAP - BUTTON_W
    lines = [
        f'    <smartcomponent title="{MAIN}" x="{MAIN_X}" y="{MAIN_Y}" w="{MAIN_W}" h="{MAIN_H}" '
        f'bg-color="{PANEL_COLOUR}" {BORDER_LOOK} hide="1">',
        f'      <label title="{TITLE}" x="{PAD}" y="{PAD}" w="{inner_w}" h="{TITLE_H}" text="" '
        f'text-font="{FONT}" text-fontsize="{TITLE_SIZE}" text-color="{TITLE_COLOUR}" text-justify="l"/>',
        f'      <smartcomponent title="{TEXT_BOX}" x="{PAD}" y="{box_y}" w="{inner_w}" h="{box_h}">',
        f'        <zoomablecomponent title="{VIEWPORT}" x="0" y="0" w="{inner_w}" h="{viewport_h}" '
        f'attached_comp="{DISPLAY}" zooming="0" scroll-x-on-drag="0" show-scrollbar="vertical" '
        f'scrollbar-width="{SCROLLBAR_W}">',
        f'          <tuto_text_display title="{DISPLAY}" x="0" y="0" w="{inner_w - SCROLLBAR_ROOM}" h="10">',
    ]
    lines += ["            " + _style(*style) for style in DISPLAY_STYLES]
    lines += [
        "          </tuto_text_display>",
        "        </zoomablecomponent>",
        f'        <label title="tuto_TextBox_Steps" x="0" y="{buttons_y}" w="{STEPS_W}" h="{BUTTON_H}" text="" '
        f'text-font="{FONT}" text-fontsize="{BUTTON_SIZE}" text-color="{TEXT_COLOUR}" text-justify="l"/>',
        "        " + _button("tuto_TextBox_Prev", prev_x, buttons_y, BUTTON_W, "Prev", BUTTON_LOOK),
        "        " + _button("tuto_TextBox_Next", next_x, buttons_y, BUTTON_W, "Next", NEXT_LOOK),
        "        " + _button("tuto_TextBox_Close", close_x, buttons_y, BUTTON_W, "Quit", BUTTON_LOOK),
        "      </smartcomponent>",
        "    </smartcomponent>",
    ]
    return lines


def _list_panel():
    # The panel is opaque: the list's own background covers only its rows,
    # and its headings would otherwise stand over the section behind it.
    lines = [
        f'    <smartcomponent title="{LIST_PANEL}" x="{LIST_X}" y="{LIST_Y}" w="{LIST_W}" h="{LIST_H}" '
        f'bg-color="{PANEL_COLOUR}" {BORDER_LOOK} intercept-mouse="0" allow-click-on-children="1" hide="1">',
        f'      <tuto-list title="{LIST}" x="0" y="0" w="{LIST_W}" h="10" bg-color="{PANEL_COLOUR}">',
    ]
    lines += ["        " + _style(*style) for style in LIST_STYLES]
    lines += [
        "      </tuto-list>",
        f'      <button title="{LIST_CLOSE}" x="{LIST_W - PAD - CLOSE_SIZE}" y="{PAD}" w="{CLOSE_SIZE}" '
        f'h="{CLOSE_SIZE}" text="\u2715" monostable="1" text-fontsize="{BUTTON_SIZE}" {BUTTON_LOOK}/>',
        "    </smartcomponent>",
    ]
    return lines


def panels(panel_w, panel_h):
    """The lines of the overlay, the tutorial's box and the list, all hidden
    until asked for; the overlay comes first so that the box and the list
    stay above its darkening."""
    if MAIN_X + MAIN_W > panel_w or MAIN_Y + MAIN_H > panel_h or LIST_X + LIST_W > panel_w:
        raise SystemExit("the tutorial's panels do not fit the panel")
    # The overlay follows no scrolled viewport: the tours' zones are fixed
    # places of the panel, not of the tutorial's scrolled text.
    return [
        f'    <tuto_focus_component title="{FOCUS}" x="0" y="0" w="{panel_w}" h="{panel_h}" hide="1"/>',
    ] + _main_box() + _list_panel()


def zone_selection(panel_w, panel_h):
    """The tutorial editor's zone overlay over the whole panel, hidden until
    an author edits a step's zones there. The panel scrolls in no viewport,
    so the zones are places of the panel itself."""
    return [f'    <tuto_zones_selection title="{ZONES}" x="0" y="0" w="{panel_w}" h="{panel_h}" hide="1"/>']


def actions():
    """The tutorial action and what opens and closes the list."""
    return [
        f'    <tuto_action title="{ACTION}" launch-first-time="0"/>',
        f'    <connect src="{TOOLBAR}" signal="TutoClicked" dest="{LIST_PANEL}" slot="OpenOrCloseVoid"/>',
        f'    <connect src="{LIST_CLOSE}" signal="MouseUpVoid" dest="{LIST_PANEL}" slot="CloseComponentVoid"/>',
        f'    <connect src="{ACTION}" signal="TutoLaunchedVoid" dest="{LIST_PANEL}" slot="CloseComponentVoid"/>',
        f'    <connect src="{ACTION}" signal="TutoLaunchedVoid" dest="{BROWSER}" slot="CloseComponentVoid"/>',
        f'    <connect src="{ACTION}" signal="TutoLaunchedVoid" dest="{BROWSE_BUTTON}" slot="SwitchOff"/>',
    ]
