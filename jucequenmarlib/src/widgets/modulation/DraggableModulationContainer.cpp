#include "widgets/modulation/DraggableModulationContainer.h"

#include "widgets/modulation/ModulationDragSource.h"
#include "widgets/modulation/ModulationEditor.h"

namespace Quenmar::JuceQuenmarLib
{

DraggableModulationContainer::DraggableModulationContainer(const std::string& name) : SmartComponent(name)
{
    RegisterSignal(kFocusedSrcSignal, &mFocusedSrc);
}

std::unique_ptr<DeclarativeUI::SmartComponent>
DraggableModulationContainer::Create(const rapidxml::xml_node<>&, const std::string& name,
                                     DeclarativeUI::SShared&)
{
    return std::make_unique<DraggableModulationContainer>(name);
}

void DraggableModulationContainer::UpdateAfterChildrenLoading()
{
    GiveContainerTo(*this);
}

void DraggableModulationContainer::GiveContainerTo(DeclarativeUI::SmartComponent& parent)
{
    for (std::size_t index = 0; index < parent.GetSmartChildCount(); ++index)
    {
        DeclarativeUI::SmartComponent* child = parent.GetSmartChildAt(index);
        if (child == nullptr)
            continue;
        if (auto* source = dynamic_cast<ModulationDragSource*>(child))
            source->SetContainer(this);
        GiveContainerTo(*child);
    }
}

void DraggableModulationContainer::EmitFocusedSrc(int source)
{
    mFocusedSrc(source);
}

void DraggableModulationContainer::dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details)
{
    if (auto* source = dynamic_cast<IDragSource*>(details.sourceComponent.get()))
        source->EndDrag();
}

} // namespace Quenmar::JuceQuenmarLib
