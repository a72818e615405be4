"""The scrolling box a filter list of the browser lies in, for preset_browser.py
and preset_info.py: the list takes the height of its rows, the box fits
itself to the list up to its own height and scrolls the rest, a scrollbar
beside the list.
"""

# The scrollbar keeps its width at every zoom: the box leaves it twice its
# width beside the list, which the smallest zoom needs.
SCROLLBAR_W = 8
MARGIN_W = 2 * SCROLLBAR_W
LOOK = (f'zooming="0" scroll-x-on-drag="0" show-scrollbar="vertical" scrollbar-width="{SCROLLBAR_W}" '
        'adapt-to-children-height="1"')


def list_height(rows, item_h, pad):
    """The height a filter list takes for its rows: a pixel a row and the padding around them."""
    return rows * (item_h + 1) + (rows + 1) * pad


def lines(tag, name, x, y, list_w, h, look, indent="      "):
    """The lines of the list `name` (a `tag` element) in its box at (x, y), h high at most."""
    return [f'{indent}<zoomablecomponent title="{name} Box" x="{x}" y="{y}" w="{list_w + MARGIN_W}" h="{h}" '
            f'max-height="{h}" attached_comp="{name}" {LOOK}>',
            f'{indent}  <{tag} title="{name}" x="0" y="0" w="{list_w}" h="{h}" {look}/>',
            f'{indent}</zoomablecomponent>']
