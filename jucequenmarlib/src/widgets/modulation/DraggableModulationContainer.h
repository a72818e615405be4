#pragma once

#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The widget ("draggable_modulation_container") that hosts the modulation
/// drag sources and runs their drag-and-drop operations. Its "FocusedSrc"
/// signal carries the index of the source under the mouse, -1 for none.
/// Message thread only.
class DraggableModulationContainer : public DeclarativeUI::SmartComponent, public juce::DragAndDropContainer
{
public:
    static constexpr const char* kFocusedSrcSignal = "FocusedSrc";

    explicit DraggableModulationContainer(const std::string& name);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Gives every drag source among the descendants this container.
    void UpdateAfterChildrenLoading() override;
    void EmitFocusedSrc(int source);

protected:
    void dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details) override;

private:
    void GiveContainerTo(DeclarativeUI::SmartComponent& parent);

    boost::signals2::signal<void(int)> mFocusedSrc;
};

} // namespace Quenmar::JuceQuenmarLib
