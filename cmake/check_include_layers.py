#!/usr/bin/env python3
"""Fails when a source folder includes a folder that is not below it.

Usage: check_include_layers.py <source root>

Every library source (tests, benchmarks and fuzzers are left out: they may
reach into what they test) belongs to the first layer in LAYERS whose path
prefix matches it. Each layer lists the layers it stands on directly; a quoted
include of a project header is allowed when the header is in the same layer or
in a layer reachable through those lists. A source folder that no layer matches
fails too, so that a new folder is placed in the table deliberately. The rows
folded onto their top folders (the folders under a library's src/) must not
reach each other either: a view folder stands above the models it uses.

    check_include_layers.py --why <layer> <layer>

prints the chain of layers through which the first may include the second.

The lower libraries export only their own include root (INCLUDE_ROOTS): their
headers are written relative to it ("log/CLog.h", not "basictools/log/CLog.h";
scripts/rewrite-includes rewrites the old form), in tests too. An include is
found as the compiler finds it: beside the including file, then in the project
root and the include roots; one that names files in two roots fails, since
which one it reaches depends on the order of the include paths.
"""

import os
import re
import sys

# (layer, path prefix of its sources, the layers it stands on directly: it
# may include those and what they stand on; None for any layer).
# The first matching prefix wins, so more specific prefixes come first.
LAYERS = [
    ("platform", "platform/", []),
    ("processor-interface", "processor/include/", []),
    # What the plug-in's AAX editor view shares with the AAX shim: interfaces only.
    ("aaxshim-interface", "aaxshim/include/", []),
    # The AAX interface the shim and an AAX host exchange.
    ("aax-api", "aaxshim/aax/", []),
    ("basictools", "basictools/", ["platform", "processor-interface"]),
    ("ziptool", "ziptool/", ["basictools"]),
    # The messaging library on local sockets (server and client).
    ("ipc", "ipc/", ["basictools"]),
    # The sound engine, bottom up.
    ("engine-tables", "processor/src/tables/", ["basictools"]),
    ("engine-core", "processor/src/engine/", ["engine-tables"]),
    ("engine-params", "processor/src/params/", ["engine-core"]),
    ("engine-processor", "processor/src/processor/", ["engine-params"]),
    ("engine-modules", "processor/src/modules/", ["engine-core"]),
    # The UI framework, bottom up.
    ("jql-undo", "jucequenmarlib/src/Undo/", []),
    # The sound-design window and its views on the sound-designer controller (never the reverse).
    ("jql-sounddesign-views", "jucequenmarlib/src/PresetBrowser/SoundDesign/Views/", ["jql-sounddesign"]),
    # The sound-designer mode's controller on the preset manager, the browser's controller and the samples.
    ("jql-sounddesign", "jucequenmarlib/src/PresetBrowser/SoundDesign/", ["jql-presetbrowser", "jql-samples"]),
    # The widget editor window on its panels; the panels on the GUI builder
    # (the lookup of an element in the GUI files), the buttons and code boxes.
    ("jql-widgeteditor", "jucequenmarlib/src/debug/WidgetEditor/", ["jql-widgeteditor-panels"]),
    ("jql-widgeteditor-panels", "jucequenmarlib/src/debug/WidgetEditorPanel/", ["jql-builder", "jql-buttons"]),
    # The tutorial editor's model: the steps, the zone overlay and the tutorial files.
    ("jql-debug-tutoeditor", "jucequenmarlib/src/debug/TutoEditor/",
     ["jql-tutorials-zoneselection", "jql-tutorials-action", "jql-builder"]),
    # The debug window's panels (shared field, title and button, the two
    # inspectors, the log level editor) on the buttons and the widget base.
    ("jql-debug-inspectors", "jucequenmarlib/src/debug/Inspectors/", ["jql-buttons"]),
    # The component previewer builds components with the instrument's UI builder.
    ("jql-debug-previewer", "jucequenmarlib/src/debug/Previewer/", ["jql-builder"]),
    # The debug tool's controller and window inspect the editor's views.
    ("jql-debug-tool", "jucequenmarlib/src/debug/DebugTool/", ["jql-debug-inspectors", "jql-views"]),
    # The basic UI builder: the developer tools' GUIs on the basic model.
    ("jql-basics", "jucequenmarlib/src/basics/", ["jql-composedtags", "jql-userpresets-basicmodel"]),
    # The developer tools joined: the debug window's hooks to the widget
    # editor, its basic builder and the instrument's previewer.
    ("jql-debug-tools", "jucequenmarlib/src/debug/Tools/",
     ["jql-debug-tool", "jql-widgeteditor", "jql-debug-previewer", "jql-basics"]),
    ("jql-debug", "jucequenmarlib/src/debug/", ["basictools"]),
    ("jql-preset", "jucequenmarlib/src/Preset/", ["ziptool", "jql-undo"]),
    # The multi-column browsers' model (tree, rule files, file tree, user folders) on the preset names.
    ("jql-mcb-model", "jucequenmarlib/src/MultiColumnBrowser/", ["jql-preset"]),
    # The preset browser's views (toolbar, search field, filter lists, the
    # editable button, multi-part loader groups, the preset drop target) on
    # the preset interfaces, the browser's controllers, the preset drag
    # sources' interface, the GUI's shared pop-ups, the buttons and the
    # widget base; the multi-part loader records its steps in the undo history;
    # the list of tags stands on the playlists' list view base (and through
    # it on the shared pop-ups).
    ("jql-presetbrowser-views", "jucequenmarlib/src/PresetBrowser/Views/",
     ["jql-sounddesign-views", "jql-playlist-views"]),
    # The developer tools' stand-alone parameter model on the parameter interfaces.
    ("jql-userpresets-basicmodel", "jucequenmarlib/src/UserPresets/BasicModel/", ["jql-declarative", "jql-preset"]),
    # The views of the playlists on the browser's controller and the widget
    # base; the live panel scrolls in zoomable containers.
    ("jql-playlist-views", "jucequenmarlib/src/PresetBrowser/PlaylistViews/", ["jql-dialogs", "jql-presetbrowser"]),
    # The sound store's views (its preset list and header, the pack page, the
    # pack grid on the browser's filter list) on its models and the widgets.
    ("jql-soundstore-views", "jucequenmarlib/src/SoundStore/Views/",
     ["jql-soundstore", "jql-presetbrowser-views", "jql-displays"]),
    # The sound store's models stand on the preset browser's controller (its base) and the database.
    ("jql-soundstore", "jucequenmarlib/src/SoundStore/", ["jql-presetbrowser"]),
    # The browser's controller owns the playlist controller and serves it the database.
    # The preset toolbar's multi-column browser: its presets from the preset
    # browser's controller and the browser widget over them.
    ("jql-mcb-presets", "jucequenmarlib/src/PresetBrowser/ToolbarBrowser/", ["jql-widgets-mcb", "jql-presetbrowser"]),
    ("jql-presetbrowser", "jucequenmarlib/src/PresetBrowser/", ["jql-userpresets"]),
    ("jql-userpresets", "jucequenmarlib/src/UserPresets/", ["jql-preset"]),
    # The views of the MIDI assignment model (assignment list, configuration
    # toolbar) on the widgets.
    ("jql-midi-views", "jucequenmarlib/src/widgets/midi/", ["jql-panels", "jql-combobox", "jql-preset"]),
    ("jql-midi", "jucequenmarlib/src/Midi/", ["basictools"]),
    # The real FFT of the spectrum displays, on FFTW alone.
    ("jql-analysis", "jucequenmarlib/src/Analysis/", []),
    ("jql-utils", "jucequenmarlib/src/Utils/", ["basictools"]),
    # The tutorials' views (the step's text display, the focus overlay) on
    # their records, the widget base and the highlight records' rescaling.
    ("jql-tutorials-views", "jucequenmarlib/src/Tutorials/Views/", ["jql-tutorials", "jql-panels", "jql-tutorial"]),
    # The tutorial action: the catalogue and the steps on the reader's GUI
    # build context, the text display, the preset browser's loading and
    # its toolbar's tutorial entry.
    ("jql-tutorials-action", "jucequenmarlib/src/Tutorials/Action/",
     ["jql-tutorials-views", "jql-tutorials-build", "jql-presetbrowser-views", "jql-actions"]),
    # The tutorials inside a real GUI build: the reader's context on the
    # build's registry and child walker (below the builder).
    ("jql-tutorials-build", "jucequenmarlib/src/Tutorials/Build/", ["jql-tutorials"]),
    # The tutorial editor's zone overlay on the widget base and the zoomable view.
    ("jql-tutorials-zoneselection", "jucequenmarlib/src/Tutorials/TutoZoneSelection/", ["jql-widgets"]),
    # The tutorials' records and reader see the GUI build through their own narrow interface.
    ("jql-tutorials", "jucequenmarlib/src/Tutorials/", ["jql-declarative"]),
    # The editor's views (root view, base view, skins) stand on the widgets
    # and, once it is merged, on the GUI builder.
    ("jql-views", "jucequenmarlib/src/Editor/Views/", ["jql-builder", "jql-panels"]),
    # The editor's default tag table joins every widget subsystem's rows.
    ("jql-composedtags", "jucequenmarlib/src/Editor/Tags/",
     ["jql-builder", "jql-steproll", "jql-pianov1", "jql-midi-views", "jql-soundstore-views", "jql-tutorials-zoneselection", "jql-keyboards", "jql-cables", "jql-localpresets", "jql-highlight", "jql-functions", "jql-tutorials-action", "jql-meters", "jql-external", "jql-dispersion", "jql-scales", "jql-slots", "jql-mcb-presets", "jql-scopes", "jql-cursor", "jql-widgets-samples", "jql-pianoroll"]),
    # The GUI builder (its node builder in Nodes/): the widgets its tags make
    # and the shared objects (tooltips, message overlay, keyboard layers)
    # come with the table it is given.
    # It tells the root view, through the layout's resolution-change
    # interface, while it switches resolutions.
    ("jql-builder", "jucequenmarlib/src/Editor/Builder/", ["jql-preset", "jql-layout"]),
    # Non-visual actions that the builder's action tags make: positioning and
    # selection actions on the widgets they drive.
    ("jql-actions", "jucequenmarlib/src/actions/",
     ["jql-localpresetaction", "jql-modulation", "jql-displays", "jql-panels", "jql-combobox"]),
    # Layout and overlay features (flex container, reference positions, mouse
    # groups, signal dispatcher) on the widget base.
    ("jql-layout", "jucequenmarlib/src/DeclarativeUI/Layout/", ["jql-widgetbase"]),
    # The per-module local presets: an action on the widget base, the
    # parameter binding, the presets, the undo history and the samples interface.
    ("jql-localpresetaction", "jucequenmarlib/src/LocalPresets/", ["jql-widgetbase", "jql-samples"]),
    # The widget base paints with the widget foundations (graphics/).
    ("jql-widgetbase", "jucequenmarlib/src/DeclarativeUI/", ["jql-graphics"]),
    # The wiring core: registry, signals and slots, adapters, constants,
    # attribute tables and the view binding, below the widget foundations.
    ("jql-declarative", "jucequenmarlib/src/DeclarativeCore/", ["jql-midi", "jql-utils"]),
    ("jql-graphics", "jucequenmarlib/src/graphics/", ["jql-declarative"]),
    # The tutorial overlay's highlight records.
    ("jql-tutorial", "jucequenmarlib/src/widgets/tutorial/", ["basictools"]),
    # Combo boxes on the buttons (the custom combo box's items are buttons it
    # toggles) and the layout (it places its pop-up panel by reference position).
    ("jql-combobox", "jucequenmarlib/src/widgets/combobox/", ["jql-buttons"]),
    # On-screen keyboards and selectors: clones of buttons bound to one parameter per key.
    ("jql-keyboards", "jucequenmarlib/src/widgets/keyboards/", ["jql-buttons"]),
    # Widgets that reach outside the editor (web view, file navigator).
    # The widgets that drive the undo history, on the buttons, the result
    # list, the preset manager that gives the history, and its interface.
    ("jql-widgets-undo", "jucequenmarlib/src/widgets/undo/", ["jql-buttons", "jql-preset"]),
    # The scale editor: its note buttons and weight sliders.
    ("jql-scales", "jucequenmarlib/src/widgets/scales/", ["jql-buttons"]),
    # The draggable slots in their flex container.
    ("jql-slots", "jucequenmarlib/src/widgets/slots/", ["jql-widgets"]),
    # The parameter cursor: a bar dragged from step to step, with its handle.
    ("jql-cursor", "jucequenmarlib/src/widgets/cursor/", ["jql-widgets"]),
    # The per-voice dispersion panel: its own combo box, buttons, LEDs and sliders.
    ("jql-dispersion", "jucequenmarlib/src/widgets/dispersion/", ["jql-combobox", "jql-displays"]),
    # The mini file browser: a combo box, the editor's pop-ups, the samples
    # folder and path helpers, the name checks of the presets.
    ("jql-filebrowser", "jucequenmarlib/src/widgets/filebrowser/", ["jql-combobox", "jql-panels", "jql-samples"]),
    ("jql-external", "jucequenmarlib/src/widgets/external/", ["jql-widgets"]),
    # Lists over child components (the selectable list, the list of template copies).
    ("jql-lists", "jucequenmarlib/src/widgets/lists/", ["jql-displays", "jql-displays2"]),
    # The level meters; the clip indicator is a button.
    ("jql-meters", "jucequenmarlib/src/widgets/meters/", ["jql-buttons"]),
    # Displays drawn from parameters (graduations, matrix rows, XY pads, shape
    # screens, the small curve view and the curve editor drawn over it), the
    # shadow and glow wrappers and the tips menu.
    ("jql-displays2", "jucequenmarlib/src/widgets/displays2/", ["jql-panels", "jql-editors", "jql-preset"]),
    # The sample widgets on the sample reader, the message pop-up, the buttons
    # and the scrolling container of the browser lists.
    ("jql-widgets-samples", "jucequenmarlib/src/widgets/samples/", ["jql-samplememory"]),
    # The sample memories of "sharedcomponents": the sample reader and the message pop-up.
    ("jql-samplememory", "jucequenmarlib/src/widgets/samplememory/", ["jql-panels", "jql-samples"]),
    # Panel displays bound to parameters (waveform, parameter label, spinner, drawbar row).
    ("jql-displays", "jucequenmarlib/src/widgets/displays/", ["jql-editors"]),
    # The multi-column browsers' widgets on their model, the buttons, the
    # zoomable lists and the message and text pop-ups.
    ("jql-widgets-mcb", "jucequenmarlib/src/widgets/mcb/", ["jql-mcb-model", "jql-panels", "jql-samples"]),
    # Widgets of the local presets (the per-module preset combo browsers, the
    # shared pop-ups and the envelope preset browser) on the local preset
    # action, the message pop-up and the undo history.
    ("jql-localpresets", "jucequenmarlib/src/widgets/localpresets/", ["jql-localpresetaction", "jql-panels", "jql-combobox"]),
    # Displays of engine output and small shape editors (oscilloscopes, ribbon,
    # modulation curve, trance-gate ring, partial selector and copy icons).
    ("jql-scopes", "jucequenmarlib/src/widgets/scopes/", ["jql-lists"]),
    # The function and rhythmic pattern editors on the draggable points, loop
    # pins and handles of the small editors and on the step buttons; the
    # function editor's "Copy to" sub-menu comes from a copy-block child and
    # its "Save as..." from a mini file browser child.
    ("jql-functions", "jucequenmarlib/src/widgets/functions/", ["jql-editors", "jql-widgets-undo", "jql-filebrowser"]),
    # The free piano roll, its velocity lane and range strip, on the message
    # pop-up (import errors) and the multipoint envelope editors (regeneration).
    ("jql-pianoroll", "jucequenmarlib/src/widgets/pianoroll/", ["jql-envelopes", "jql-panels"]),
    # The multipoint envelope editors on the loop rules and pins of the small
    # editors; an added or removed point undoes as one step of the preset's history.
    ("jql-envelopes", "jucequenmarlib/src/widgets/envelopes/", ["jql-editors", "jql-preset"]),
    # The step piano roll and its piano ruler, which drives the zoomable container.
    ("jql-steproll", "jucequenmarlib/src/widgets/steproll/", ["jql-widgets"]),
    # The older velocity editors: the curve editor on the current one's tag,
    # its profile browser with the Save As dialog of the panels.
    ("jql-pianov1", "jucequenmarlib/src/widgets/pianov1/", ["jql-editors", "jql-panels"]),
    # Small curve editors with their own undo history.
    ("jql-editors", "jucequenmarlib/src/widgets/editors/", ["jql-undo", "jql-widgets"]),
    # The modulation editors, drag sources and drop targets on the sliders
    # (knobs and bars they rebind) and the buttons (the drag source is one);
    # the drag source shows the drawn dragging hand of the editors' rulers.
    ("jql-modulation", "jucequenmarlib/src/widgets/modulation/", ["jql-editors", "jql-buttons"]),
    # The button family stands on the widgets and on the layout features
    # (the mouse group of the composed buttons).
    ("jql-buttons", "jucequenmarlib/src/widgets/buttons/", ["jql-widgets"]),
    # Highlighted controls and the dimming overlay on the buttons.
    ("jql-highlight", "jucequenmarlib/src/widgets/highlight/", ["jql-buttons"]),
    # The editor's pop-ups on the message pop-up, and the missing-sample panel
    # on the samples manager.
    ("jql-dialogs", "jucequenmarlib/src/dialogs/", ["jql-panels", "jql-combobox", "jql-samples"]),
    # Panels over the editor (top-level panels, pop-ups, bars, dialogs,
    # navigation layers, expressions) on the buttons and text boxes.
    ("jql-panels", "jucequenmarlib/src/widgets/panels/", ["jql-buttons"]),
    # Patch cables (jacks, cables, cable manager, module manager, stomps and
    # effect pedals) on the widgets; the manager groups a drag's edits in the
    # undo history, the stomps switch on their panels' buttons.
    ("jql-cables", "jucequenmarlib/src/widgets/cables/", ["jql-buttons", "jql-undo"]),
    # The scrolling viewport and the zoomable container on the widget base.
    ("jql-viewport", "jucequenmarlib/src/widgets/viewport/", ["jql-widgetbase"]),
    # General-purpose widgets (tooltips...) on the widget base; the custom
    # combo box places its pop-up panel with the layout's reference positions.
    ("jql-widgets", "jucequenmarlib/src/widgets/", ["jql-viewport", "jql-analysis", "jql-layout"]),
    ("jql-samples", "jucequenmarlib/src/Samples/", ["jql-graphics", "jql-preset"]),
    # The plug-in library, bottom up.
    ("wl-hostlog", "wrapperlib/src/HostLog/", ["basictools"]),
    # The widgets' parameter controllers bind views of the UI framework.
    ("wl-guiparams", "wrapperlib/src/GuiParams/", ["wl-params", "jql-declarative"]),
    ("wl-params", "wrapperlib/src/Params/", ["basictools"]),
    # The default of a sample parameter is the samples' own record.
    ("wl-contentloader", "wrapperlib/src/ContentLoader/", ["wl-params", "jql-samples"]),
    ("wl-actions", "wrapperlib/src/actions/", ["wl-contentloader"]),
    # The macro and mapping widgets stand on the widgets and the editor's views.
    ("wl-macroviews", "wrapperlib/src/Macros/Views/", ["wl-macros", "jql-views"]),
    ("wl-macros", "wrapperlib/src/Macros/", ["wl-params", "jql-preset"]),
    # The controller screens are wired by name like the GUI and read its colour expressions.
    ("wl-hwcontrollers", "wrapperlib/src/Midi/Controllers/", ["wl-midi", "jql-graphics"]),
    ("wl-midi", "wrapperlib/src/Midi/",
     ["wl-hostlog", "wl-params", "jql-midi", "jql-presetbrowser", "jql-utils"]),
    ("wl-enginehost", "wrapperlib/src/QuenmarProcessor/", ["wl-midi", "wl-macros"]),
    # The editor in the host on the front end (the controller's editor members
    # are defined here); its key commands open the preset browser's views.
    ("wl-gui", "wrapperlib/src/GUI/",
     ["aaxshim-interface", "wl-vst3", "wl-macroviews", "jql-debug-tutoeditor", "jql-debug-tools"]),
    # The console's core and commands see the instance only through their own narrow interface.
    ("wl-console", "wrapperlib/src/Remote/Console/", ["ipc"]),
    # The remote console drives the instance that owns it.
    ("wl-remote", "wrapperlib/src/Remote/", ["wl-console", "wl-hostlog"]),
    ("wl-vst3", "wrapperlib/src/VST3/",
     ["wl-remote", "wl-enginehost", "wl-hwcontrollers", "wl-actions", "wl-guiparams", "wl-vst3hosting", "jql-debug",
      "jql-widgetbase", "jql-soundstore"]),
    # The VST3 hosting helpers need only the SDK (the AAX shim and the front end's block slicer use them too).
    ("wl-vst3hosting", "wrapperlib/src/Vst3Hosting/", []),
    # The VST2 adapter stands on the front end.
    ("wl-vst2", "wrapperlib/src/VST2/", ["wl-vst3"]),
    # The AAX shim hosts the plug-in library at run time and includes none of it
    # but its hosting helpers.
    ("aaxshim", "aaxshim/src/", ["aax-api", "aaxshim-interface", "wl-vst3hosting", "basictools"]),
    # Tools stand on top and may use any library; no library uses them.
    ("tools", "tools/", None),
]

# Pairs of layers that still include each other, each to be broken by an
# interface in the lower folder. A table with any other cycle is refused, and
# so is a pair listed here that no longer forms one.
KNOWN_CYCLES = []

# Top folders that still include each other through the table, each to be
# broken by moving the files that run up. A table with any other such cycle is
# refused, and so is a group listed here that no longer forms one.
KNOWN_TOP_CYCLES = []

PROJECT_TOPS = ("platform/", "basictools/", "ziptool/", "ipc/", "processor/", "aaxshim/", "jucequenmarlib/", "wrapperlib/", "tools/")
# The libraries whose headers are included relative to their own folder.
INCLUDE_ROOTS = (
    "platform/", "basictools/", "ziptool/src/", "processor/include/", "aaxshim/include/", "aaxshim/aax/include/", "aaxshim/src/", "processor/src/", "jucequenmarlib/src/",
    "tools/vst3host/", "tools/tarvex-render/")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c")
LEFT_OUT_FOLDERS = {"tests", "bench", "fuzz", "build"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    for name, prefix, _ in LAYERS:
        if path.startswith(prefix):
            return name
    return None


def allowed_of(name, layers=None):
    """The layers a layer may include: those reachable through the direct
    lists (None when it may include any)."""
    direct = {layer: allowed for layer, _, allowed in (layers or LAYERS)}
    if name in direct and direct[name] is None:
        return None
    return set(chain_to(name, direct).keys())


def chain_to(name, direct):
    """For each layer reachable from `name`, the layer before it on one path
    from `name` (breadth first, so the path is a shortest one)."""
    before, queue = {}, [name]
    while queue:
        current = queue.pop(0)
        for target in direct.get(current) or []:
            if target not in before and target != name:
                before[target] = current
                queue.append(target)
    return before


def why(source, target, layers=None):
    """The chain of layers through which `source` may include `target`, or None."""
    direct = {layer: allowed for layer, _, allowed in (layers or LAYERS)}
    before = chain_to(source, direct)
    if target not in before:
        return None
    path = [target]
    while path[-1] != source:
        path.append(before[path[-1]])
    return list(reversed(path))


def redundant_entries(layers):
    """(layer, entry) pairs of the table that another entry of the same row
    already reaches: a row lists only what its layer stands on directly."""
    direct = {layer: allowed for layer, _, allowed in layers}
    found = []
    for name, _, allowed in layers:
        for entry in allowed or []:
            if any(entry in chain_to(other, direct) for other in allowed if other != entry):
                found.append((name, entry))
    return found


def cycles(layers):
    """The groups of layers that reach each other through their allowed lists
    (strongly connected, more than one layer or a layer allowing itself), each
    as a set of names; a table that layers its folders has none."""
    graph = {name: [target for target in (allowed or []) if target != name] for name, _, allowed in layers}
    for name, _, allowed in layers:
        if allowed and name in allowed:
            graph[name].append(name)
    order, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(node):
        order[node] = low[node] = len(order)
        stack.append(node)
        on_stack.add(node)
        for target in graph.get(node, []):
            if target not in order:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], order[target])
        if low[node] == order[node]:
            group = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.add(member)
                if member == node:
                    break
            if len(group) > 1 or node in graph.get(node, []):
                found.append(group)

    for name in graph:
        if name not in order:
            visit(name)
    return found


def table_faults(layers, known_cycles):
    faults = []
    seen = set()
    for name, prefix, _ in layers:
        # A layer is a folder: a row matching file names would split a folder
        # between layers, and a layer over several rows would hide that.
        if not prefix.endswith("/"):
            faults.append(f"{name}: {prefix} is not a folder (a layer's prefix ends with /)")
        if name in seen:
            faults.append(f"{name}: more than one row")
        seen.add(name)
    names = {name for name, _, _ in layers}
    for name, _, allowed in layers:
        for entry in allowed or []:
            if entry not in names:
                faults.append(f"{name}: stands on {entry}, which has no row")
    for name, entry in redundant_entries(layers):
        faults.append(f"{name}: {entry} is reached through another entry of the row (list direct layers only)")
    found = cycles(layers)
    for group in found:
        if group not in known_cycles:
            faults.append("layers include each other: " + ", ".join(sorted(group)))
    for group in known_cycles:
        if group not in found:
            faults.append("no longer a cycle, take it out of KNOWN_CYCLES: " + ", ".join(sorted(group)))
    return faults


def top_folder(prefix):
    """The top folder a layer's prefix lies in: the folder under a library's
    src/ ("jucequenmarlib/src/debug/" for "jucequenmarlib/src/debug/Tools/"),
    else the first two levels ("processor/include/") or the one there is."""
    parts = prefix.rstrip("/").split("/")
    if "src" in parts[:-1]:
        parts = parts[:parts.index("src") + 2]
    else:
        parts = parts[:2]
    return "/".join(parts) + "/"


def top_folder_faults(layers, known_top_cycles):
    """The groups of top folders that reach each other through the table's
    rows: at the top-folder level no include may run up either."""
    tops = {name: top_folder(prefix) for name, prefix, _ in layers}
    edges = {}
    for name, _, allowed in layers:
        for entry in allowed or []:
            if entry in tops and tops[entry] != tops[name]:
                edges.setdefault(tops[name], set()).add(tops[entry])
    folded = [(top, top, sorted(edges.get(top, ()))) for top in sorted(set(tops.values()))]
    found = cycles(folded)
    faults = ["top folders include each other: " + ", ".join(sorted(group))
              for group in found if group not in known_top_cycles]
    faults += ["no longer a cycle, take it out of KNOWN_TOP_CYCLES: " + ", ".join(sorted(group))
               for group in known_top_cycles if group not in found]
    return faults


def sources(root, left_out):
    for top in PROJECT_TOPS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d not in left_out and not d.startswith("."))
            for file in sorted(files):
                if file.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, file), root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def resolve(root, path, include):
    """The project file an include names, as a path from the root, or None."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), include)).replace(os.sep, "/")
    for candidate in [beside, include] + [prefix + include for prefix in INCLUDE_ROOTS]:
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def ambiguous(root, path, include):
    """The include roots in which an include (not found beside its file) names a file, if more than one."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), include))
    if os.path.isfile(os.path.join(root, beside)):
        return []
    found = [prefix for prefix in ("",) + INCLUDE_ROOTS if os.path.isfile(os.path.join(root, prefix + include))]
    return found if len(found) > 1 else []


def old_form_faults(root):
    faults = []
    for path in sources(root, {"build"}):
        for number, include in includes(root, path):
            if include.startswith(INCLUDE_ROOTS) and not include.startswith(tuple(r + "tests/" for r in INCLUDE_ROOTS)):
                faults.append(f"{path}:{number}: write {include} relative to its library's include root "
                              "(scripts/rewrite-includes)")
            roots = ambiguous(root, path, include)
            if roots:
                faults.append(f"{path}:{number}: {include} names a file in more than one include root: "
                              + ", ".join(r or "(project root)" for r in roots))
    return faults


def layer_faults(root):
    faults = []
    for path in sources(root, LEFT_OUT_FOLDERS):
        layer = layer_of(path)
        if layer is None:
            faults.append(f"{path}: its folder has no layer in cmake/check_include_layers.py")
            continue
        allowed = allowed_of(layer)
        for number, include in includes(root, path):
            found = resolve(root, path, include)
            if found is None:
                continue
            target = layer_of(found)
            if target == layer or (allowed is None and target != "tools"):
                continue
            if allowed is None or target not in allowed:
                faults.append(f"{path}:{number}: {layer} may not include {found} ({target})")
    return faults


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--why":
        chain = why(sys.argv[2], sys.argv[3])
        print(" -> ".join(chain) if chain else f"{sys.argv[2]} may not include {sys.argv[3]}")
        return 0 if chain else 1
    root = sys.argv[1]
    faults = (table_faults(LAYERS, KNOWN_CYCLES) + top_folder_faults(LAYERS, KNOWN_TOP_CYCLES)
              + old_form_faults(root) + layer_faults(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layering")
        return 1
    print("every folder includes only the folders below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
