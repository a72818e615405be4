"""The MIDI learn panel, for generate_gui.py: the list of the MIDI
controllers assigned to the instrument's parameters (channel, controller,
parameter and the range the controller sweeps). Its LEARN switch turns MIDI
learn on: the next control clicked on the panel waits for the controller
that moves next ("CHOOSE CONTROL" picks it from a menu instead). A row's
menu (right click) or the Delete key removes an assignment.

The toolbar strip's MIDI button opens the panel over the right end of the
lower rows of sections, which leaves the upper sections within reach while
learning; its CLOSE button, or MIDI again, closes it.
"""

from xml.sax.saxutils import quoteattr

import preset_info

NAME = "MIDI Learn Panel"
OPEN_BUTTON = "Toolbar MIDI Button"
CLOSE = "MIDI Learn Panel Close"
LEARN = "MIDI Learn Switch"
CHOOSE = "Midi Assign From List"
HEADER = "MIDI Assignments Header"
LIST = "MIDI Assignments"
LEARN_PARAM = "MIDI Assign"
FONT = preset_info.FONT
# With the sliders' margins, wide enough that a range end such as "-100.0 cents"
# reads whole in its column at the zoom the editor opens at on a 1280x800 screen,
# and narrow enough to leave the MACROS section's knobs and EDIT button in reach.
W = 620
PAD = 12
HEADER_H = 28
HINT_H = 18
LIST_HEADER_H = 30
ROW_H = 40
OPEN_W = 90
# Every text is read at the panel's default zoom at least this large, so that
# the 1280x800 screen's smaller zoom still draws it legibly.
TEXT_SIZE = 12
TITLE_SIZE = 15
PANEL_LOOK = 'bg-color="FF141418" border-color="FF406080" border-thickness="1"'
BUTTON_LOOK = (f'bg-color="FF3A3A3A" bg-active-color="FFC07020" text-color="FFE6E6E6" text-font="{FONT}" '
               f'text-fontsize="{TEXT_SIZE}"')
TITLE_LOOK = (f'text-font="{FONT}" text-fontsize="{TITLE_SIZE}" text-color="{preset_info.TITLE_COLOUR}" '
              'text-justify="l"')
HINT_LOOK = (f'text-font="{FONT}" text-fontsize="{TEXT_SIZE}" text-color="{preset_info.CAPTION_COLOUR}" '
             'text-justify="l"')
# The list scales its texts with the zoom: these sizes keep them 9 pixels high at the
# zoom the editor opens at on a 1280x800 screen.
LIST_LOOK = ('title-color="FFFFFFFF" header-color="FFB0B0C0" bar-color="FFC07020" bg-hover-color="FF303038" '
             'bg-active-color="FF6A4418" text-hover-color="FFFFFFFF" text-active-color="FFFFFFFF" '
             'text-color-grey="FFA0A0A8" font="DejaVuSans.ttf" fontsize-title="15" fontsize="15" '
             f'scrollbar-width="8" text-color="FFE6E6E6"')
SLIDER_LOOK = ('slider-margin="2" slider-empty-color="FF000000" slider-fill-color="FFC07020" '
               'slider-border-color="FF000000" slider-border-thickness="1" slider-text-color="FFFFFFFF" '
               'slider-background-transparency="0.5"')
HINT = "LEARN on, click a control, then move the controller that should drive it."


def open_button(toolbar_x, toolbar_y, toolbar_w, item_y, item_h, look):
    """The MIDI button at the right end of the toolbar strip."""
    x = toolbar_x + toolbar_w - 4 - OPEN_W
    return (f'    <button title="{OPEN_BUTTON}" x="{x}" y="{toolbar_y + item_y}" w="{OPEN_W}" h="{item_h}" '
            f'text="MIDI" monostable="1" tooltip="MIDI learn and the assigned controllers" {look}/>')


def panel(right, y, h):
    """The hidden panel's lines, its right edge at `right`, from y down h pixels."""
    x = right - W
    button_y = PAD + (HEADER_H - 24) // 2
    hint_y = PAD + HEADER_H + 4
    header_y = hint_y + HINT_H + 8
    list_y = header_y + LIST_HEADER_H
    list_h = h - list_y - PAD
    if list_h < 4 * ROW_H:
        raise SystemExit(f"the MIDI learn panel leaves {list_h} pixels for its list")
    inner_w = W - 2 * PAD
    return [f'    <smartcomponent title="{NAME}" x="{x}" y="{y}" w="{W}" h="{h}" {PANEL_LOOK} hide="1">',
            f'      <label title="{NAME} Title" x="{PAD}" y="{PAD}" w="140" h="{HEADER_H}" text="MIDI LEARN" '
            f'{TITLE_LOOK}/>',
            f'      <buttoncontrolled title="{LEARN}" param="{LEARN_PARAM}" internal="1" x="{PAD + 150}" '
            f'y="{button_y}" w="110" h="24" text="LEARN" text-active="LEARNING" {BUTTON_LOOK}/>',
            f'      <button title="{CHOOSE}" x="{PAD + 270}" y="{button_y}" w="170" h="24" '
            f'text={quoteattr("CHOOSE CONTROL")} monostable="1" {BUTTON_LOOK}/>',
            f'      <button title="{CLOSE}" x="{W - PAD - 100}" y="{button_y}" w="100" h="24" text="CLOSE" '
            f'monostable="1" {BUTTON_LOOK}/>',
            f'      <label title="{NAME} Hint" x="{PAD}" y="{hint_y}" w="{inner_w}" h="{HINT_H}" '
            f'text={quoteattr(HINT)} {HINT_LOOK}/>',
            f'      <midiassignmentresultlistheader title="{HEADER}" x="{PAD}" y="{header_y}" w="{inner_w}" '
            f'h="{LIST_HEADER_H}" bg-color="FF202026" row-height="{LIST_HEADER_H}" {LIST_LOOK}/>',
            f'      <midiassignmentresultlist title="{LIST}" x="{PAD}" y="{list_y}" w="{inner_w}" h="{list_h}" '
            f'bg-color="FF18181C" row-height="{ROW_H}" {LIST_LOOK} {SLIDER_LOOK}/>',
            '    </smartcomponent>']


def connections():
    """The MIDI and CLOSE buttons."""
    return [f'    <connect src="{OPEN_BUTTON}" signal="MouseUpVoid" dest="{NAME}" slot="OpenOrCloseVoid"/>',
            f'    <connect src="{CLOSE}" signal="MouseUpVoid" dest="{NAME}" slot="CloseComponentVoid"/>']
