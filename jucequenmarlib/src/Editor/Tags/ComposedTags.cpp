#include "Editor/Tags/ComposedTags.h"

#include "Editor/Builder/Nodes/BuilderTags.h"
#include "Editor/Builder/Nodes/TagTable.h"
#include "DeclarativeUI/Layout/LayoutTags.h"
#include "widgets/midi/MidiViewTags.h"
#include "PresetBrowser/PlaylistViews/UserPresetTags.h"
#include "PresetBrowser/ToolbarBrowser/ToolbarBrowserTags.h"
#include "PresetBrowser/Views/BrowserViewTags.h"
#include "PresetBrowser/Views/PresetBrowserTags.h"
#include "SoundStore/Views/SoundStoreTags.h"
#include "Tutorials/Action/TutorialActionTags.h"
#include "Tutorials/TutoZoneSelection/TutoZoneSelectionTags.h"
#include "Tutorials/Views/TutorialViewTags.h"
#include "actions/ActionTags.h"
#include "dialogs/DialogTags.h"
#include "widgets/WidgetTags.h"
#include "widgets/buttons/ButtonTags.h"
#include "widgets/cables/CableTags.h"
#include "widgets/combobox/ComboboxTags.h"
#include "widgets/cursor/CursorTags.h"
#include "widgets/dispersion/DispersionTags.h"
#include "widgets/filebrowser/MiniFileBrowserTags.h"
#include "widgets/displays/DisplayTags.h"
#include "widgets/displays2/Displays2Tags.h"
#include "widgets/editors/EditorTags.h"
#include "widgets/steproll/StepRollTags.h"
#include "widgets/pianov1/PianoV1Tags.h"
#include "widgets/functions/FunctionTags.h"
#include "widgets/envelopes/EnvelopeTags.h"
#include "widgets/external/ExternalTags.h"
#include "widgets/highlight/HighlightTags.h"
#include "widgets/keyboards/KeyboardTags.h"
#include "widgets/lists/ListTags.h"
#include "widgets/meters/MeterTags.h"
#include "widgets/localpresets/LocalPresetTags.h"
#include "widgets/mcb/MCBWidgetTags.h"
#include "widgets/samples/SampleWidgetTags.h"
#include "widgets/modulation/ModulationTags.h"
#include "widgets/panels/PanelTags.h"
#include "widgets/pianoroll/PianoRollTags.h"
#include "widgets/scales/ScalesTags.h"
#include "widgets/slots/SlotTags.h"
#include "widgets/samplememory/SampleMemoryTags.h"
#include "widgets/scopes/ScopeTags.h"
#include "widgets/sliders/SliderTags.h"
#include "widgets/textbox/TextBoxTags.h"
#include "widgets/undo/UndoWidgetTags.h"
#include "widgets/viewport/ViewportTags.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

const TagTable& ComposedTagTable()
{
    // Named here, not registered by the subsystems themselves: a static
    // library drops an object file nothing refers to, and its registrar with it.
    // One subsystem a line, so that adding one touches one line.
    // clang-format off
    static const TagTable sTable({
        LayoutTags(),
        BuilderTags(),
        ButtonTags(),
        TextBoxTags(),
        ComboboxTags(),
        SliderTags(),
        PanelTags(),
        DialogTags(),
        CableTags(),
        KeyboardTags(),
        HighlightTags(),
        LocalPresetTags(),
        EnvelopeTags(),
        EditorTags(),
        StepRollTags(),
        PianoV1Tags(),
        FunctionTags(),
        DisplayTags(),
        ModulationTags(),
        MidiViewTags(),
        PresetBrowserTags(),
        UserPresetTags(),
        ActionTags(),
        WidgetTags(),
        SoundStoreTags(),
        TutorialViewTags(),
        TutoZoneSelectionTags(),
        MeterTags(),
        ListTags(),
        ExternalTags(),
        ViewportTags(),
        TutorialActionTags(),
        UndoWidgetTags(),
        DispersionTags(),
        MiniFileBrowserTags(),
        Displays2Tags(),
        BrowserViewTags(),
        SampleMemoryTags(),
        MCBWidgetTags(),
        ToolbarBrowserTags(),
        ScalesTags(),
        SlotTags(),
        ScopeTags(),
        CursorTags(),
        SampleWidgetTags(),
        PianoRollTags(),
    });
    // clang-format on
    return sTable;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
