#include "widgets/modulation/ModulationTags.h"

#include "DeclarativeCore/ParametersAttributes.h"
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

/// The source and destination editors of both layouts are built from the element, its name, the
/// registry and the parameters the element binds (ids and role titles).
template <class Editor> std::unique_ptr<SmartComponent> BoundEditor(const ComponentCreation& creation)
{
    SShared& registry = creation.mContext.GetRegistry();
    const auto binding = ParametersAttributes::Parse(creation.mElement, creation.mName, registry, "param");
    return std::make_unique<Editor>(creation.mElement, creation.mName, registry, binding.ids, binding.titles);
}

const ComponentTagRow kComponentRows[] = {
    {"destination-editor-with-matrix", "DestinationEditorWithMatrix",
     BoundEditor<DestinationEditorWithMatrix>, 0},
    {"destination-editor-with-slots", "DestinationEditorWithSlots", BoundEditor<DestinationEditorWithSlots>,
     0},
    {"draggable_modulation_container", "DraggableModulationContainer",
     FromRegistry<DraggableModulationContainer>, 0},
    {"modulation-drag-target", "ModulationDragTarget", FromRegistry<ModulationDragTarget>, 0},
    {"modulation_drag_dest", "ModulationDragDestComponent", FromRegistry<ModulationDragDestComponent>, 0},
    {"modulation_drag_source", "ModulationDragSource", FromRegistry<ModulationDragSource>, 0},
    {"modulation_drag_source_display", "ModulationDragSourceDisplay",
     FromRegistry<ModulationDragSourceDisplay>, 0},
    {"source-editor-with-matrix", "SourceEditorWithMatrix", BoundEditor<SourceEditorWithMatrix>, 0},
    {"source-editor-with-slots", "SourceEditorWithSlots", BoundEditor<SourceEditorWithSlots>, 0},
    {"voicemodulator", "VoiceModulator", FromRegistry<VoiceModulator>, 0},
};

} // namespace

TagSpans ModulationTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
