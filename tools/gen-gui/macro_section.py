"""The panel's macro knobs: one knob per macro of
tools/gen-description/Tarvex3Macros.tsv, bound to the host-visible macro
parameter ("__Macro<n>") and titled by the macro's name, a text box bound to
its name parameter ("__Macro<n>_Name"): it shows the name the mapping
configuration or the preset gives, and a double click renames the macro."""

import os

MACROS_TABLE = "tools/gen-description/Tarvex3Macros.tsv"
MACRO_PARENT = "Macros"
NAME_H = 16
NAME_MAX_LENGTH = 24
# The names are drawn as large as the longest default name allows in a cell.
NAME_FONT_SIZES = (10, 9, 8, 7)
NAME_MARGIN = 4
NAME_LOOK = ('text-font="DejaVu Sans" text-auto-reduce-fontsize="1" text-color="FFFFC860" text-justify="c" '
             'bg-color="00000000"')


def _rows(root):
    with open(os.path.join(root, MACROS_TABLE), encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


def name_font_size(names, width, metrics):
    """The largest of NAME_FONT_SIZES at which every name fits the width."""
    for size in NAME_FONT_SIZES:
        if all(metrics.width(name, size) <= width - 2 * NAME_MARGIN for name in names):
            return size
    raise SystemExit(f"the macro names {names} do not fit a {width}-pixel cell")


def macro_parameters(root, metrics, name_width):
    """The macro knobs as panel parameters, in macro order."""
    names = [row[0] for row in _rows(root)]
    size = name_font_size(names, name_width, metrics)
    result = []
    for number, name in enumerate(names, 1):
        result.append({"name": f"__Macro{number}", "label": name, "title": name, "parent": MACRO_PARENT,
                       "group": f"Macro {number}", "items": 0, "item_names": [],
                       "name_param": f"__Macro{number}_Name", "name_fontsize": size})
    return result


def is_macro(param):
    return "name_param" in param


def macro_widget(param, x, y, w, knob, knob_look, cell_w, label_margin):
    """A macro's knob and, under it, the text box of its name."""
    name = param["name"]
    name_y = y + knob + 2
    return [f'<softknob title="{name}" param="{name}" x="{x + (cell_w - knob) // 2}" y="{y}" '
            f'w="{knob}" h="{knob}" {knob_look}/>',
            f'<textbox title="{param["name_param"]}" param="{param["name_param"]}" editable="1" '
            f'dont-edit-on-simple-click="1" hide-editor-if-not-focused="1" justify-text-editor="1" '
            f'max-length="{NAME_MAX_LENGTH}" x="{x + label_margin}" y="{name_y}" '
            f'w="{w - 2 * label_margin}" h="{NAME_H}" text-fontsize="{param["name_fontsize"]}" {NAME_LOOK}/>']
