"""The developer's widget editor: its GUI description
(resources/gui_xml/gui-widget-editor-generated.xml) and its template catalog
(resources/gui_xml/widgetEditorTemplatesGenerated/<category>/<name>.xml)
from WidgetTemplates.tsv and WidgetTemplateStyles.tsv.

A template file holds the component element, then, after a comma each, the
predefined styles it uses (each followed by the style it inherits from).

The generator refuses a template that does not fit the smallest catalog
tile, one bound to a parameter the parameter table lacks, a text that does not read whole in its box, a style that no table row
defines, a category with fewer than two templates (a lone tile would grow
past the grid's height) and a GUI element outside the window.
"""

import os
import re
from xml.sax.saxutils import quoteattr

GUI_FILE = "gui_xml/gui-widget-editor-generated.xml"
TEMPLATE_FOLDER = "gui_xml/widgetEditorTemplatesGenerated"
TEMPLATES_TABLE = "WidgetTemplates.tsv"
STYLES_TABLE = "WidgetTemplateStyles.tsv"

WINDOW_W = 1040
WINDOW_H = 720
MARGIN = 20
TAB_Y = 10
TAB_W = 150
TAB_H = 30
PANEL_Y = 50
PANEL_H = WINDOW_H - PANEL_Y
BUTTON_W = 120
BUTTON_H = 30
SMALL_BUTTON_W = 90
ROW_H = 24
# The catalog's grid: tiles per row and the space the panel leaves around
# each (WidgetEditorCatalogPanel's kColumns, kSpacing), two rows a page.
GRID_COLUMNS = 4
GRID_ROWS = 2
TILE_SPACING = 20
GRID_W = WINDOW_W - 2 * MARGIN
GRID_H = PANEL_H - 2 * MARGIN - BUTTON_H - MARGIN
# The tile's title strip (WidgetTemplateComponent: 30 pixels, text 16) covers
# the top of the preview; a template is centred in the tile and must clear it.
TILE_TITLE_H = 30
TILE_TITLE_W = 120
TILE_TITLE_FONT_SIZE = 16
PREVIEW_W = 480
PREVIEW_H = 290
EDITOR_H = PANEL_H - PREVIEW_H - 3 * MARGIN - ROW_H
STYLE_X = MARGIN + PREVIEW_W + MARGIN
STYLE_W = WINDOW_W - STYLE_X - MARGIN

FONT = "DejaVu Sans"
BACKGROUND = "FF1B1B20"
PANEL_BG = "FF222228"
TEXT_COLOUR = "FFE6E6E6"
DIM_TEXT = "FFA0A0A8"
CODE_BG = "FF101014"
BUTTON_LOOK = (f'bg-color="FF3A3A3A" bg-active-color="FFC07020" text-color="{TEXT_COLOUR}" '
               f'text-font="{FONT}" text-fontsize="12" rounded-corners="1" rounded-corners-size="3" monostable="1"')
TAB_LOOK = (f'bg-color="FF2A2A30" text-color="{TEXT_COLOUR}" text-font="{FONT}" text-fontsize="13" '
            'rounded-corners="1" rounded-corners-size="3" monostable="1"')
LABEL_LOOK = f'text-color="{DIM_TEXT}" text-font="{FONT}" text-fontsize="12" text-justify="l"'
CODE_LOOK = (f'bg-color="{CODE_BG}" text-font="{FONT}" text-fontsize="12" editable="1" multiline="1" '
             'return-starts-new-line="0" show-scrollbar="1" border="1" border-color="FF3A3A40" border-thickness="1"')
BUTTON_FONT_SIZE = 12
LABEL_FONT_SIZE = 12
# Room a button's text needs beside it (rounded ends, a little air).
TEXT_MARGIN = 8


def read_rows(root, name, columns):
    path = os.path.join(root, "tools", "gen-gui", name)
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) < columns:
                raise SystemExit(f"{name}:{number}: {columns} columns wanted, {len(cells)} given")
            rows.append(cells + [""] * (columns + 1 - len(cells)))
    return rows


def smallest_tile():
    """The side of the smallest tile the catalog shows (a full row)."""
    return GRID_W // GRID_COLUMNS - TILE_SPACING


def check_text(metrics, text, width, size, what):
    if text and metrics.drawn_width(text, size) + TEXT_MARGIN > width:
        raise SystemExit(f"{what}: the text {text!r} does not fit its {width} pixels")


def styles_of(title, styles):
    """The style named title (its own name, before any colon) and the chain it inherits from."""
    chain = []
    name = title
    while name:
        found = next((full for full in styles if full.split(":")[0] == name), None)
        if found is None:
            raise SystemExit(f"{STYLES_TABLE}: no style {name} (used by {title})")
        if found in chain:
            raise SystemExit(f"{STYLES_TABLE}: style {found} inherits from itself")
        chain.append(found)
        name = found.split(":", 1)[1] if ":" in found else ""
    return chain


def template_text(row, styles):
    _, name, tag, w, h, text, style, attributes = row[:8]
    parts = [f"<{tag} title={quoteattr(name)} x=\"0\" y=\"0\" w=\"{w}\" h=\"{h}\""]
    if text:
        parts.append(f"text={quoteattr(text)}")
    if style:
        parts.append(f"predefined-style={quoteattr(style)}")
    if attributes:
        parts.append(attributes)
    elements = [" ".join(parts) + "/>"]
    for full in styles_of(style, styles) if style else []:
        elements.append(f"<predefined-style title={quoteattr(full)} {styles[full]}/>")
    return ",\n".join(elements) + "\n"


def font_size_of(style, styles):
    for full in styles_of(style, styles) if style else []:
        for attribute in styles[full].split():
            if attribute.startswith('text-fontsize="'):
                return float(attribute.split('"')[1])
    return LABEL_FONT_SIZE


PARAM = re.compile(r'param="([^"]*)"')


def templates(root, metrics, parameter_names):
    styles = {row[0]: row[1] for row in read_rows(root, STYLES_TABLE, 2)}
    files = {}
    per_category = {}
    tile = smallest_tile()
    for row in read_rows(root, TEMPLATES_TABLE, 7):
        category, name, _, w, h, text, style = row[:7]
        w, h = int(w), int(h)
        # Centred in the tile, clear of its title strip.
        if w > tile or h > tile - 2 * TILE_TITLE_H:
            raise SystemExit(f"{TEMPLATES_TABLE}: {category}/{name} ({w}x{h}) does not fit a {tile}-pixel tile")
        check_text(metrics, text, w, font_size_of(style, styles), f"{category}/{name}")
        for param in PARAM.findall(row[7]):
            if param not in parameter_names:
                raise SystemExit(f"{TEMPLATES_TABLE}: {category}/{name} names no parameter of the table: {param}")
        check_text(metrics, name.upper(), TILE_TITLE_W, TILE_TITLE_FONT_SIZE, f"{category}/{name} tile title")
        per_category.setdefault(category, []).append(name)
        files[f"{TEMPLATE_FOLDER}/{category}/{name}.xml"] = template_text(row, styles)
    for category, names in per_category.items():
        check_text(metrics, category.upper(), TILE_TITLE_W, TILE_TITLE_FONT_SIZE, f"category {category}")
        if len(names) < 2:
            raise SystemExit(f"{TEMPLATES_TABLE}: category {category} needs two templates at least")
        if len(set(names)) != len(names):
            raise SystemExit(f"{TEMPLATES_TABLE}: category {category} names a template twice")
    if len(per_category) < 2:
        raise SystemExit(f"{TEMPLATES_TABLE}: two categories at least")
    # Two tiles side by side are the largest: they must fit the grid's height.
    if GRID_W // 2 - TILE_SPACING > GRID_H:
        raise SystemExit("two catalog tiles side by side are taller than the grid")
    if GRID_ROWS * (tile + TILE_SPACING) > GRID_H:
        raise SystemExit("two rows of catalog tiles do not fit the grid")
    return files


class Gui:
    """The elements of the widget editor's GUI, each checked against its parent's box."""

    def __init__(self, metrics):
        self.metrics = metrics
        self.lines = []

    def element(self, indent, tag, title, x, y, w, h, parent_w, parent_h, look="", text="", size=0, end="/>"):
        if x < 0 or y < 0 or x + w > parent_w or y + h > parent_h:
            raise SystemExit(f"widget editor GUI: {title} ({x}, {y}, {w}, {h}) lies outside its parent")
        if text:
            check_text(self.metrics, text, w, size, f"widget editor GUI: {title}")
        attributes = f'title={quoteattr(title)} x="{x}" y="{y}" w="{w}" h="{h}"'
        if text:
            attributes += f" text={quoteattr(text)}"
        if look:
            attributes += " " + look
        self.lines.append(" " * indent + f"<{tag} {attributes}{end}")

    def close(self, indent, tag):
        self.lines.append(" " * indent + f"</{tag}>")


def gui(metrics):
    g = Gui(metrics)
    W, H, P = WINDOW_W, WINDOW_H, PANEL_H
    g.lines += ['<?xml version="1.0" encoding="utf-8"?>',
                "<!-- Generated by tools/gen-gui/widget_editor.py: do not edit. -->",
                '<gui syntax_version="1">',
                "  <resolutions>",
                f'    <resolution name="100%" w="{W}" h="{H}"/>',
                "  </resolutions>",
                f'  <components x="0" y="0" w="{W}" h="{H}">']
    g.element(4, "button", "open-templates-panel-button", MARGIN, TAB_Y, TAB_W, TAB_H, W, H, TAB_LOOK,
              "Templates", 13)
    g.element(4, "button", "open-advanced-editor-panel-button", MARGIN + TAB_W + MARGIN // 2, TAB_Y, TAB_W,
              TAB_H, W, H, TAB_LOOK, "Advanced", 13)
    # The catalog.
    g.element(4, "smartcomponent", "catalog-panel", 0, PANEL_Y, W, P, W, H, f'bg-color="{PANEL_BG}"', end=">")
    g.element(6, "flex-horizontal", "catalog-templates", MARGIN, MARGIN, GRID_W, GRID_H, W, P,
              'wrap="wrap" horizontal-align="space-around" align-content="space-around" align-items="flex-start"')
    buttons_y = P - MARGIN - BUTTON_H
    g.element(6, "button", "catalog-templates-previous-button", MARGIN, buttons_y, BUTTON_W, BUTTON_H, W, P,
              BUTTON_LOOK + ' hide="1"', "Previous", BUTTON_FONT_SIZE)
    g.element(6, "button", "catalog-templates-back-button", W // 2 - BUTTON_W // 2, buttons_y, BUTTON_W, BUTTON_H,
              W, P, BUTTON_LOOK + ' hide="1"', "Categories", BUTTON_FONT_SIZE)
    g.element(6, "button", "catalog-templates-next-button", W - MARGIN - BUTTON_W, buttons_y, BUTTON_W, BUTTON_H,
              W, P, BUTTON_LOOK + ' hide="1"', "Next", BUTTON_FONT_SIZE)
    g.close(4, "smartcomponent")
    # The advanced panel: preview and component text on the left, styles on the right.
    g.element(4, "smartcomponent", "advanced-editor-panel", 0, PANEL_Y, W, P, W, H,
              f'bg-color="{PANEL_BG}" hide="1"', end=">")
    g.element(6, "smartcomponent", "widget-previewer", MARGIN, MARGIN // 2, PREVIEW_W, PREVIEW_H, W, P,
              f'bg-color="{CODE_BG}" text-font="{FONT}" text-fontsize="14" text-justify="c"')
    row_y = MARGIN // 2 + PREVIEW_H + MARGIN // 2
    g.element(6, "smartcomponent", "component-editor-filename", MARGIN, row_y,
              PREVIEW_W - SMALL_BUTTON_W - MARGIN // 2, ROW_H, W, P, LABEL_LOOK)
    g.element(6, "button", "component-editor-save", MARGIN + PREVIEW_W - SMALL_BUTTON_W, row_y, SMALL_BUTTON_W,
              ROW_H, W, P, BUTTON_LOOK, "Save", BUTTON_FONT_SIZE)
    editor_y = row_y + ROW_H + MARGIN // 2
    g.element(6, "codebox", "component-editor", MARGIN, editor_y, PREVIEW_W, P - editor_y - MARGIN // 2, W, P,
              CODE_LOOK)
    count_w = 40
    g.element(6, "smartcomponent", "style-editor-filename", STYLE_X, MARGIN // 2,
              STYLE_W - count_w - MARGIN // 2, ROW_H, W, P, LABEL_LOOK)
    g.element(6, "smartcomponent", "style-editor-button-notifications", STYLE_X + STYLE_W - count_w, MARGIN // 2,
              count_w, ROW_H, W, P, f'text-color="{TEXT_COLOUR}" text-font="{FONT}" text-fontsize="12" '
              'bg-color="FFC07020" rounded-corners="1" rounded-corners-size="8" text-justify="c" hide="1"')
    buttons_y = MARGIN // 2 + ROW_H + MARGIN // 2
    for index, (title, text) in enumerate((("style-editor-previous", "Previous"), ("style-editor-next", "Next"),
                                           ("style-editor-save", "Save"))):
        g.element(6, "button", title, STYLE_X + index * (SMALL_BUTTON_W + MARGIN // 2), buttons_y, SMALL_BUTTON_W,
                  ROW_H, W, P, BUTTON_LOOK + ' hide="1"', text, BUTTON_FONT_SIZE)
    g.element(6, "button", "erase-all-button", STYLE_X + STYLE_W - SMALL_BUTTON_W, buttons_y, SMALL_BUTTON_W,
              ROW_H, W, P, BUTTON_LOOK + ' hide="1"', "Erase All", BUTTON_FONT_SIZE)
    style_y = buttons_y + ROW_H + MARGIN // 2
    g.element(6, "codebox", "style-editor", STYLE_X, style_y, STYLE_W, P - style_y - MARGIN // 2, W, P, CODE_LOOK)
    g.close(4, "smartcomponent")
    # The side panel: the panels hide it whenever one of them is shown.
    g.element(4, "smartcomponent", "side-panel", W - MARGIN - 200, PANEL_Y, 200, P - MARGIN, W, H,
              f'bg-color="{PANEL_BG}" hide="1"')
    g.lines += ["  </components>", "</gui>"]
    return "\n".join(g.lines) + "\n"


def build(root, metrics, parameter_names):
    files = templates(root, metrics, parameter_names)
    files[GUI_FILE] = gui(metrics)
    return files
