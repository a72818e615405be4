"""The panel's oscilloscope section: a stream feedback tracer over the
engine's feedback streams.

Its row of Tarvex3Panel.tsv names the stream parameters instead of groups
("streams:" and the names separated by "|"): the first is drawn as the audio
envelope, the others as value lines. The columns field is "-": the section has
no grid of its own but fills the free end of the last row of sections under
the description strip.
"""

from xml.sax.saxutils import quoteattr

STREAMS_PREFIX = "streams:"
# The tracer's own time base; its x grid lines are written in seconds from the
# left edge: one a second.
SECONDS_SHOWN = 3
X_GRID_LINES = ",".join(str(second) for second in range(1, SECONDS_SHOWN))
TRACER_LOOK = ('bipolar="1" y-relative-padding="0.05" '
               'AudioStream0-color="FF40A0FF" AudioStream0-line-color="FF90D0FF" AudioStream0-line-thickness="1" '
               f'grid-lines-color="30FFFFFF" grid-lines-thickness="1" x-grid-lines="{X_GRID_LINES}" '
               'y-grid-lines="-0.5,0.5" border-color="60FFFFFF"')
VALUE_COLOURS = ("FFFFA040", "FF70E070", "FFE070E0")


def is_scope(groups):
    return groups.startswith(STREAMS_PREFIX)


def section(name, colour, groups):
    """The section's record, like the other sections' but docked and with its streams."""
    streams = [stream for stream in groups[len(STREAMS_PREFIX):].split("|") if stream]
    return {"name": name, "columns": 0, "colour": colour, "selectors": [], "params": [], "outputs": [],
            "streams": streams, "docked": True}


def check_streams(all_sections, editor_parameters):
    """Refuses a scope whose streams are no internal editor parameters, or that has none."""
    for scope in all_sections:
        if not scope.get("docked"):
            continue
        if not scope["streams"]:
            raise SystemExit(f"the scope section {scope['name']} names no stream parameter")
        missing = [name for name in scope["streams"] if name not in editor_parameters]
        if missing:
            raise SystemExit("the scope streams " + ", ".join(missing) +
                             " are not internal editor parameters of Tarvex3Params.tsv")


def tracer_lines(scope, x, y, w, h):
    """The tracer element: one audio stream, then the value streams."""
    values = scope["streams"][1:]
    attributes = [f'title="{scope["name"]} Tracer" x="{x}" y="{y}" w="{w}" h="{h}"',
                  f'nb-audio-streams="1" nb-val-streams="{len(values)}" nb-seconds-shown="{SECONDS_SHOWN}"',
                  TRACER_LOOK]
    attributes += [f'ValStream{n}-color="{VALUE_COLOURS[n % len(VALUE_COLOURS)]}" ValStream{n}-line-thickness="1.5"'
                   for n in range(len(values))]
    lines = [f'<streamfeedbacktracer {" ".join(attributes)}>',
             f'  <multiple_params param={quoteattr(scope["streams"][0])} title="AudioStream0"/>']
    lines += [f'  <multiple_params param={quoteattr(name)} title="ValStream{n}"/>' for n, name in enumerate(values)]
    lines.append("</streamfeedbacktracer>")
    return lines
