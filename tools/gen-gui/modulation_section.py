"""The panel's modulation section: the engine outputs it offers as drag
sources, its destinations as drop targets around a modulation knob of the
destination's parameter, the source editor that pops up under a destination
(hidden until then), the row of buttons that chooses which source the knobs
show, and the modulation manager that ties them to the current-source and
current-destination selectors. The engine has no matrix: a pair is the
destination input whose cable carries the source, its amount that input's
own (0 for none), so the editor and the manager are given the routes
("mod-source-cables", "mod-inputs"). Everything is read from
tools/gen-description/Tarvex3Modulation.tsv; generate_gui.py places the
section like any other and calls these functions."""

import os
from xml.sax.saxutils import quoteattr

from tsv_table import read_table

SECTION = "Modulation"
TABLE = "tools/gen-description/Tarvex3Modulation.tsv"
CONTAINER = "Mod Matrix"
EDITOR = "Mod Editor"
MANAGER = "Modulation Manager"
CURRENT_SOURCE = "Mod_CurrentSource"
CURRENT_DEST = "Mod_CurrentDest"
# A cable carries engine source k as item k + 2 of 64.
CABLE_ITEM_SPAN = 64
FIRST_SOURCE_ITEM = 2
# The section shares the last row with the keyboard and effects sections and
# leaves the description strip its width: two columns, a source per cell (its
# drag button and the small button that shows its amounts on the knobs), then
# a destination knob per cell. A destination's title and a source's name are
# drawn at the labels' size; the panel forms of those too wide for their boxes
# come from tools/gen-gui/Tarvex3Labels.tsv, as every label's. A source's
# button leaves its name the labels' margin each side and is as high as the
# text's ascent and descent at the 60 % step labels are read at (9 pixels),
# so that "Velocity" keeps air around it and its "y" whole.
COLUMNS = 2
CELL_W = 76
LABEL_MARGIN = 2
SOURCE_H = 16
SHOW_W = 14
SOURCE_GAP = 2
SOURCE_W = CELL_W - SHOW_W - 3
DEST_KNOB = 26
DEST_LABEL_H = 14
DEST_H = DEST_KNOB + DEST_LABEL_H
ROW_GAP = 4
EDITOR_KNOB = 30
EDITOR_MARGIN = 4
# The source editor's clear margin around its background (its bounds reach
# this far past the background on every side).
EDITOR_BG_MARGIN = 15
DEFAULT_SOURCE_COLOUR = "FF3A3A3A"
SOURCE_TEXT_COLOUR = "FF101010"
SHOW_TEXT = "\u25cf"


def read(root):
    """(sources, destinations): dicts with name, title and colour or param."""
    sources, destinations = [], []
    for kind, engine, name, title, panel in read_table(os.path.join(root, TABLE)):
        if kind == "source":
            cable = (int(engine) + FIRST_SOURCE_ITEM) / CABLE_ITEM_SPAN
            sources.append({"name": name, "title": title, "colour": panel, "cable": cable})
        else:
            inputs = [tuple(pair.split(":")) for pair in engine.split("|")]
            if not inputs or any(len(pair) != 2 for pair in inputs):
                raise SystemExit(f"{TABLE}: {name}: inputs must be cable:amount separated by |")
            destinations.append({"name": name, "title": title, "param": panel, "inputs": inputs})
    return sources, destinations


def first_amount(destination):
    """The parameter a destination's amount entries start on: its first input's amount."""
    return destination["inputs"][0][1]


def routes(sources, destinations):
    """The attributes that give the editor and the manager the pairs' cables and amounts."""
    cables = ",".join(f'{source["cable"]:g}' for source in sources)
    inputs = ";".join("|".join(f"{cable}:{amount}" for cable, amount in d["inputs"]) for d in destinations)
    return f'mod-source-cables="{cables}" mod-inputs="{inputs}"'


def rows(count):
    return -(-count // COLUMNS)


def sources_height(sources):
    return rows(len(sources)) * (SOURCE_H + SOURCE_GAP)


def editor_height():
    return EDITOR_KNOB + 2 * EDITOR_MARGIN


def inner_height(sources, destinations):
    # Room under the last row of destinations for the source editor, which
    # opens under its destination when it fits there (its background starts
    # at the destination's bottom, its bounds reach a clear margin further):
    # above the last row it would cover the row before and show its amount
    # over another destination.
    room = editor_height() + EDITOR_BG_MARGIN
    return sources_height(sources) + ROW_GAP + rows(len(destinations)) * DEST_H + room


def size(sources, destinations, layout):
    """The section's width and height."""
    width = 2 * layout["pad"] + COLUMNS * CELL_W
    height = layout["title_h"] + inner_height(sources, destinations) + layout["pad"]
    return width, height


def cell(index):
    return index % COLUMNS * CELL_W, index // COLUMNS


def components(sources, destinations, layout, width):
    """The lines inside the section file's components, below its title."""
    pad, title_h, font, text_colour = layout["pad"], layout["title_h"], layout["font"], layout["text_colour"]
    first = first_amount(destinations[0])
    inner_w = width - 2 * pad
    lines = [f'<draggable_modulation_container title="{CONTAINER}" x="{pad}" y="{title_h}" w="{inner_w}" '
             f'h="{inner_height(sources, destinations)}">']
    for index, source in enumerate(sources):
        x, row = cell(index)
        y = row * (SOURCE_H + SOURCE_GAP)
        lines.append(f'  <modulation_drag_source title="Mod Src {source["name"]}" source-index="{index}" '
                     f'x="{x + 1}" y="{y}" w="{SOURCE_W}" h="{SOURCE_H}" '
                     f'bg-color="{source["colour"]}" text={quoteattr(layout["button_text"](source["title"], SOURCE_W))} '
                     f'text-color="{SOURCE_TEXT_COLOUR}" text-font="{font}" '
                     f'text-fontsize="{layout["label_font_size"]}" text-auto-reduce-fontsize="1"/>')
        lines.append(f'  <buttoncontrolled title="Mod Show {source["name"]}" param="{CURRENT_SOURCE}" '
                     f'x="{x + CELL_W - SHOW_W - 1}" y="{y}" w="{SHOW_W}" h="{SOURCE_H}" '
                     f'bg-color="{DEFAULT_SOURCE_COLOUR}" text="{SHOW_TEXT}" '
                     f'text-color="{text_colour}" text-font="{font}" text-fontsize="{layout["label_font_size"]}"/>')
    top = sources_height(sources) + ROW_GAP
    for index, destination in enumerate(destinations):
        x, row = cell(index)
        y = top + row * DEST_H
        lines += [f'  <modulation_drag_dest title="Mod Dest {destination["name"]}" dest-index="{index}" '
                  f'source-editor-name="{EDITOR}" x="{x}" y="{y}" w="{CELL_W}" h="{DEST_H}">',
                  f'    <softknob title="Mod Knob {destination["name"]}" type="modulation" '
                  f'param="{destination["param"]}" x="{(CELL_W - DEST_KNOB) // 2}" y="0" w="{DEST_KNOB}" '
                  f'h="{DEST_KNOB}" mod-amount-neutral="0" {layout["knob_look"]}>',
                  f'      <multiple_params param="{first_amount(destination)}" title="mod-amount"/>',
                  "    </softknob>",
                  f'    <label title="Mod Dest {destination["name"]} Label" x="{LABEL_MARGIN}" y="{DEST_KNOB}" '
                  f'w="{CELL_W - 2 * LABEL_MARGIN}" '
                  f'h="{DEST_LABEL_H}" text={quoteattr(layout["label_text"](destination["title"], CELL_W))} '
                  f'text-font="{font}" text-fontsize="{layout["label_font_size"]}" {layout["label_shrink"]} '
                  f'text-color="{text_colour}" '
                  'text-justify="c"/>',
                  "  </modulation_drag_dest>"]
    editor_h = editor_height()
    # The pop-up lives in the container: at most as wide as the section.
    editor_w = min(inner_w, len(sources) * (EDITOR_KNOB + EDITOR_MARGIN) + EDITOR_MARGIN)
    colours = ",".join("0x" + source["colour"] for source in sources)
    lines += [f'  <source-editor-with-matrix title="{EDITOR}" nb-src="{len(sources)}" nb-dest="{len(destinations)}" '
              f'knob-size="{EDITOR_KNOB}" bg-margin="{EDITOR_BG_MARGIN}" '
              f'margin="{EDITOR_MARGIN}" x="0" y="0" w="{editor_w}" h="{editor_h}" src-colors="{colours}" '
              f'{routes(sources, destinations)} hide="1">',
              f'    <multiple_params param="{first}" title="first-amount"/>',
              f'    <multiple_params param="{CURRENT_SOURCE}" title="current-mod-src"/>',
              f'    <multiple_params param="{CURRENT_DEST}" title="current-mod-dest"/>',
              f'    <smartcomponent title="{EDITOR} Background" x="0" y="0" w="{editor_w}" h="{editor_h}" '
              'bg-color="FF101014">']
    lines += [f'      <softknob title="{EDITOR} Amount {index + 1}" param="{first}" x="0" y="0" '
              f'w="{EDITOR_KNOB}" h="{EDITOR_KNOB}" {layout["knob_look"]}/>' for index in range(len(sources))]
    lines += ["    </smartcomponent>", "  </source-editor-with-matrix>", "</draggable_modulation_container>"]
    return lines


def actions(sources, destinations, assigned_colour):
    """The section file's actions: the manager over the buttons and knobs above."""
    lines = [f'<modulationmanager title="{MANAGER}" src-color-assigned="{assigned_colour}" '
             f'src-color-default="{DEFAULT_SOURCE_COLOUR}" {routes(sources, destinations)}>',
             f'  <multiple_params param="{first_amount(destinations[0])}" title="first-amount"/>',
             f'  <multiple_params param="{CURRENT_SOURCE}" title="current-mod-src"/>',
             f'  <multiple_params param="{CURRENT_DEST}" title="current-mod-dest"/>']
    lines += [f'  <src title="Mod Show {source["name"]}"/>' for source in sources]
    lines += [f'  <dest title="Mod Knob {destination["name"]}"/>' for destination in destinations]
    lines.append("</modulationmanager>")
    return lines
