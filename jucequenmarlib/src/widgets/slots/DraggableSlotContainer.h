#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/Layout/Flex.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

class DraggableSlot;

/// A row or column of draggable slots ("draggable_slot_container"): a flex
/// layout whose order says which slot index stands at which position. The
/// order lives in a data parameter, one byte per position; optional
/// position parameters, one per slot index, mirror where each slot stands.
/// A slot dragged over another takes its place at once; the end of the drag
/// announces the slot's new position through "DraggableItemIndexChanged".
/// Message thread only.
class DraggableSlotContainer : public DeclarativeUI::Flex,
                               public DeclarativeUI::SmartViewOwner,
                               public DeclarativeUI::IViewControlled,
                               public juce::DragAndDropContainer
{
public:
    static constexpr const char* kIndexChangedSignal = "DraggableItemIndexChanged";
    static constexpr std::uint32_t kDefaultSlotCount = 4;

    static std::unique_ptr<DraggableSlotContainer>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// ids: the processing order, then none or slotCount position
    /// parameters with consecutive ids. A binding that breaks this raises CException.
    DraggableSlotContainer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& ids, std::int32_t slotCount);

    /// Lists the direct slot children in child order, with the identity order.
    void UpdateAfterChildrenLoading() override;
    /// A processing order that repeats a byte or names a byte past its
    /// length is replaced by the identity, written back and shown.
    void UpdateViewFromModel(int paramId) override;

    /// The dragged slot takes the target's place; the order is stored.
    void MoveSlot(DraggableSlot& dragged, DraggableSlot& target);
    /// Lays the slots out in list order, at once.
    void ApplyOrder();

    const std::vector<DraggableSlot*>& GetSlots() const { return mSlots; }
    /// The slot's position in the list; -1 when it is not listed.
    int PositionOf(const DraggableSlot* slot) const;

protected:
    void dragOperationStarted(const juce::DragAndDropTarget::SourceDetails& details) override;
    void dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details) override;

private:
    void CheckBinding();
    /// The first direct slot child that carries the index; null when none does.
    DraggableSlot* FindSlotChild(std::uint8_t index) const;
    void WritePositions();
    void FreezeSlots(bool frozen);

    std::int64_t mSlotCount;
    std::vector<DraggableSlot*> mSlots;
    std::vector<std::uint8_t> mOrder;
    int mOrderParamId = kNoParam;
    int mFirstPositionId = kNoParam;
    boost::signals2::signal<void(int)> mIndexChanged;
};

} // namespace Quenmar::JuceQuenmarLib
