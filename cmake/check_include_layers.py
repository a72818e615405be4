#!/usr/bin/env python3
"""Fails when a source folder includes a folder that is not below it.

Usage: check_include_layers.py <source root>

Every library source (tests, benchmarks and fuzzers are left out: they may
reach into what they test) belongs to the first layer in LAYERS whose path
prefix matches it. A quoted include of a project header is allowed when the
header is in the same layer or in one of the layers that layer lists. A source
folder that no layer matches fails too, so that a new folder is placed in the
table deliberately.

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

# (layer, path prefix of its sources, the layers it may include).
# The first matching prefix wins, so more specific prefixes come first.
LAYERS = [
    ("platform", "platform/", []),
    ("processor-interface", "processor/include/", []),
    # What the plug-in's AAX editor view shares with the AAX shim: interfaces only.
    ("aaxshim-interface", "aaxshim/include/", []),
    # The AAX interface the shim and an AAX host exchange.
    ("aax-api", "aaxshim/aax/", []),
    ("basictools", "basictools/", ["platform", "processor-interface"]),
    ("ziptool", "ziptool/", ["basictools", "platform"]),
    # The messaging library on local sockets (server and client).
    ("ipc", "ipc/", ["basictools", "platform"]),
    # The sound engine, bottom up.
    ("engine-tables", "processor/src/tables/", ["basictools", "platform"]),
    ("engine-core", "processor/src/engine/", ["engine-tables", "basictools", "platform"]),
    ("engine-params", "processor/src/params/", ["engine-core", "engine-tables", "basictools", "platform"]),
    ("engine-processor", "processor/src/processor/",
     ["engine-params", "engine-core", "engine-tables", "processor-interface", "basictools", "platform"]),
    ("engine-modules", "processor/src/modules/", ["engine-core", "engine-tables", "basictools", "platform"]),
    # The UI framework, bottom up.
    ("jql-undo", "jucequenmarlib/src/Undo/", []),
    # The sound-design window and its views on the sound-designer controller (never the reverse).
    ("jql-sounddesign-views", "jucequenmarlib/src/debug/SoundDesign/Views/",
     ["jql-sounddesign", "jql-graphics", "jql-presetbrowser", "jql-userpresets", "jql-samples", "jql-preset",
      "basictools", "platform"]),
    # The sound-designer mode's controller on the preset manager, the browser's controller and the samples.
    ("jql-sounddesign", "jucequenmarlib/src/debug/SoundDesign/",
     ["jql-presetbrowser", "jql-userpresets", "jql-samples", "jql-preset", "basictools", "platform"]),
    # The widget editor window on its panels; the panels on the GUI builder
    # (the lookup of an element in the GUI files), the buttons and code boxes.
    ("jql-widgeteditor", "jucequenmarlib/src/debug/WidgetEditor/",
     ["jql-widgeteditor-panels", "jql-builder", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase",
      "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "jql-preset", "basictools", "platform"]),
    ("jql-widgeteditor-panels", "jucequenmarlib/src/debug/WidgetEditorPanel/",
     ["jql-builder", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics",
      "jql-declarative", "jql-midi", "jql-utils", "jql-preset", "basictools", "platform"]),
    # The tutorial editor's model: the steps, the zone overlay and the tutorial files.
    ("jql-debug-tutoeditor", "jucequenmarlib/src/debug/TutoEditor/",
     ["jql-tutorials-zoneselection", "jql-tutorials-action", "jql-tutorials-build", "jql-tutorials-views", "jql-tutorials",
      "jql-builder", "jql-presetbrowser-views", "jql-presetbrowser", "jql-userpresets", "jql-panels", "jql-buttons", "jql-viewport",
      "jql-actions", "jql-preset", "jql-widgets", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils",
      "ziptool", "basictools", "platform"]),
    # The debug window's panels (shared field, title and button, the two
    # inspectors, the log level editor) on the buttons and the widget base.
    ("jql-debug-inspectors", "jucequenmarlib/src/debug/Inspectors/",
     ["jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # The component previewer builds components with the instrument's UI builder.
    ("jql-debug-previewer", "jucequenmarlib/src/debug/Previewer/",
     ["jql-builder", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "jql-preset",
      "basictools", "platform"]),
    # The debug tool's controller and window inspect the editor's views.
    ("jql-debug-tool", "jucequenmarlib/src/debug/DebugTool/",
     ["jql-debug-inspectors", "jql-views", "jql-builder", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase",
      "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "jql-preset", "basictools", "platform"]),
    # The basic UI builder: the developer tools' GUIs on the basic model.
    ("jql-basics", "jucequenmarlib/src/basics/",
     ["jql-composedtags", "jql-userpresets-basicmodel", "jql-builder", "jql-widgetbase", "jql-graphics",
      "jql-declarative", "jql-midi", "jql-utils", "jql-preset", "basictools", "platform"]),
    # The developer tools joined: the debug window's hooks to the widget
    # editor, its basic builder and the instrument's previewer.
    ("jql-debug-tools", "jucequenmarlib/src/debug/Tools/",
     ["jql-debug-tool", "jql-widgeteditor", "jql-widgeteditor-panels", "jql-debug-previewer", "jql-basics"]),
    ("jql-debug", "jucequenmarlib/src/debug/", ["basictools", "platform"]),
    ("jql-preset", "jucequenmarlib/src/Preset/", ["basictools", "platform", "ziptool"]),
    # The toolbar preset browser's presets from the preset browser's controller.
    ("jql-mcb-presets", "jucequenmarlib/src/MultiColumnBrowser/Presets/",
     ["jql-mcb-model", "jql-presetbrowser", "jql-userpresets", "jql-preset", "basictools", "platform"]),
    # The multi-column browsers' model (tree, rule files, file tree, user folders) on the preset names.
    ("jql-mcb-model", "jucequenmarlib/src/MultiColumnBrowser/", ["jql-preset", "basictools", "platform"]),
    # The preset browser's views (toolbar, search field, filter lists, the
    # editable button, multi-part loader groups, the preset drop target) on
    # the preset interfaces, the browser's controllers, the preset drag
    # sources' interface, the GUI's shared pop-ups, the buttons and the
    # widget base; the multi-part loader records its steps in the undo history.
    ("jql-presetbrowser-views", "jucequenmarlib/src/PresetBrowser/Views/",
     ["jql-sounddesign-views", "jql-dialogs", "jql-panels", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "jql-preset", "jql-presetbrowser", "jql-userpresets", "jql-undo", "basictools", "platform"]),
    # The developer tools' stand-alone parameter model on the parameter interfaces.
    ("jql-userpresets-basicmodel", "jucequenmarlib/src/UserPresets/BasicModel/",
     ["jql-declarative", "jql-preset", "jql-midi", "jql-utils", "basictools", "platform"]),
    # The views of the playlists on the widget base; the live panel scrolls in zoomable containers.
    ("jql-userpresets-views", "jucequenmarlib/src/UserPresets/Views/",
     ["jql-dialogs", "jql-panels", "jql-buttons", "jql-viewport", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils",
      "jql-presetbrowser", "jql-userpresets", "jql-preset", "basictools", "platform"]),
    # The sound store's views (its preset list and header, the pack page, the
    # pack grid on the browser's filter list) on its models and the widgets.
    ("jql-soundstore-views", "jucequenmarlib/src/SoundStore/Views/",
     ["jql-soundstore", "jql-presetbrowser-views", "jql-panels", "jql-buttons", "jql-displays", "jql-widgets", "jql-widgetbase", "jql-graphics",
      "jql-declarative", "jql-midi", "jql-utils", "jql-presetbrowser", "jql-userpresets", "jql-preset",
      "basictools", "platform"]),
    # The sound store's models stand on the preset browser's controller (its base) and the database.
    ("jql-soundstore", "jucequenmarlib/src/SoundStore/",
     ["jql-presetbrowser", "jql-userpresets", "jql-preset", "basictools", "platform"]),
    # The browser's controller owns the playlist controller and serves it the database.
    ("jql-presetbrowser", "jucequenmarlib/src/PresetBrowser/",
     ["jql-userpresets", "jql-preset", "basictools", "platform"]),
    ("jql-userpresets", "jucequenmarlib/src/UserPresets/", ["jql-preset", "ziptool", "basictools", "platform"]),
    # The views of the MIDI assignment model (assignment list, configuration
    # toolbar) on the widgets.
    ("jql-midi-views", "jucequenmarlib/src/widgets/midi/",
     ["jql-panels", "jql-combobox", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics",
      "jql-declarative", "jql-midi", "jql-utils", "jql-preset", "basictools", "platform"]),
    ("jql-midi", "jucequenmarlib/src/Midi/", ["basictools", "platform"]),
    # The real FFT of the spectrum displays, on FFTW alone.
    ("jql-analysis", "jucequenmarlib/src/Analysis/", []),
    ("jql-utils", "jucequenmarlib/src/Utils/", ["basictools", "platform"]),
    # The tutorials' views (the step's text display) on their records and the widget base.
    ("jql-tutorials-views", "jucequenmarlib/src/Tutorials/Views/",
     ["jql-tutorials", "jql-panels", "jql-buttons", "jql-viewport", "jql-widgets", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    # The tutorial action: the catalogue and the steps on the reader's GUI
    # build context, the text display, the preset browser's loading and
    # its toolbar's tutorial entry.
    ("jql-tutorials-action", "jucequenmarlib/src/Tutorials/Action/",
     ["jql-tutorials-views", "jql-tutorials-build", "jql-tutorials", "jql-builder", "jql-presetbrowser-views",
      "jql-presetbrowser", "jql-userpresets",
      "jql-panels", "jql-buttons", "jql-viewport", "jql-actions",
      "jql-preset", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    # The tutorials inside a real GUI build: the reader's context on the builder.
    ("jql-tutorials-build", "jucequenmarlib/src/Tutorials/Build/",
     ["jql-tutorials", "jql-builder", "jql-declarative", "basictools", "platform"]),
    # The tutorial editor's zone overlay on the widget base and the zoomable view.
    ("jql-tutorials-zoneselection", "jucequenmarlib/src/Tutorials/TutoZoneSelection/",
     ["jql-viewport", "jql-widgets", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    # The tutorials' records and reader see the GUI build through their own narrow interface.
    ("jql-tutorials", "jucequenmarlib/src/Tutorials/", ["jql-declarative", "basictools", "platform"]),
    # The editor's views (root view, base view, skins) stand on the widgets
    # and, once it is merged, on the GUI builder.
    ("jql-views", "jucequenmarlib/src/Editor/Views/",
     ["jql-builder", "jql-panels", "jql-buttons", "jql-widgets", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils",
      "jql-preset", "basictools", "platform"]),
    # The editor's default tag table joins every widget subsystem's rows.
    ("jql-composedtags", "jucequenmarlib/src/Editor/Tags/",
     ["jql-steproll", "jql-pianov1", "jql-builder", "jql-midi-views", "jql-presetbrowser-views", "jql-userpresets-views", "jql-soundstore-views", "jql-tutorials-views", "jql-tutorials-zoneselection", "jql-actions", "jql-layout", "jql-panels", "jql-keyboards", "jql-editors", "jql-cables", "jql-combobox", "jql-buttons", "jql-widgets", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "jql-preset", "basictools", "jql-localpresets", "jql-displays", "jql-dialogs", "jql-highlight", "jql-envelopes", "jql-functions", "jql-modulation", "jql-viewport", "jql-tutorials-action", "jql-meters", "jql-lists", "jql-external", "jql-widgets-undo", "jql-dispersion", "jql-filebrowser", "jql-scales", "jql-slots",
      "jql-displays2", "jql-samplememory", "jql-widgets-mcb", "jql-scopes", "jql-cursor", "jql-widgets-samples", "jql-pianoroll", "platform"]),
    # The GUI builder (its node builder in Nodes/): the widgets its tags make
    # and the shared objects (tooltips, message overlay, keyboard layers)
    # come with the table it is given.
    ("jql-builder", "jucequenmarlib/src/Editor/Builder/",
     ["jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils",
      "jql-preset", "basictools", "platform"]),
    # Non-visual actions that the builder's action tags make: positioning and
    # selection actions on the widgets they drive.
    ("jql-actions", "jucequenmarlib/src/actions/",
     ["jql-localpresetaction", "jql-modulation", "jql-editors", "jql-displays", "jql-panels", "jql-combobox", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics",
      "jql-declarative", "jql-midi", "jql-preset", "jql-undo", "jql-samples", "jql-utils", "basictools", "platform"]),
    # Layout and overlay features (flex container, reference positions, mouse
    # groups, signal dispatcher) on the widget base.
    ("jql-layout", "jucequenmarlib/src/DeclarativeUI/Layout/",
     ["jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    # The per-module local presets: an action on the widget base, the
    # parameter binding, the presets, the undo history and the samples interface.
    ("jql-localpresetaction", "jucequenmarlib/src/LocalPresets/",
     ["jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-undo", "jql-samples", "jql-utils",
      "jql-preset", "basictools", "platform"]),
    # The widget base paints with the widget foundations (graphics/).
    ("jql-widgetbase", "jucequenmarlib/src/DeclarativeUI/",
     ["jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    # The wiring core: registry, signals and slots, adapters, constants,
    # attribute tables and the view binding, below the widget foundations.
    ("jql-declarative", "jucequenmarlib/src/DeclarativeCore/", ["jql-midi", "jql-utils", "basictools", "platform"]),
    ("jql-graphics", "jucequenmarlib/src/graphics/", ["jql-declarative", "jql-utils", "basictools", "platform"]),
    # Combo boxes on the buttons (the custom combo box's items are buttons it
    # toggles) and the layout (it places its pop-up panel by reference position).
    # The tutorial overlay's highlight records.
    ("jql-tutorial", "jucequenmarlib/src/widgets/tutorial/", ["basictools", "platform"]),
    ("jql-combobox", "jucequenmarlib/src/widgets/combobox/",
     ["jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # On-screen keyboards and selectors: clones of buttons bound to one parameter per key.
    ("jql-keyboards", "jucequenmarlib/src/widgets/keyboards/",
     ["jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # Widgets that reach outside the editor (web view, file navigator).
    # The widgets that drive the undo history, on the buttons, the result
    # list, the preset manager that gives the history, and its interface.
    ("jql-widgets-undo", "jucequenmarlib/src/widgets/undo/",
     ["jql-buttons", "jql-widgets", "jql-viewport", "jql-layout", "jql-widgetbase", "jql-graphics",
      "jql-declarative", "jql-midi", "jql-preset", "jql-undo", "jql-utils", "basictools", "platform"]),
    # The scale editor: its note buttons and weight sliders.
    ("jql-scales", "jucequenmarlib/src/widgets/scales/",
     ["jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # The draggable slots in their flex container.
    ("jql-slots", "jucequenmarlib/src/widgets/slots/",
     ["jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # The parameter cursor: a bar dragged from step to step, with its handle.
    ("jql-cursor", "jucequenmarlib/src/widgets/cursor/",
     ["jql-widgets", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils",
      "basictools", "platform"]),
    # The per-voice dispersion panel: its own combo box, buttons, LEDs and sliders.
    ("jql-dispersion", "jucequenmarlib/src/widgets/dispersion/",
     ["jql-combobox", "jql-buttons", "jql-displays", "jql-widgets", "jql-layout", "jql-widgetbase",
      "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    # The mini file browser: a combo box, the editor's pop-ups, the samples
    # folder and path helpers, the name checks of the presets.
    ("jql-filebrowser", "jucequenmarlib/src/widgets/filebrowser/",
     ["jql-combobox", "jql-panels", "jql-samples", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase",
      "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "jql-preset", "basictools", "platform"]),
    ("jql-external", "jucequenmarlib/src/widgets/external/",
     ["jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # Lists over child components (the selectable list, the list of template copies).
    ("jql-lists", "jucequenmarlib/src/widgets/lists/",
     ["jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # The level meters; the clip indicator is a button.
    ("jql-meters", "jucequenmarlib/src/widgets/meters/",
     ["jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # Displays drawn from parameters (graduations, matrix rows, XY pads, shape
    # screens), the shadow and glow wrappers and the tips menu.
    ("jql-displays2", "jucequenmarlib/src/widgets/displays2/",
     ["jql-panels", "jql-editors", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics",
      "jql-declarative", "jql-midi", "jql-utils", "jql-preset", "basictools", "platform"]),
    # The sample widgets on the sample reader, the message pop-up, the buttons
    # and the scrolling container of the browser lists.
    ("jql-widgets-samples", "jucequenmarlib/src/widgets/samples/",
     ["jql-samplememory", "jql-panels", "jql-samples", "jql-buttons", "jql-viewport", "jql-widgets", "jql-layout", "jql-widgetbase",
      "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "jql-preset", "basictools", "platform"]),
    # The sample memories of "sharedcomponents": the sample reader and the message pop-up.
    ("jql-samplememory", "jucequenmarlib/src/widgets/samplememory/",
     ["jql-panels", "jql-samples", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils",
      "jql-preset", "basictools", "platform"]),
    # Panel displays bound to parameters (waveform, parameter label, spinner, drawbar row).
    ("jql-displays", "jucequenmarlib/src/widgets/displays/",
     ["jql-editors", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # The multi-column browsers' widgets on their model, the buttons, the
    # zoomable lists and the message and text pop-ups.
    ("jql-widgets-mcb", "jucequenmarlib/src/widgets/mcb/",
     ["jql-mcb-presets", "jql-mcb-model", "jql-panels", "jql-samples", "jql-buttons", "jql-viewport", "jql-layout", "jql-widgets", "jql-widgetbase", "jql-graphics", "jql-declarative",
      "jql-midi", "jql-utils", "jql-preset", "basictools", "platform"]),
    # Widgets of the local presets (the per-module preset combo browsers, the
    # shared pop-ups and the envelope preset browser) on the local preset
    # action, the message pop-up and the undo history.
    ("jql-localpresets", "jucequenmarlib/src/widgets/localpresets/",
     ["jql-localpresetaction", "jql-actions", "jql-panels", "jql-combobox", "jql-buttons", "jql-widgets", "jql-undo", "jql-layout",
      "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    # Displays of engine output and small shape editors (oscilloscopes, ribbon,
    # modulation curve, trance-gate ring, partial selector and copy icons).
    ("jql-scopes", "jucequenmarlib/src/widgets/scopes/",
     ["jql-actions", "jql-lists", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics",
      "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    # The function and rhythmic pattern editors on the draggable points, loop
    # pins and handles of the small editors and on the step buttons; the
    # function editor's "Copy to" sub-menu comes from a copy-block child.
    ("jql-functions", "jucequenmarlib/src/widgets/functions/",
     ["jql-editors", "jql-widgets-undo", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics",
      "jql-declarative", "jql-midi", "jql-samples", "jql-utils", "basictools", "platform"]),
    # The free piano roll, its velocity lane and range strip, on the message
    # pop-up (import errors) and the multipoint envelope editors (regeneration).
    ("jql-pianoroll", "jucequenmarlib/src/widgets/pianoroll/",
     ["jql-envelopes", "jql-editors", "jql-panels", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase",
      "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    # The multipoint envelope editors on the loop rules and pins of the small
    # editors; an added or removed point undoes as one step of the preset's history.
    ("jql-envelopes", "jucequenmarlib/src/widgets/envelopes/",
     ["jql-editors", "jql-widgets", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-preset", "jql-undo",
      "jql-utils", "basictools", "platform"]),
    # The step piano roll and its piano ruler, which drives the zoomable container.
    ("jql-steproll", "jucequenmarlib/src/widgets/steproll/",
     ["jql-viewport", "jql-widgets", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils",
      "basictools", "platform"]),
    # The older velocity editors: the curve editor on the current one's tag,
    # its profile browser with the Save As dialog of the panels.
    ("jql-pianov1", "jucequenmarlib/src/widgets/pianov1/",
     ["jql-editors", "jql-panels", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics",
      "jql-declarative", "jql-midi", "jql-undo", "jql-utils", "basictools", "platform"]),
    # Small curve editors with their own undo history.
    ("jql-editors", "jucequenmarlib/src/widgets/editors/",
     ["jql-undo", "jql-widgets", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-utils", "basictools",
      "platform"]),
    # The modulation editors, drag sources and drop targets on the sliders
    # (knobs and bars they rebind) and the buttons (the drag source is one);
    # the drag source shows the drawn dragging hand of the editors' rulers.
    ("jql-modulation", "jucequenmarlib/src/widgets/modulation/",
     ["jql-editors", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # The button family stands on the widgets and on the layout features
    # (the mouse group of the composed buttons).
    ("jql-buttons", "jucequenmarlib/src/widgets/buttons/",
     ["jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils",
      "basictools", "platform"]),
    # Highlighted controls and the dimming overlay on the buttons.
    ("jql-highlight", "jucequenmarlib/src/widgets/highlight/",
     ["jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # The editor's pop-ups on the message pop-up, and the missing-sample panel
    # on the samples manager.
    ("jql-dialogs", "jucequenmarlib/src/dialogs/",
     ["jql-panels", "jql-combobox", "jql-samples", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase",
      "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "jql-preset", "basictools", "platform"]),
    # Panels over the editor (top-level panels, pop-ups, bars, dialogs,
    # navigation layers, expressions) on the buttons and text boxes.
    ("jql-panels", "jucequenmarlib/src/widgets/panels/",
     ["jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # Patch cables (jacks, cables, cable manager, module manager, stomps and
    # effect pedals) on the widgets; the manager groups a drag's edits in the
    # undo history, the stomps switch on their panels' buttons.
    ("jql-cables", "jucequenmarlib/src/widgets/cables/",
     ["jql-buttons", "jql-widgets", "jql-undo", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi",
      "jql-utils", "basictools", "platform"]),
    # The scrolling viewport and the zoomable container on the widget base.
    ("jql-viewport", "jucequenmarlib/src/widgets/viewport/",
     ["jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    # General-purpose widgets (tooltips...) on the widget base; the custom
    # combo box places its pop-up panel with the layout's reference positions.
    ("jql-widgets", "jucequenmarlib/src/widgets/",
     ["jql-viewport", "jql-analysis", "jql-layout", "jql-widgetbase", "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    ("jql-samples", "jucequenmarlib/src/Samples/",
     ["jql-graphics", "jql-declarative", "jql-utils", "jql-preset", "basictools", "platform", "ziptool"]),
    # The plug-in library, bottom up.
    ("wl-hostlog", "wrapperlib/src/HostLog/", ["basictools"]),
    # The widgets' parameter controllers bind views of the UI framework.
    ("wl-guiparams", "wrapperlib/src/GuiParams/",
     ["wl-params", "jql-declarative", "jql-midi", "jql-utils", "basictools", "platform"]),
    ("wl-params", "wrapperlib/src/Params/", ["basictools", "platform"]),
    ("wl-contentloader", "wrapperlib/src/ContentLoader/", ["wl-params", "basictools", "platform"]),
    ("wl-actions", "wrapperlib/src/actions/",
     ["wl-contentloader", "wl-params", "jql-declarative", "jql-utils", "jql-preset", "basictools", "platform"]),
    # The macro and mapping widgets stand on the widgets and the editor's views.
    ("wl-macroviews", "wrapperlib/src/Macros/Views/",
     ["wl-macros", "wl-params", "jql-views", "jql-buttons", "jql-widgets", "jql-layout", "jql-widgetbase",
      "jql-graphics", "jql-declarative", "jql-midi", "jql-utils", "jql-undo", "jql-preset", "basictools",
      "platform"]),
    ("wl-macros", "wrapperlib/src/Macros/", ["wl-params", "jql-undo", "jql-preset", "basictools", "platform"]),
    # The controller screens are wired by name like the GUI and read its colour expressions.
    ("wl-hwcontrollers", "wrapperlib/src/Midi/Controllers/",
     ["wl-midi", "wl-hostlog", "wl-params", "jql-undo", "jql-midi", "jql-preset", "jql-presetbrowser", "jql-userpresets", "jql-declarative",
      "jql-graphics", "jql-utils", "basictools", "platform"]),
    ("wl-midi", "wrapperlib/src/Midi/", ["wl-hostlog", "wl-params", "jql-undo", "jql-midi", "jql-preset", "jql-presetbrowser", "jql-utils", "basictools", "platform"]),
    ("wl-enginehost", "wrapperlib/src/QuenmarProcessor/",
     ["wl-midi", "wl-macros", "wl-params", "wl-hostlog", "processor-interface", "basictools", "platform"]),
    # The editor in the host on the front end (the controller's editor members
    # are defined here); its key commands open the preset browser's views.
    ("wl-gui", "wrapperlib/src/GUI/",
     ["aaxshim-interface", "wl-vst3", "wl-console", "jql-userpresets-views", "wl-enginehost", "wl-midi", "wl-macroviews", "wl-macros", "wl-actions", "wl-contentloader", "wl-params",
      "wl-hostlog", "wl-guiparams", "jql-debug-tutoeditor", "jql-views", "jql-composedtags", "jql-builder", "jql-panels", "jql-buttons", "jql-widgets", "jql-undo", "jql-debug", "jql-debug-tool", "jql-debug-tools",
      "jql-widgetbase", "jql-preset", "jql-presetbrowser", "jql-presetbrowser-views", "jql-midi", "jql-utils", "jql-declarative",
      "jql-graphics", "jql-samples", "basictools", "platform"]),
    # The console's core and commands see the instance only through their own narrow interface.
    ("wl-console", "wrapperlib/src/Remote/Console/", ["ipc", "basictools", "platform"]),
    # The remote console drives the instance that owns it.
    ("wl-remote", "wrapperlib/src/Remote/", ["wl-console", "ipc", "wl-hostlog", "basictools", "platform"]),
    ("wl-vst3", "wrapperlib/src/VST3/",
     ["wl-remote", "wl-console", "ipc", "wl-enginehost", "wl-hwcontrollers", "wl-midi", "wl-macros", "wl-actions", "wl-contentloader", "wl-params", "wl-hostlog",
      "wl-guiparams", "jql-undo", "jql-debug", "jql-widgetbase", "jql-preset", "jql-presetbrowser", "jql-soundstore", "jql-userpresets", "jql-midi", "jql-utils", "jql-declarative",
      "jql-graphics", "jql-samples", "processor-interface", "basictools", "platform", "ziptool"]),
    # The VST3 hosting helpers need only the SDK (the AAX shim uses them too).
    ("wl-vst3hosting", "wrapperlib/src/Vst3Hosting/", []),
    # The VST2 adapter stands on the front end.
    ("wl-vst2", "wrapperlib/src/VST2/", ["wl-vst3hosting", "wl-vst3", "wl-hostlog", "basictools", "platform"]),
    # The AAX shim hosts the plug-in library at run time and includes none of it
    # but its hosting helpers.
    ("aaxshim", "aaxshim/src/", ["aax-api", "aaxshim-interface", "wl-vst3hosting", "basictools", "platform"]),
    # Tools stand on top and may use any library; no library uses them.
    ("tools", "tools/", None),
]

# Pairs of layers that still include each other, each to be broken by an
# interface in the lower folder. A table with any other cycle is refused, and
# so is a pair listed here that no longer forms one.
KNOWN_CYCLES = []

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


def allowed_of(name):
    for layer, _, allowed in LAYERS:
        if layer == name:
            return allowed
    return []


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
    found = cycles(layers)
    for group in found:
        if group not in known_cycles:
            faults.append("layers include each other: " + ", ".join(sorted(group)))
    for group in known_cycles:
        if group not in found:
            faults.append("no longer a cycle, take it out of KNOWN_CYCLES: " + ", ".join(sorted(group)))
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
    root = sys.argv[1]
    faults = table_faults(LAYERS, KNOWN_CYCLES) + old_form_faults(root) + layer_faults(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layering")
        return 1
    print("every folder includes only the folders below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
