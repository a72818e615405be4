"""The panel's macro knobs: one knob per macro of
tools/gen-description/Tarvex3Macros.tsv, bound to the host-visible macro
parameter ("__Macro<n>") and titled by the macro's name, a text box bound to
its name parameter ("__Macro<n>_Name"): it shows the name the mapping
configuration or the preset gives, and a double click renames the macro."""

import math
import os

from tsv_table import read_table

MACROS_TABLE = "tools/gen-description/Tarvex3Macros.tsv"
MACRO_PARENT = "Macros"
NAME_H = 16
NAME_MAX_LENGTH = 24
# A macro spans as many cells as its longest default name needs at the panel's
# text size; a longer name a user gives shrinks to fit its box.
NAME_MARGIN = 4
NAME_LOOK = ('text-font="DejaVu Sans" text-auto-reduce-fontsize="1" text-color="FFFFC860" text-justify="c" '
             'bg-color="00000000"')


def _rows(root):
    return read_table(os.path.join(root, MACROS_TABLE))


def name_span(names, cell_w, label_margin, metrics, height):
    """The cells every macro takes: the longest name, drawn at height (at 100 %), fits its box."""
    longest = max(metrics.drawn_width(name, height) for name in names)
    return max(1, math.ceil((longest + 2 * NAME_MARGIN + 2 * label_margin) / cell_w))


def macro_specs(root):
    """Each macro's name, entries and envelope points, in macro order."""
    for row in _rows(root):
        yield {"name": row[0], "entries": int(row[2]), "points": int(row[3])}


def macro_parameters(root, metrics, cell_w, label_margin, size, zoom):
    """The macro knobs as panel parameters, in macro order; size is their names' text size read at
    zoom."""
    names = [row[0] for row in _rows(root)]
    span = name_span(names, cell_w, label_margin, metrics, size / zoom)
    result = []
    for number, name in enumerate(names, 1):
        result.append({"name": f"__Macro{number}", "label": name, "title": name, "parent": MACRO_PARENT,
                       "group": f"Macro {number}", "items": 0, "item_names": [],
                       "name_param": f"__Macro{number}_Name", "name_fontsize": size, "span": span})
    return result


def is_macro(param):
    return "name_param" in param


def macro_widget(param, x, y, w, knob, knob_look, label_margin):
    """A macro's knob and, under it, the text box of its name, across the cells it spans."""
    name = param["name"]
    name_y = y + knob + 2
    return [f'<softknob title="{name}" param="{name}" x="{x + (w - knob) // 2}" y="{y}" '
            f'w="{knob}" h="{knob}" {knob_look}/>',
            f'<textbox title="{param["name_param"]}" param="{param["name_param"]}" editable="1" '
            f'dont-edit-on-simple-click="1" hide-editor-if-not-focused="1" justify-text-editor="1" '
            f'max-length="{NAME_MAX_LENGTH}" x="{x + label_margin}" y="{name_y}" '
            f'w="{w - 2 * label_margin}" h="{NAME_H}" text-fontsize="{param["name_fontsize"]}" {NAME_LOOK}/>']
