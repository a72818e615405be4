#include "widgets/ParameterWidgetBinding.h"

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/ParamTooltipManager.h"

namespace Quenmar::JuceQuenmarLib::ParameterWidgetBinding
{

void Bind(const rapidxml::xml_node<>& node, const std::string& componentName,
          DeclarativeUI::SShared& registry, const DeclarativeUI::ParametersAttributes& record,
          DeclarativeUI::SmartComponent& widget, DeclarativeUI::IViewControlled& view,
          MidiAssignable::IParent& parent, IMidiAssignmentManager* midiManager, bool rebind)
{
    DeclarativeUI::ParametersAttributes::InitFromNode(node, componentName, registry, record, view, rebind);
    // A widget made without an owner of its own takes the build's, so that
    // its learn handles show the assignments of the instance it edits.
    view.InitMidiAssignables(midiManager != nullptr ? midiManager : registry.GetMidiAssignmentManager(),
                             &parent);
    ParamTooltipManager::AddComponent(widget, view, registry.GetTooltipManager(), record);
}

} // namespace Quenmar::JuceQuenmarLib::ParameterWidgetBinding
