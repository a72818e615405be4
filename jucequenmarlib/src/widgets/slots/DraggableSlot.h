#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Layout/SmartComponentMouseGroup.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

class DraggableSlotContainer;

/// One panel of a draggable slot row ("draggable_slot"). It carries the
/// fixed index of what it shows; dragged by its body, or only by its drag
/// handles when it names some, it moves within its container, and a slot
/// dragged over it takes its place. Message thread only.
class DraggableSlot : public juce::DragAndDropTarget,
                      public DeclarativeUI::SmartComponentMouseGroup,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kStyleSuffix = "_Drag_and_Drop_Style";

    static std::unique_ptr<DraggableSlot> Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);
    DraggableSlot(const std::string& name, std::uint8_t slotIndex, std::vector<std::string> handleNames,
                  const DeclarativeUI::SShared* registry);

    /// Resolves the drag handles (a missing one raises CException) and the
    /// optional component shown only in the drag image.
    void UpdateAfterChildrenLoading() override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& /*details*/) override {}

    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                    const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    std::uint8_t GetSlotIndex() const { return mSlotIndex; }
    bool IsDragging() const { return mDragging; }
    void SetContainer(DraggableSlotContainer* container) { mContainer = container; }
    DeclarativeUI::SmartComponent* GetDragStyleComponent() const { return mDragStyle; }

private:
    bool IsHandle(const DeclarativeUI::SmartComponent* component) const;
    void StartDrag();
    void EndPointerDrag();

    DeclarativeUI::SmartComponent* mDragStyle = nullptr;
    bool mDragging = false;
    std::uint8_t mSlotIndex = 0;
    DraggableSlotContainer* mContainer = nullptr;
    const DeclarativeUI::SShared* mRegistry = nullptr;
    std::vector<std::string> mHandleNames;
    std::vector<DeclarativeUI::SmartComponent*> mHandles;
};

} // namespace Quenmar::JuceQuenmarLib
