#include "widgets/modulation/ModulationTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "widgets/modulation/DestinationEditors.h"
#include "widgets/modulation/DraggableModulationContainer.h"
#include "widgets/modulation/ModulationDragDest.h"
#include "widgets/modulation/ModulationDragSource.h"
#include "widgets/modulation/ModulationDragTarget.h"
#include "widgets/modulation/SourceEditorWithMatrix.h"
#include "widgets/modulation/SourceEditorWithSlots.h"
#include "widgets/modulation/VoiceModulator.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"destination-editor-with-matrix", "DestinationEditorWithMatrix",
     FromRegistry<DestinationEditorWithMatrix>, 0},
    {"destination-editor-with-slots", "DestinationEditorWithSlots", FromRegistry<DestinationEditorWithSlots>,
     0},
    {"draggable_modulation_container", "DraggableModulationContainer",
     FromRegistry<DraggableModulationContainer>, 0},
    {"modulation-drag-target", "ModulationDragTarget", FromRegistry<ModulationDragTarget>, 0},
    {"modulation_drag_dest", "ModulationDragDestComponent", FromRegistry<ModulationDragDestComponent>, 0},
    {"modulation_drag_source", "ModulationDragSource", FromRegistry<ModulationDragSource>, 0},
    {"modulation_drag_source_display", "ModulationDragSourceDisplay",
     FromRegistry<ModulationDragSourceDisplay>, 0},
    {"source-editor-with-matrix", "SourceEditorWithMatrix", FromRegistry<SourceEditorWithMatrix>, 0},
    {"source-editor-with-slots", "SourceEditorWithSlots", FromRegistry<SourceEditorWithSlots>, 0},
    {"voicemodulator", "VoiceModulator", FromRegistry<VoiceModulator>, 0},
};

} // namespace

TagSpans ModulationTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
