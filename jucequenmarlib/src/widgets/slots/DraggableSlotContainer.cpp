#include "widgets/slots/DraggableSlotContainer.h"

#include <algorithm>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/slots/DraggableSlot.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kSlotCount = "nb-slots";
constexpr const char* kHorizontal = "horizontal-container";
constexpr std::uint32_t kMaxSlotCount = 2147483647u;

std::vector<std::uint8_t> Identity(std::size_t length)
{
    std::vector<std::uint8_t> order(length);
    for (std::size_t i = 0; i < length; ++i)
        order[i] = static_cast<std::uint8_t>(i);
    return order;
}

/// Every byte below the length, none twice.
bool IsPermutation(const std::vector<std::uint8_t>& order)
{
    std::vector<bool> seen(order.size(), false);
    for (std::uint8_t byte : order)
    {
        if (byte >= order.size() || seen[byte])
            return false;
        seen[byte] = true;
    }
    return true;
}

} // namespace

std::unique_ptr<DraggableSlotContainer> DraggableSlotContainer::Create(const rapidxml::xml_node<>& node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto slotCount = XMLUtils::GetAttributeWithMax<std::uint32_t>(
        kSlotCount, &node, style, shared.GetDoubleConstants(), kDefaultSlotCount, kMaxSlotCount);
    auto container = std::make_unique<DraggableSlotContainer>(name, shared.GetParamControllerGenerator(),
                                                              binding.ListWithMainId(),
                                                              static_cast<std::int32_t>(slotCount));
    const bool horizontal =
        XMLUtils::GetBoolAttribute(kHorizontal, &node, style, true, shared.GetDoubleConstants());
    container->ReadFlexAttributes(&node, shared, style, horizontal);
    return container;
}

DraggableSlotContainer::DraggableSlotContainer(const std::string& name,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               const std::vector<int>& ids, std::int32_t slotCount)
    : Flex(name), SmartViewOwner(static_cast<SmartComponent&>(*this)), IViewControlled(generator, ids, this),
      mSlotCount(slotCount)
{
    CheckBinding();
    RegisterSignal(kIndexChangedSignal, &mIndexChanged);
}

void DraggableSlotContainer::CheckBinding()
{
    const std::string prefix = "DraggableSlotContainer: ";
    if (GetEntryCount() == 0 || GetEntry(0).controller == nullptr)
        QUENMAR_THROW(prefix + "missing mandatory parameter (processing order).");
    const DeclarativeUI::IParameterController& order = *GetEntry(0).controller;
    if (!order.IsData())
        QUENMAR_THROW(prefix + "the first parameter must be a data (processing order).");
    if (order.GetDataSize() > mSlotCount)
        QUENMAR_THROW(prefix + "data size > number of slot. Should be " + std::to_string(mSlotCount) +
                      " bytes.");
    mOrderParamId = GetEntry(0).paramId;
    const std::size_t count = GetEntryCount();
    if (count == 1)
        return;
    if (static_cast<std::int64_t>(count) != mSlotCount + 1)
        QUENMAR_THROW(prefix + "the number of slot defined in the xml attribute (" +
                      std::to_string(mSlotCount) + ") is different than the number of parameters( " +
                      std::to_string(count) + ").");
    for (std::size_t i = 1; i < count; ++i)
    {
        const DeclarativeUI::IParameterController* position = GetEntry(i).controller.get();
        if (position == nullptr || !position->IsDiscrete() || position->GetNbValues() != mSlotCount)
            QUENMAR_THROW(prefix + "wrong discrete value nb for part size.");
    }
    mFirstPositionId = GetEntry(1).paramId;
}

void DraggableSlotContainer::UpdateAfterChildrenLoading()
{
    mSlots.clear();
    for (std::size_t i = 0; i < GetSmartChildCount(); ++i)
        if (auto* slot = dynamic_cast<DraggableSlot*>(GetSmartChildAt(i)))
        {
            slot->SetContainer(this);
            mSlots.push_back(slot);
        }
    mOrder = Identity(mSlots.size());
    Flex::UpdateAfterChildrenLoading();
}

DraggableSlot* DraggableSlotContainer::FindSlotChild(std::uint8_t index) const
{
    for (std::size_t i = 0; i < GetSmartChildCount(); ++i)
        if (auto* slot = dynamic_cast<DraggableSlot*>(GetSmartChildAt(i));
            slot != nullptr && slot->GetSlotIndex() == index)
            return slot;
    return nullptr;
}

int DraggableSlotContainer::PositionOf(const DraggableSlot* slot) const
{
    const auto found = std::find(mSlots.begin(), mSlots.end(), slot);
    return found == mSlots.end() ? -1 : static_cast<int>(found - mSlots.begin());
}

void DraggableSlotContainer::UpdateViewFromModel(int paramId)
{
    if (paramId != mOrderParamId)
        return;
    const auto [bytes, length] = GetParameterController(mOrderParamId).GetDataValue();
    std::vector<std::uint8_t> order(bytes, bytes + (bytes != nullptr ? length : 0));
    if (!IsPermutation(order))
    {
        // The identity written back is what the engine now runs: the slots
        // and the position parameters follow it, or they would show another
        // order than the one heard.
        order = Identity(order.size());
        SetParamDataValue(mOrderParamId, order, false);
    }
    mOrder = std::move(order);
    // Looked for among all the slot children, not only the listed ones: a
    // slot that a shorter order left out comes back with the next full one.
    // An order longer than 256 bytes names an index twice even as the
    // identity (its bytes wrap): a slot is listed once.
    std::vector<DraggableSlot*> listed;
    for (std::uint8_t index : mOrder)
        if (DraggableSlot* slot = FindSlotChild(index);
            slot != nullptr && std::find(listed.begin(), listed.end(), slot) == listed.end())
            listed.push_back(slot);
    mSlots = std::move(listed);
    ApplyOrder();
    WritePositions();
}

void DraggableSlotContainer::ApplyOrder()
{
    for (std::size_t i = 0; i < mSlots.size(); ++i)
        mSlots[i]->mFlexOrder = static_cast<std::int32_t>(i);
    StopAnimation();
    Layout();
}

void DraggableSlotContainer::MoveSlot(DraggableSlot& dragged, DraggableSlot& target)
{
    if (&dragged == &target)
        return;
    const auto from = std::find(mSlots.begin(), mSlots.end(), &dragged);
    if (from == mSlots.end())
        return;
    const bool wasBefore = std::find(mSlots.begin(), mSlots.end(), &target) > from;
    mSlots.erase(from);
    const auto at = std::find(mSlots.begin(), mSlots.end(), &target);
    if (at == mSlots.end())
        mSlots.push_back(&dragged);
    else
        mSlots.insert(wasBefore ? at + 1 : at, &dragged);
    ApplyOrder();
    if (mOrder.size() < mSlots.size())
        mOrder.resize(mSlots.size());
    for (std::size_t i = 0; i < mSlots.size(); ++i)
        mOrder[i] = mSlots[i]->GetSlotIndex();
    SetParamDataValue(mOrderParamId, mOrder, false);
    WritePositions();
}

void DraggableSlotContainer::WritePositions()
{
    if (mFirstPositionId == kNoParam)
        return;
    // One order byte per position: an order shorter than the slot count
    // leaves the positions it does not cover as they are.
    const auto positions = std::min<std::size_t>(static_cast<std::size_t>(mSlotCount), mOrder.size());
    const float last = static_cast<float>(mSlotCount - 1);
    for (std::size_t position = 0; position < positions; ++position)
    {
        const float value = mSlotCount == 1 ? 0.0f : static_cast<float>(position) / last;
        // The position parameter of slot index k is bound at entry 1 + k.
        const std::size_t entry = 1 + static_cast<std::size_t>(mOrder[position]);
        if (entry >= GetEntryCount() || GetEntry(entry).paramId != mFirstPositionId + mOrder[position] ||
            GetEntry(entry).controller == nullptr)
            continue;
        GetEntry(entry).controller->SetValue(value, false);
    }
}

void DraggableSlotContainer::FreezeSlots(bool frozen)
{
    for (DraggableSlot* slot : mSlots)
    {
        slot->SetFrozen(frozen, frozen);
        // Nothing else takes pending snapshots: take them now, while the
        // slots still draw as they are.
        if (frozen)
            slot->UpdateSnapshots();
        slot->repaint();
    }
}

void DraggableSlotContainer::dragOperationStarted(const juce::DragAndDropTarget::SourceDetails& details)
{
    auto* slot = dynamic_cast<DraggableSlot*>(details.sourceComponent.get());
    if (slot == nullptr)
        return;
    DeclarativeUI::SmartComponent* style = slot->GetDragStyleComponent();
    if (style != nullptr)
        style->setVisible(true);
    const juce::Image image = slot->CaptureSnapshot();
    if (style != nullptr)
        style->setVisible(false);
    if (image.isValid() && slot->getWidth() > 0)
        setCurrentDragImage(
            juce::ScaledImage(image, static_cast<double>(image.getWidth()) / slot->getWidth()));
    slot->setVisible(false);
    FreezeSlots(true);
}

void DraggableSlotContainer::dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details)
{
    if (auto* slot = dynamic_cast<DraggableSlot*>(details.sourceComponent.get()))
    {
        slot->setMouseCursor(juce::MouseCursor::NormalCursor);
        slot->setVisible(true);
        if (const int position = PositionOf(slot); position >= 0)
            mIndexChanged(position);
    }
    FreezeSlots(false);
}

} // namespace Quenmar::JuceQuenmarLib
