#!/usr/bin/env python3
"""Writes the instrument's panel (resources/Tarvex3_gui.xml and its
resources/gui_xml/ section files) from Tarvex3Panel.tsv and the parameter
table of tools/gen-description.

Usage: generate_gui.py <source root> [--check]

With --check nothing is written: the exit status tells whether the checked-in
files are what the tables give. The generator refuses a host-visible
parameter (other than the host's MIDI controller helpers) that no section
shows, or one that two sections show.

The engine's patch inputs (the "Patch_" parameters) are input jacks, its
patch sources (Tarvex3Jacks.tsv) output jacks, and a cable manager over the
whole panel draws the cables between them.

Every label and title must read whole, 9 pixels high at the least, at the
zoom the panel opens at on a 1280x800 screen: Tarvex3Labels.tsv gives the
short forms of texts too wide for their boxes (and of jack names that would
repeat another label of their module, and of combo box items); the
generator refuses a label that still does not fit, repeats another, or a
row of that table that no label uses. Each jack's tooltip tells its full
name and whether it is a patch input or output.

A message manager shows the hovered widget's help in a description strip
at the free end of the last row of sections.

Every section is a highlight container bound to the editor's highlight
parameters (refused when the parameter table lacks one), under the panel's
one highlight overlay.

The macro knobs (host-visible parameters that tools/gen-description derives
from Tarvex3Macros.tsv) join the parameters here through macro_section.py,
each with a text box of its name.
The oscilloscope section (scope_section.py) fills the rest of the free end of
the last row, under the description strip.
A preset toolbar strip runs over the sections; the preset browser it shows
covers them (preset_browser.py), and its preset columns drop down below
it, over the sections and the browser alike (preset_columns.py). The
toolbar menu's About box lies over all of it (about_box.py). The menu's
tutorials run over the sections and the browser (tutorial_panel.py), and
its "Save As" asks for the new preset's details (preset_save.py). Over all
of it lies the tutorial editor's zone overlay, hidden unless an author edits
a step's zones.
The MACROS section's EDIT button opens the macro panel (macro_panel.py) and
the toolbar strip's MIDI button the MIDI learn list (midi_learn_panel.py),
both over the lower rows of sections.
"""

import math
import os
import re
import struct
import sys
from xml.sax.saxutils import quoteattr

import about_box
import macro_panel
import macro_section
import midi_learn_panel
import scope_section
import tags_panel
import preset_browser
import preset_columns
import playlist_panel
import preset_info
import preset_save
import tutorial_panel
import modulation_section
import widget_editor
from tsv_table import read_table

CELL_W = 62
CELL_H = 64
KNOB = 40
TITLE_H = 22
# Sections wrap at this width: the panel stays wider than high, so that its
# smallest zoom step fits a 768-pixel-high screen.
PANEL_MAX_W = 1900
# The last row of sections may widen the panel up to this, so that the
# description strip and the oscilloscope under it keep a useful width.
PANEL_WIDEST_W = 2100
PAD = 8
GAP = 6
LABEL_H = 14
# Every text size in these tables is the size it is read at the default zoom
# (80 %); the editor scales texts with the zoom as it scales the boxes, so the
# description holds them at their 100 % size (font_sizes_at_full_zoom).
DEFAULT_ZOOM = 0.8
# Labels are read at the zoom the panel opens at on a 1280x800 screen (60 %,
# the generator refuses a panel that opens smaller there): the panel's texts
# are drawn at 9 pixels there at the least (12 at the default zoom), and a
# label's text must fit its box at that zoom without shrinking. A text that
# does not takes its panel form from Tarvex3Labels.tsv; the generator refuses
# one that still does not fit. A text that still does not fit (a value text
# longer than its box) shrinks to stay whole.
LEGIBLE_ZOOM = 0.6
PANEL_TEXT_SIZE = 12
LABEL_FONT_SIZE = PANEL_TEXT_SIZE
TITLE_FONT_SIZE = 13
SHRINK_BELOW_DEFAULT_ZOOM = 'text-auto-reduce-fontsize="1"'
# Neighbouring labels fill their cells: a little air keeps their texts apart.
LABEL_MARGIN = 2
CONTROL_W = 58
SWITCH_H = 20
COMBO_H = 20
COMBO_FONT_SIZE = PANEL_TEXT_SIZE
# A combo box shows its longest item whole: the text, the drop-down arrow (a
# square as high as the box) and a margin on each side. A box wider than a
# cell spans as many cells as it needs.
COMBO_TEXT_MARGIN = 4
FONT = "DejaVu Sans"
# The editor's zoom steps, smallest first. The editor opens at the largest
# that fits the screen; the smallest fits the 700 pixels of height a
# 1366x768 or 1024x768 screen leaves under its panels and captions.
ZOOM_STEPS = (0.5, 0.6, 0.8, 1.0)
# The views over the panel stay legible on a screen this size: no text
# drawn smaller than this at the zoom the panel opens at there.
SMALL_SCREEN = (1280, 800)
SMALLEST_TEXT_PX = 9
# The typeface the panel's texts are drawn with (the bundle ships it): its
# advance widths measure the combo boxes' items.
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
TEXT_COLOUR = "FFE6E6E6"
TITLE_COLOUR = "FFFFC860"
BACKGROUND = "FF1C1C1C"
# Drawn controls: a dark knob body with a warm value ring, switches and
# combo boxes in the panel's grey with the same accent when on. The wheel
# turns a knob under the pointer.
KNOB_LOOK = ('center-color="FF505860" center-value-color="FFFFFFFF" max-angle-color="FFFFA040" '
             'use-wheel="1"')
SWITCH_LOOK = ('bg-color="FF3A3A3A" bg-active-color="FFC07020" text="OFF" text-active="ON" '
               f'text-color="{TEXT_COLOUR}" text-font="{FONT}" text-fontsize="{PANEL_TEXT_SIZE}"')
COMBO_LOOK = (f'bg-color="FF3A3A3A" text-color="{TEXT_COLOUR}" text-font="{FONT}" '
              f'text-fontsize="{COMBO_FONT_SIZE}"')
# The playable keyboard under the sections: five octaves from C2, one
# keyboard-note parameter per key ("KeyboardNote1" is note 0), white keys
# lit blue and black keys lit a darker blue while their note sounds.
KEYBOARD_FIRST_NOTE = 36
KEYBOARD_KEYS = 61
KEYBOARD_H = 64
KEYBOARD_BLACK_H = 40
KEYBOARD_BLACK_W = 22
KEYBOARD_WHITE_LOOK = 'bg-color="FFF2F0EA" active-bg-color="FF58A8F0" border-color="FF202020" border-thickness="1"'
KEYBOARD_BLACK_LOOK = 'bg-color="FF161616" active-bg-color="FF2868B0" border-color="FF000000" border-thickness="1"'
# Patch jacks: dark sockets in a ring (grey for inputs, the cable colour for
# outputs); the white border marks the jacks a dragged cable may go to.
JACK = 18
JACK_ROW_H = 40
JACK_TOP = 4
# Jack rows are narrower than control rows; a jack in a control row sits at
# the height of the knobs' middle.
JACK_CELL_W = 48
JACK_IN_ROW_Y = 10
PATCH_PREFIX = "Patch_"
JACK_TITLE_SUFFIX = " Cable"
PATCH_MANAGER = "Patch"
PATCH_ITEMS = "PatchSource"
# Steps 0 ("None") and 1 ("Panel Default") draw no cable; removing a cable
# gives the input back its panel routing, bypassing unplugs that too.
PATCH_NONE_INDEX = 1
PATCH_BYPASS_INDEX = 0
JACK_LOOK = (f'rounded-corners-size="{JACK // 2}" text="●" text-color="FF0C0C0C" text-font="{FONT}" '
             'text-fontsize="13" border-color="FFFFFFFF" border-thickness="2"')
INPUT_RING = "FF8A8A8A"
# The host's MIDI controller helpers are no panel controls.
LEFT_OUT_GROUPS = {("Controllers", "Controllers")}
# The engine fixes oscillator 1's pulse width: its parameter stays for stored
# states, but a knob for it would do nothing.
LEFT_OUT_PARAMS = {"Osc1_Width"}
# Switches the engine reads nothing of: their parameters stay for stored states
# and hosts, and the panel shows them greyed, the mouse on them showing their
# parameter's description (its "text_desc" in the parameter table), which says why.
INERT_PARAMS = {"Osc2_Sync", "Osc3_Sync", "RingMod_Coupling", "Chorus_On", "Delay_On"}
# A greyed switch shows a dash whatever its stored value: no position of it is heard.
# Its own dim look replaces the veil a disabled component is otherwise covered with,
# which would hide the dash.
INERT_LOOK = ('disable="1" disable-color="00FFFFFF" disable-bg-color="FF262626" disable-text="\u2014" '
              f'disable-text-color="FF8A8A8A" disable-text-font="{FONT}" disable-text-fontsize="{PANEL_TEXT_SIZE}"')
# A switch lights at the item that is not "Off": one whose first item is the
# engaged one ("Hold|Off") is lit at its first item, not at its second.
OFF_ITEM = "off"
# Curve editors: a section whose groups hold an editor data parameter named
# "..._Curve" (an array of floats in -1..1) draws its curves in a block of two
# columns right of its controls, each with its label under it; the block keeps
# the section as high as its neighbours of the row.
CURVE_SUFFIX = "_Curve"
CURVE_COLUMNS = 2
CURVE_CELL_W = 96
CURVE_CELL_H = 84
CURVE_LOOK = ('color="FFFFA040" glow-size="1" alpha-value="0.6" bg-color="FF14181C" border="1" '
              'border-color="FF4A4A50" border-thickness="1"')
# Module highlights: every section sits in a highlight container bound to the
# panel's three highlight switches and the section's own region parameter
# (internal parameters of the editor, tools/gen-description/Tarvex3Params.tsv).
# A marked section gets a border and its title in the highlight colour; its
# edit toggle sits at the right end of the title bar and shows while the
# pointer is over the section. The overlay that dims everything but the marked
# sections stays hidden until it is shown, and never takes the mouse.
HIGHLIGHT_PREFIX = "Highlight_"
HIGHLIGHT_SWITCHES = (("Highlight_On", "highlight-on"), ("Highlight_Edit", "highlight-edit"),
                      ("Highlight_Hover", "highlight-hover"))
HIGHLIGHT_REGION_ROLE = "highlighted-region"
HIGHLIGHT_OVERLAY = "Highlight Overlay"
HIGHLIGHT_DIM = "A0000000"
HIGHLIGHT_EDIT_SIZE = 18
HIGHLIGHT_EDIT_Y = 2
# Help texts: the message manager writes the hovered widget's tooltip, or the
# names and values of the parameters it controls, into the description strip
# at the free end of the last row of sections.
MESSAGE_MANAGER_SETTINGS = 'show-description="1"'
DESCRIPTION_LABEL = "Toolbar_bottom_Description"
DESCRIPTION_H = 22
DESCRIPTION_MIN_W = 180
DESCRIPTION_WANTED_W = 198
DESCRIPTION_LOOK = (f'text-font="{FONT}" text-fontsize="{PANEL_TEXT_SIZE}" text-color="{TEXT_COLOUR}" text-justify="l" '
                    'bg-color="FF101010"')


class FontMetrics:
    """Advance widths of a TrueType font (its format-4 character map)."""

    def __init__(self, path):
        with open(path, "rb") as font:
            data = font.read()
        tables = {}
        count = struct.unpack_from(">H", data, 4)[0]
        for index in range(count):
            tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * index)
            tables[tag.decode("latin-1")] = offset
        self.units_per_em = struct.unpack_from(">H", data, tables["head"] + 18)[0]
        ascender, descender = struct.unpack_from(">hh", data, tables["hhea"] + 4)
        # Texts are drawn at a height that spans the ascender and the descender.
        self.units_per_height = ascender - descender
        metrics = struct.unpack_from(">H", data, tables["hhea"] + 34)[0]
        hmtx = tables["hmtx"]
        self.advances = [struct.unpack_from(">H", data, hmtx + 4 * i)[0] for i in range(metrics)]
        self.glyphs = self._character_map(data, tables["cmap"])

    @staticmethod
    def _character_map(data, cmap):
        count = struct.unpack_from(">H", data, cmap + 2)[0]
        for index in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", data, cmap + 4 + 8 * index)
            start = cmap + offset
            if (platform, encoding) == (3, 1) and struct.unpack_from(">H", data, start)[0] == 4:
                return FontMetrics._format4(data, start)
        raise SystemExit("the panel's font has no Unicode character map")

    @staticmethod
    def _format4(data, start):
        segments = struct.unpack_from(">H", data, start + 6)[0] // 2
        ends = start + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        glyphs = {}
        for i in range(segments):
            end, first = struct.unpack_from(">H", data, ends + 2 * i)[0], struct.unpack_from(">H", data, starts + 2 * i)[0]
            delta = struct.unpack_from(">h", data, deltas + 2 * i)[0]
            range_offset = struct.unpack_from(">H", data, ranges + 2 * i)[0]
            for code in range(first, min(end, 0xFFFE) + 1):
                if range_offset == 0:
                    glyph = (code + delta) & 0xFFFF
                else:
                    at = ranges + 2 * i + range_offset + 2 * (code - first)
                    glyph = struct.unpack_from(">H", data, at)[0]
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                glyphs[code] = glyph
        return glyphs

    def width(self, text, size):
        units = 0
        for character in text:
            glyph = self.glyphs.get(ord(character), 0)
            units += self.advances[min(glyph, len(self.advances) - 1)]
        return units * size / self.units_per_em

    def drawn_width(self, text, height):
        """The width of the text drawn at a font height (ascender to descender), as the panel draws it."""
        return self.width(text, height) * self.units_per_em / self.units_per_height


def item_lists(root):
    lists = {}
    for name, items in read_table(os.path.join(root, "tools/gen-description/Tarvex3ItemLists.tsv")):
        lists[name] = items.split("|")
    return lists


def parameters(root):
    lists = item_lists(root)
    result = []
    for row in read_table(os.path.join(root, "tools/gen-description/Tarvex3Params.tsv")):
        if row[1] != "vst":
            continue
        items = row[8]
        if items == "-":
            names = []
        elif items.startswith("@"):
            names = lists[items[1:]]
        else:
            names = items.split("|")
        short = row[4] if row[4] != "-" else row[3]
        extras = dict(extra.split("=", 1) for extra in row[11].split(";") if "=" in extra)
        result.append({"name": row[2], "label": short, "title": row[3], "parent": row[5], "group": row[6],
                       "items": len(names), "item_names": names, "description": extras.get("text_desc")})
    return result


def curve_parameters(root):
    """The editor's curve parameters (data parameters of floats, no host parameter)."""
    return [{"name": row[2], "label": row[4] if row[4] != "-" else row[3], "parent": row[5], "group": row[6]}
            for row in read_table(os.path.join(root, "tools/gen-description/Tarvex3Params.tsv"))
            if row[1] == "internal" and row[2].endswith(CURVE_SUFFIX) and "datasize=" in row[11]]


def highlight_region_name(section_name):
    """The section's region parameter: "Highlight_" and the section's name without spaces or signs."""
    return HIGHLIGHT_PREFIX + "".join(c for c in section_name if c.isalnum())


def editor_parameters(root):
    """The names of the internal parameters the editor alone has (no engine parameter)."""
    return {row[2] for row in read_table(os.path.join(root, "tools/gen-description/Tarvex3Params.tsv"))
            if row[0] == "-" and row[1] == "internal"}


def check_highlight_parameters(root, all_sections):
    known = editor_parameters(root)
    needed = [name for name, _ in HIGHLIGHT_SWITCHES] + [highlight_region_name(s["name"]) for s in all_sections]
    missing = [name for name in needed if name not in known]
    if missing:
        raise SystemExit("the highlight parameters " + ", ".join(missing) +
                         " are not internal editor parameters of Tarvex3Params.tsv")


def highlight_container(section, x, y, w, h, stem):
    """The lines of one section inside its highlight container."""
    name = section["name"]
    lines = [f'        <highlightcontainer title="{name} Section bg" x="{x}" y="{y}" w="{w}" h="{h}" '
             f'label="{name} Title" highlight-method="border" '
             f'enable-x="{w - PAD - HIGHLIGHT_EDIT_SIZE}" enable-y="{HIGHLIGHT_EDIT_Y}" '
             f'enable-w="{HIGHLIGHT_EDIT_SIZE}" enable-h="{HIGHLIGHT_EDIT_SIZE}">']
    lines += [f'          <multiple_params param="{param}" title="{role}"/>' for param, role in HIGHLIGHT_SWITCHES]
    lines.append(f'          <multiple_params param="{highlight_region_name(name)}" title="{HIGHLIGHT_REGION_ROLE}"/>')
    lines.append(f'          <smartcomponent title="{name} Section" x="0" y="0" w="{w}" h="{h}" '
                 f'bg-color="{section["colour"]}">')
    lines.append(f'            <xmlfile_component title="{name} Controls" filename="gui_xml/{stem}.xml"/>')
    lines.append("          </smartcomponent>")
    lines.append("        </highlightcontainer>")
    return lines


def output_jacks(root):
    """The output jacks in the order of the patch sources: (number, item, step, section, colour)."""
    items = item_lists(root)[PATCH_ITEMS]
    jacks = []
    for number, (item, section, colour) in enumerate(
            read_table(os.path.join(root, "tools/gen-gui/Tarvex3Jacks.tsv")), 1):
        if item not in items:
            raise SystemExit(f"output jack {item} is no {PATCH_ITEMS} item")
        jacks.append({"number": number, "item": item, "step": items.index(item), "section": section,
                      "colour": colour})
    return jacks


def is_patch_input(param):
    return param["name"].startswith(PATCH_PREFIX) and param["parent"] == "Patch Cables"


def sections(root):
    result = []
    for name, columns, colour, groups in read_table(os.path.join(root, "tools/gen-gui/Tarvex3Panel.tsv")):
        if scope_section.is_scope(groups):
            result.append(scope_section.section(name, colour, groups))
            continue
        selectors = []
        for group in ([] if groups == "-" else groups.split(";")):
            path, _, starts = group.partition(":")
            parent, _, child = path.partition("/")
            selectors.append((parent, child, starts.split("|") if starts else []))
        result.append({"name": name, "columns": int(columns), "colour": colour,
                       "selectors": selectors, "params": [], "outputs": [], "curves": []})
    return result


def matches(selector, param):
    parent, child, starts = selector
    if parent != param["parent"] or (child != "*" and child != param["group"]):
        return False
    if not starts:
        return True
    stem = param["name"][len("Patch_"):] if param["name"].startswith("Patch_") else param["name"]
    return any(stem.startswith(start) for start in starts)


def assign(all_sections, params):
    for param in params:
        owners = [s for s in all_sections if any(matches(sel, param) for sel in s["selectors"])]
        if (param["parent"], param["group"]) in LEFT_OUT_GROUPS or param["name"] in LEFT_OUT_PARAMS:
            continue
        if len(owners) != 1:
            where = ", ".join(s["name"] for s in owners) or "no section"
            raise SystemExit(f"parameter {param['name']} ({param['parent']}/{param['group']}) is in {where}")
        param["label"] = label_in_section(param["label"], owners[0]["name"])
        param["section"] = owners[0]["name"]
        owners[0]["params"].append(param)


def assign_curves(all_sections, curves):
    for curve in curves:
        owners = [s for s in all_sections if any(matches(sel, curve) for sel in s.get("selectors", []))]
        if len(owners) == 1:
            curve["label"] = label_in_section(curve["label"], owners[0]["name"])
            owners[0]["curves"].append(curve)


def curve_block_size(section):
    """The width and height of the section's block of curve editors (0, 0 without curves)."""
    count = len(section["curves"])
    if count == 0:
        return 0, 0
    return CURVE_COLUMNS * CURVE_CELL_W, rows_of(count, CURVE_COLUMNS) * CURVE_CELL_H


def curve_lines(section):
    """The section's curve editors, right of its controls, each with its label under it."""
    left = PAD + section["columns"] * CELL_W
    editor_h = CURVE_CELL_H - LABEL_H - 2 * LABEL_MARGIN
    lines = []
    for index, curve in enumerate(section["curves"]):
        x = left + index % CURVE_COLUMNS * CURVE_CELL_W
        y = TITLE_H + index // CURVE_COLUMNS * CURVE_CELL_H
        lines.append(f'<curve-editor title="{curve["name"]}" param="{curve["name"]}" x="{x + LABEL_MARGIN}" '
                     f'y="{y}" w="{CURVE_CELL_W - 2 * LABEL_MARGIN}" h="{editor_h}" {CURVE_LOOK}/>')
        text = LABELS.text(section["name"], curve["label"], CURVE_CELL_W)
        lines.append(label_line(f'{curve["name"]} Label', text, x, y + editor_h + LABEL_MARGIN, CURVE_CELL_W))
    return lines


def file_stem(name):
    return name.lower().replace(" & ", "_").replace(" ", "_")


def label_in_section(label, section_name):
    """The label without the section's own name in front ("Osc1 Width" in
    the section "Osc 1" reads "Width"): the section's title already says it."""
    for prefix in (section_name, section_name.replace(" ", "")):
        if label.lower().startswith(prefix.lower() + " ") and label[len(prefix) + 1:].strip():
            return label[len(prefix) + 1:].strip()
    return label


def label_line(title, text, x, y, w=CELL_W, tooltip=""):
    return (f'<label title="{title}" x="{x + LABEL_MARGIN}" y="{y}" w="{w - 2 * LABEL_MARGIN}" h="{LABEL_H}" '
            f'text={quoteattr(text)} {tooltip}'
            f'text-font="{FONT}" text-fontsize="{LABEL_FONT_SIZE}" {SHRINK_BELOW_DEFAULT_ZOOM} text-color="{TEXT_COLOUR}" '
            'text-justify="c"/>')


def read_panel_labels(root):
    """The panel forms of labels too long for their cells: (section, text) -> panel text."""
    return {(section, text): short for section, text, short in
            read_table(os.path.join(root, "tools/gen-gui/Tarvex3Labels.tsv"))}


class Labels:
    """Gives every label its panel text and refuses one that is not legible at the
    default zoom (it does not fit its cell at the label size) or that repeats
    another label of its section."""

    def __init__(self, root, metrics):
        self.forms = read_panel_labels(root)
        self.used_forms = set()
        self.metrics = metrics
        self.problems = []
        self.seen = {}

    def text(self, section, text, w, name=None, margin=LABEL_MARGIN):
        """The panel text of a label that reads text in a cell w wide (its box margin narrower on
        each side); a jack's row in the table is found by the jack's full name (name), a control's
        by its text."""
        key = (section, name or text)
        if key in self.forms:
            self.used_forms.add(key)
            text = self.forms[key]
        width = self.metrics.drawn_width(text, LABEL_FONT_SIZE * LEGIBLE_ZOOM / DEFAULT_ZOOM)
        room = math.floor((w - 2 * margin) * LEGIBLE_ZOOM)
        if width > room:
            self.problems.append(f"{section}\t{key[1]}\t{text}\t(needs {math.ceil(width)} pixels, has {room})")
        names = self.seen.setdefault(section, set())
        if text in names:
            self.problems.append(f"{section}\t{key[1]}\t{text}\t(twice in the section)")
        names.add(text)
        return text

    def item(self, section, item):
        """The panel form of a combo box's item: its row "item:" and the item in the table, or the
        item itself."""
        key = (section, "item:" + item)
        if key in self.forms:
            self.used_forms.add(key)
            return self.forms[key]
        return item

    def title(self, section, w):
        """The section's title: its name in capitals, or its row "title:" and the name in the table."""
        key = (section, "title:" + section)
        text = section.upper()
        if key in self.forms:
            self.used_forms.add(key)
            text = self.forms[key]
        width = self.metrics.drawn_width(text, TITLE_FONT_SIZE * LEGIBLE_ZOOM / DEFAULT_ZOOM)
        room = math.floor(w * LEGIBLE_ZOOM)
        if width > room:
            self.problems.append(f"{section}\ttitle:{section}\t{text}\t(needs {math.ceil(width)} pixels, has {room})")
        return text

    def check(self):
        unused = sorted(set(self.forms) - self.used_forms)
        self.problems += [f"{section}\t{text}\t(Tarvex3Labels.tsv row for no label)" for section, text in unused]
        if self.problems:
            raise SystemExit("labels not legible at the zoom the panel opens at on a small screen:\n" + "\n".join(self.problems))


def jack(tag, title, x, y, w, attributes):
    return (f'<{tag} title="{title}" {attributes} x="{x + (w - JACK) // 2}" y="{y + JACK_TOP}" w="{JACK}" '
            f'h="{JACK}" {JACK_LOOK}/>')


# Set by build(): the labels' panel texts.
LABELS = None


def jack_tooltip(full_name, direction):
    """A jack's help: its full name and what it carries."""
    return quoteattr(f"{full_name}: {direction}")


def output_widget(output, x, y, w=CELL_W):
    title = f'{PATCH_MANAGER} Out {output["number"]}'
    text = LABELS.text(output["section"], label_in_section(output["item"], output["section"]), w,
                       "out:" + output["item"])
    return [jack("cableoutput", title, x, y, w, f'out-target={quoteattr(output["item"])} '
                 f'cable-color="{output["colour"]}" bg-color="{output["colour"]}" '
                 f'tooltip={jack_tooltip(output["item"], "patch output")}'),
            label_line(title + " Label", text, x, y + JACK_TOP + JACK + 2, w)]


def widget(param, x, y, w=CELL_W):
    name = param["name"]
    if macro_section.is_macro(param):
        return macro_section.macro_widget(param, x, y, w, KNOB, KNOB_LOOK, LABEL_MARGIN)
    lines = []
    if "input" in param:
        title = f'{PATCH_MANAGER} In {param["input"]}'
        lines.append(jack("cableinput", title, x, y, w, f'param="{name}" none-index="{PATCH_NONE_INDEX}" '
                          f'bypass-index="{PATCH_BYPASS_INDEX}" bg-color="{INPUT_RING}" '
                          f'tooltip={jack_tooltip(param["full_label"], "patch input")}'))
        text = LABELS.text(param["section"], param["label"], w, "in:" + param["full_label"])
        lines.append(label_line(title + " Label", text, x, y + JACK_TOP + JACK + 2, w))
        return lines
    if param["items"] == 0:
        lines.append(f'<softknob title="{name}" param="{name}" x="{x + (CELL_W - KNOB) // 2}" y="{y}" '
                     f'w="{KNOB}" h="{KNOB}" {KNOB_LOOK}/>')
        label_y = y + KNOB + 2
    elif param["items"] == 2:
        lines.append(f'<buttoncontrolled title="{name}" param="{name}" x="{x + (CELL_W - CONTROL_W) // 2}" '
                     f'y="{y + 14}" w="{CONTROL_W}" h="{SWITCH_H}" {SWITCH_LOOK}{switch_states(param)}/>')
        label_y = y + 14 + SWITCH_H + 6
    else:
        combo_w = w - (CELL_W - CONTROL_W)
        lines.append(f'<combobox title="{name}" param="{name}" x="{x + (w - combo_w) // 2}" '
                     f'y="{y + 14}" w="{combo_w}" h="{COMBO_H}" {COMBO_LOOK}{renamed_items(param)}/>')
        label_y = y + 14 + COMBO_H + 6
    # A greyed switch takes no mouse: its label tells why.
    lines.append(label_line(f"{name} Label", LABELS.text(param["section"], param["label"], w), x, label_y, w,
                            inert_help(param)))
    return lines


def inert_help(param):
    """The tooltip attribute (and a space) of a control the engine ignores; empty for any other."""
    if param["name"] not in INERT_PARAMS:
        return ""
    text = param["description"]
    if not text:
        raise SystemExit(f"inert switch {param['name']} has no text_desc in Tarvex3Params.tsv to tell why")
    return f'tooltip={quoteattr(param["title"] + " " + text[:1].lower() + text[1:])} '


def renamed_items(param):
    """The combo box's attribute (and its space) that shows the panel forms of its items; empty
    when it shows them as the parameter names them. The menu it drops down names them in full."""
    pairs = [(item, LABELS.item(param["section"], item)) for item in param["item_names"]]
    pairs = [(item, shown) for item, shown in pairs if shown != item]
    if not pairs:
        return ""
    if any(sign in text for pair in pairs for text in pair for sign in ",;"):
        raise SystemExit(f"{param['name']}: an item renamed on the panel holds a ',' or a ';'")
    return " renamed-elements=" + quoteattr(";".join(f"{item},{shown}" for item, shown in pairs))


def switch_states(param):
    """The switch's inert look and help, or the item it lights at when that is the first."""
    if param["name"] in INERT_PARAMS:
        return f' {INERT_LOOK} {inert_help(param).strip()}'
    first, second = (item.lower() for item in param["item_names"])
    if second == OFF_ITEM and first != OFF_ITEM:
        return ' state-on-discrete-value="0" state-off-discrete-value="1"'
    return ""


def controls_and_jacks(section):
    """The section's controls, then its jacks (inputs, then outputs)."""
    controls = [(widget, param) for param in section["params"] if "input" not in param]
    jacks = [(widget, param) for param in section["params"] if "input" in param] + \
        [(output_widget, output) for output in section["outputs"]]
    return controls, jacks


def rows_of(count, columns):
    return -(-count // columns)


def combo_span(param, metrics):
    """The cells a combo box takes: its longest item as the box shows it, the arrow and the
    margins must fit (at 100 %, where the item is drawn at its full-zoom size)."""
    longest = max(metrics.drawn_width(LABELS.item(param["section"], item), COMBO_FONT_SIZE / DEFAULT_ZOOM)
                  for item in param["item_names"])
    needed = math.ceil(longest) + COMBO_H + 2 * COMBO_TEXT_MARGIN
    return max(1, -(-(needed + CELL_W - CONTROL_W) // CELL_W))


def span_of(item):
    make, param = item
    return param.get("span", 1) if make is widget else 1


def cell_positions(section):
    """(x, y, w) of every cell and the number of control and jack rows: controls flow on the
    grid (a wide combo box spans several cells and starts a new line when the line has no room
    for it); jacks first fill the free cells of the last control row, then rows of their own,
    lower and narrower than the controls'."""
    controls, jacks = controls_and_jacks(section)
    columns = section["columns"]
    positions = []
    column, row = 0, 0
    for item in controls:
        span = span_of(item)
        if span > columns:
            raise SystemExit(f"{item[1]['name']} needs {span} cells, section {section['name']} has {columns}")
        if column + span > columns:
            column, row = 0, row + 1
        positions.append((PAD + column * CELL_W, TITLE_H + row * CELL_H, span * CELL_W))
        column += span
    control_rows = row + 1 if controls else 0
    free = columns - column if controls else 0
    for index in range(min(free, len(jacks))):
        positions.append((PAD + (column + index) * CELL_W, TITLE_H + row * CELL_H + JACK_IN_ROW_Y, CELL_W))
    own_row_jacks = max(0, len(jacks) - free)
    jack_columns = jack_row_columns(own_row_jacks, columns)
    jack_w = columns * CELL_W // jack_columns
    top = TITLE_H + control_rows * CELL_H
    for index in range(own_row_jacks):
        positions.append((PAD + index % jack_columns * jack_w, top + index // jack_columns * JACK_ROW_H, jack_w))
    return controls + jacks, positions, control_rows, rows_of(own_row_jacks, jack_columns)


def jack_row_columns(count, columns):
    """The jacks a row of their own holds: as many narrow cells as the section's width has room for,
    but no more than its rows need, so that a row not filled gives its labels the width left over."""
    most = max(columns, columns * CELL_W // JACK_CELL_W)
    if count == 0:
        return most
    return max(columns, rows_of(count, rows_of(count, most)))


def modulation_layout():
    """The panel's grid and looks, as the modulation section builds with them."""
    return {"cell_w": CELL_W, "cell_h": CELL_H, "pad": PAD, "title_h": TITLE_H, "knob": KNOB, "font": FONT,
            "text_colour": TEXT_COLOUR, "knob_look": KNOB_LOOK, "label_font_size": LABEL_FONT_SIZE,
            "label_shrink": SHRINK_BELOW_DEFAULT_ZOOM,
            "label_text": lambda text, w: LABELS.text(modulation_section.SECTION, text, w),
            "button_text": lambda text, w: LABELS.text(modulation_section.SECTION, text, w)}


def section_size(section):
    if "modulation" in section:
        return modulation_section.size(*section["modulation"], modulation_layout())
    _, _, control_rows, jack_rows = cell_positions(section)
    curves_w, curves_h = curve_block_size(section)
    width = PAD * 2 + section["columns"] * CELL_W + curves_w
    height = TITLE_H + PAD + max(control_rows * CELL_H + jack_rows * JACK_ROW_H, curves_h)
    return width, max(height, TITLE_H + PAD + CELL_H)


def section_file(section, width, height):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Generated by tools/gen-gui/generate_gui.py from tools/gen-gui/Tarvex3Panel.tsv: "
             "do not edit. -->",
             f'<rootnode><components x="0" y="0" w="{width}" h="{height}">',
             f'  <label title="{section["name"]} Title" x="{PAD}" y="4" w="{width - 2 * PAD}" h="{TITLE_H - 6}" '
             f'text={quoteattr(LABELS.title(section["name"], width - 2 * PAD))} text-font="{FONT}" '
             f'text-fontsize="{TITLE_FONT_SIZE}" {SHRINK_BELOW_DEFAULT_ZOOM} text-color="{TITLE_COLOUR}" '
             'text-justify="l"/>']
    if "modulation" in section:
        sources, destinations = section["modulation"]
        lines += ["  " + line for line in
                  modulation_section.components(sources, destinations, modulation_layout(), width)]
        lines.append("</components>")
        lines.append("<actions>")
        lines += ["  " + line for line in modulation_section.actions(sources, destinations, TITLE_COLOUR)]
        lines.append("</actions></rootnode>")
        return "\n".join(lines) + "\n"
    if section.get("docked"):
        lines += ["  " + line for line in
                  scope_section.tracer_lines(section, PAD, TITLE_H, width - 2 * PAD, height - TITLE_H - PAD)]
    else:
        cells, positions, _, _ = cell_positions(section)
        for (make, item), (x, y, w) in zip(cells, positions):
            for line in make(item, x, y, w):
                lines.append("  " + line)
        if section["name"] == macro_section.MACRO_PARENT:
            lines.append("  " + macro_panel.edit_button(width, PAD, HIGHLIGHT_EDIT_SIZE))
        lines += ["  " + line for line in curve_lines(section)]
    lines.append("</components></rootnode>")
    return "\n".join(lines) + "\n"


def white_key_count(first, count):
    return sum(1 for note in range(first, first + count) if note % 12 not in (1, 3, 6, 8, 10))


def keyboard(total_w, y):
    """The keyboard strip's lines: the soft keyboard and its two key templates."""
    w = total_w - 2 * GAP
    white_w = w // white_key_count(KEYBOARD_FIRST_NOTE, KEYBOARD_KEYS) - 1
    name = "Panel Keyboard"
    return [f'    <soft-keyboard title="{name}" param="KeyboardNote{KEYBOARD_FIRST_NOTE + 1}" internal="1" '
            f'nb-keys="{KEYBOARD_KEYS}" first-midi-note="{KEYBOARD_FIRST_NOTE}" x="{GAP}" y="{y}" w="{w}" '
            f'h="{KEYBOARD_H}">',
            f'      <ibutton title="{name} White Key Template" x="0" y="0" w="{white_w}" h="{KEYBOARD_H}" '
            f'{KEYBOARD_WHITE_LOOK}/>',
            f'      <ibutton title="{name} Black Key Template" x="0" y="0" w="{KEYBOARD_BLACK_W}" '
            f'h="{KEYBOARD_BLACK_H}" {KEYBOARD_BLACK_LOOK}/>',
            "    </soft-keyboard>"]
def patch_manager(all_sections, inputs, outputs, width, height):
    """The opening of the cable manager over the whole panel: its parameters and jack sub-menus."""
    lines = [f'      <cablemanager title="{PATCH_MANAGER}" x="0" y="0" w="{width}" h="{height}" '
             f'nb-inputs="{len(inputs)}" nb-outputs="{len(outputs)}" none-index="{PATCH_NONE_INDEX}">']
    lines += [f'        <multiple_params param="{param["name"]}"/>' for param in inputs]
    for section in all_sections:
        steps = [str(output["step"]) for output in section["outputs"]]
        if steps:
            lines.append(f'        <output-submenu title={quoteattr(section["name"])} display-order="{"_".join(steps)}"/>')
    for section in all_sections:
        indexes = [str(param["input"] - 1) for param in section["params"] if "input" in param]
        if indexes:
            lines.append(f'        <input-submenu title={quoteattr(section["name"])} display-order="{"_".join(indexes)}"/>')
    return lines


def lower_rows_top(placed):
    """The top of the first row of sections under the panel's middle: the views that stay open
    while the user clicks a control lie over the rows from there down."""
    middle = max(y + h for _, _, y, _, h in placed) // 2
    return min(y for _, _, y, _, _ in placed if y >= middle)


def macro_panel_lines(root, placed, keyboard_y):
    """The macro panel at the left of the lower rows of sections, left of the MACROS section,
    whose EDIT button stays free to close it."""
    top = lower_rows_top(placed)
    macros_x = next(x for section, x, _, _, _ in placed if section["name"] == macro_section.MACRO_PARENT)
    return macro_panel.panel(GAP, top, macros_x - 2 * GAP, keyboard_y - GAP - top, root)


def small_screen_zoom(total_w, total_h):
    """The zoom step the panel opens at on the smallest screen it is read on."""
    fitting = [zoom for zoom in ZOOM_STEPS
               if total_w * zoom <= SMALL_SCREEN[0] and total_h * zoom <= SMALL_SCREEN[1]]
    return max(fitting, default=min(ZOOM_STEPS))


def check_panel_legible(texts, zoom):
    """Refuses a panel that opens on the small screen at a zoom smaller than its labels are measured
    at, or a text of the sections, the toolbar or the description strip drawn smaller than
    SMALLEST_TEXT_PX there."""
    if zoom < LEGIBLE_ZOOM:
        raise SystemExit(f"the panel opens at {round(zoom * 100)} % on a {SMALL_SCREEN[0]}x{SMALL_SCREEN[1]} "
                         f"screen, its labels are measured at {round(LEGIBLE_ZOOM * 100)} %")
    smallest = min(float(size) for text in texts for size in FONT_SIZE.findall(text))
    # (Rounded: 12 pixels at 80 % are 9 at 60 %, not a hair under.)
    if round(smallest * zoom / DEFAULT_ZOOM, 6) < SMALLEST_TEXT_PX:
        raise SystemExit(f"a panel text of {smallest} pixels at {round(DEFAULT_ZOOM * 100)} % is drawn under "
                         f"{SMALLEST_TEXT_PX} pixels at {round(zoom * 100)} %")


def build(root):
    global LABELS
    all_sections = sections(root)
    for section in all_sections:
        if section["name"] == modulation_section.SECTION:
            section["modulation"] = modulation_section.read(root)
    check_highlight_parameters(root, all_sections)
    scope_section.check_streams(all_sections, editor_parameters(root))
    metrics = FontMetrics(FONT_FILE)
    LABELS = Labels(root, metrics)
    params = parameters(root) + macro_section.macro_parameters(root, metrics, CELL_W, LABEL_MARGIN,
                                                                  PANEL_TEXT_SIZE, DEFAULT_ZOOM)
    inputs = [param for param in params if is_patch_input(param)]
    for number, param in enumerate(inputs, 1):
        param["input"] = number
        # The host's short titles are cut to 12 characters, so several inputs
        # of one module share one ("Filter Audio" five times): a jack is
        # labelled with its full title instead, less the " Cable" every one has.
        param["label"] = param["title"].removesuffix(JACK_TITLE_SUFFIX)
        param["full_label"] = param["label"]
    assign(all_sections, params)
    switches = {param["name"] for param in params if param["items"] == 2 and "section" in param}
    if INERT_PARAMS - switches:
        raise SystemExit("inert switches that are no panel switch: " + ", ".join(sorted(INERT_PARAMS - switches)))
    assign_curves(all_sections, curve_parameters(root))
    for param in params:
        if param["items"] > 2 and "input" not in param:
            param["span"] = combo_span(param, metrics)
    outputs = output_jacks(root)
    by_name = {section["name"]: section for section in all_sections}
    for output in outputs:
        if output["section"] not in by_name:
            raise SystemExit(f"output jack {output['item']} is in no section ({output['section']})")
        by_name[output["section"]]["outputs"].append(output)
    files = {}
    # Sections flow left to right in table order; a section that would pass
    # the panel's width starts the next row.
    placed = []
    sections_top = GAP + preset_browser.toolbar_height(GAP)
    x, y, row_h, total_w = GAP, sections_top, 0, 0
    for section in (s for s in all_sections if not s.get("docked")):
        w, h = section_size(section)
        if x + w + GAP > PANEL_MAX_W and x > GAP:
            x, y, row_h = GAP, y + row_h + GAP, 0
        placed.append((section, x, y, w, h))
        x += w + GAP
        row_h = max(row_h, h)
        total_w = max(total_w, x)
    # The description strip takes the free end of the last row of sections.
    description_x, description_y = x, y
    total_w = max(total_w, min(PANEL_WIDEST_W, description_x + DESCRIPTION_WANTED_W + GAP))
    description_w = total_w - GAP - description_x
    if description_w < DESCRIPTION_MIN_W:
        raise SystemExit(f"the last row of sections leaves {description_w} pixels for the description strip, "
                         f"it needs {DESCRIPTION_MIN_W}")
    # A docked section fills the free end under the strip.
    for section in (s for s in all_sections if s.get("docked")):
        docked_h = row_h - DESCRIPTION_H - GAP
        if docked_h < TITLE_H + PAD + CELL_H:
            raise SystemExit(f"the last row of sections leaves {docked_h} pixels under the description strip "
                             f"for {section['name']}")
        placed.append((section, description_x, description_y + DESCRIPTION_H + GAP, description_w, docked_h))
    y += row_h + GAP
    keyboard_y = y
    total_h = y + KEYBOARD_H + GAP
    main = ['<?xml version="1.0" encoding="utf-8"?>',
            "<!-- Generated by tools/gen-gui/generate_gui.py from tools/gen-gui/Tarvex3Panel.tsv: do not edit. -->",
            # Under "rootnode", as every GUI file: the developer tools' element
            # lookup reads no other root.
            '<rootnode syntax_version="1">',
            "  <resolutions>",
            *[f'    <resolution name="{round(zoom * 100)}%" w="{round(total_w * zoom)}" '
              f'h="{round(total_h * zoom)}"/>' for zoom in ZOOM_STEPS],
            "  </resolutions>",
            "  <sharedcomponents>",
            f"    <messagemanager {MESSAGE_MANAGER_SETTINGS}/>",
            "  </sharedcomponents>",
            f'  <components x="0" y="0" w="{total_w}" h="{total_h}">',
            f'    <smartcomponent title="Panel" x="0" y="0" w="{total_w}" h="{total_h}" bg-color="{BACKGROUND}">']
    # The containers find the overlay when they are made: it comes first.
    main.append(f'      <highlight_overlay title="{HIGHLIGHT_OVERLAY}" x="0" y="0" w="{total_w}" h="{total_h}" '
                f'bg-color="{HIGHLIGHT_DIM}" hide="1" intercept-mouse="0"/>')
    main += patch_manager(all_sections, inputs, outputs, total_w, total_h)
    for section, x, y, w, h in placed:
        stem = file_stem(section["name"])
        files[f"gui_xml/{stem}.xml"] = section_file(section, w, h)
        main += highlight_container(section, x, y, w, h, stem)
    main += ["      </cablemanager>", "    </smartcomponent>"]
    toolbar = preset_browser.toolbar(GAP, GAP, total_w - 2 * GAP)
    toolbar.append(midi_learn_panel.open_button(GAP, GAP, total_w - 2 * GAP, preset_browser.TOOLBAR_ITEM_Y,
                                                preset_browser.TOOLBAR_ITEM_H, preset_info.BUTTON_LOOK))
    main += toolbar
    main += keyboard(total_w, keyboard_y)
    main.append(f'    <autoscroll-label title="{DESCRIPTION_LABEL}" x="{description_x}" y="{description_y}" '
                f'w="{description_w}" h="{DESCRIPTION_H}" {DESCRIPTION_LOOK}/>')
    # Last, so that it covers the sections while it shows.
    main += preset_browser.browser_panel(root, 0, sections_top, total_w, keyboard_y - GAP - sections_top)
    # The toolbar's preset columns drop down over the browser as well.
    main += preset_columns.columns(GAP, GAP + preset_browser.TOOLBAR_H + 2)
    main += preset_browser.search_suggestions(root)
    # Over the sections and the browser, under the pop-ups a tour may ask with.
    main += tutorial_panel.panels(total_w, total_h)
    tutorial_panel.check_legible(small_screen_zoom(total_w, total_h), DEFAULT_ZOOM, SMALLEST_TEXT_PX)
    preset_browser.check_legible(small_screen_zoom(total_w, total_h), SMALLEST_TEXT_PX)
    # Over the lower rows of sections, so that the upper ones stay within reach while mapping.
    main += macro_panel_lines(root, placed, keyboard_y)
    lower_top = lower_rows_top(placed)
    main += midi_learn_panel.panel(total_w - GAP, lower_top, keyboard_y - GAP - lower_top)
    # Under the message pop-up, which tells a refused save over it.
    main += preset_save.popup(total_w, total_h)
    main += preset_browser.popups(total_w, total_h)
    main += about_box.panel(total_w, total_h)
    # Last, so that an author draws zones over every part of the panel.
    main += tutorial_panel.zone_selection(total_w, total_h)
    main += ["  </components>", "  <actions>"] + preset_columns.connections() + about_box.connections()
    main += tutorial_panel.actions() + preset_info.connections() + playlist_panel.connections()
    main += macro_panel.connections() + midi_learn_panel.connections()
    main += tags_panel.connections(preset_browser.BROWSER, playlist_panel.BUTTON)
    main += ["  </actions>", "</rootnode>"]
    LABELS.check()
    check_panel_legible([text for name, text in files.items() if name.startswith("gui_xml/")] + toolbar +
                        [DESCRIPTION_LOOK], small_screen_zoom(total_w, total_h))
    files["Tarvex3_gui.xml"] = "\n".join(main) + "\n"
    files = {name: font_sizes_at_full_zoom(text) for name, text in files.items()}
    # The developer's widget editor is shown at 100 %: its sizes stay as written.
    files.update(widget_editor.build(root, metrics, {param["name"] for param in params}))
    return files


FONT_SIZE = re.compile(r'text-fontsize="([0-9.]+)"')
# The browser's search field, result list and filter lists take their text
# sizes at 100 % and scale them with the zoom themselves: their sizes stay as written.
FIXED_PIXEL_TAGS = ("<smartsearchbarpresetbrowser ", "<presetbrowserresultlist ", "<smartfilledcomponent ",
                    "<smartfilledbankimage ")


def font_sizes_at_full_zoom(text):
    """The description's text sizes at 100 %, from the sizes they are read at the default zoom."""
    def full(match):
        return f'text-fontsize="{round(float(match.group(1)) / DEFAULT_ZOOM, 2):g}"'
    return "".join(line if line.lstrip().startswith(FIXED_PIXEL_TAGS) else FONT_SIZE.sub(full, line)
                   for line in text.splitlines(keepends=True))


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    root = sys.argv[1]
    check = "--check" in sys.argv[2:]
    files = build(root)
    resources = os.path.join(root, "resources")
    stale = []
    for name, text in sorted(files.items()):
        path = os.path.join(resources, name)
        current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if current == text:
            continue
        stale.append(name)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
    if check and stale:
        print("not what tools/gen-gui gives: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
