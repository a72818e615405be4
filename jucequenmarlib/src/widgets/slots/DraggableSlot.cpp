#include "widgets/slots/DraggableSlot.h"

#include <algorithm>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/slots/DraggableSlotContainer.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kSlotIndex = "slot-index";
constexpr const char* kDragHandles = "drag-handles";
constexpr const char* kHandleSeparators = ",";
constexpr double kMaxSlotIndexValue = 2147483647.0;
constexpr unsigned kSlotIndexBits = 0xFFu;

std::uint8_t ReadSlotIndex(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                           const std::string& name, const DeclarativeUI::SShared& shared)
{
    const double value = XMLUtils::GetRequiredAttributeWithMax<double>(
        kSlotIndex, &node, style, shared.GetDoubleConstants(), name, kMaxSlotIndexValue);
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(value) & kSlotIndexBits);
}

DraggableSlot* SlotOf(const juce::DragAndDropTarget::SourceDetails& details)
{
    return dynamic_cast<DraggableSlot*>(details.sourceComponent.get());
}

} // namespace

std::unique_ptr<DraggableSlot> DraggableSlot::Create(const rapidxml::xml_node<>& node,
                                                     const std::string& name, DeclarativeUI::SShared& shared)
{
    // The element alone first, so that a bad value of its own fails as such,
    // then with the predefined style behind it: the second reading counts.
    ReadSlotIndex(node, nullptr, name, shared);
    shared.GetAttributeAsList(&node, nullptr, kDragHandles, kHandleSeparators);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const std::uint8_t index = ReadSlotIndex(node, style, name, shared);
    std::vector<std::string> handles =
        shared.GetAttributeAsList(&node, style, kDragHandles, kHandleSeparators);
    return std::make_unique<DraggableSlot>(name, index, std::move(handles), &shared);
}

DraggableSlot::DraggableSlot(const std::string& name, std::uint8_t slotIndex,
                             std::vector<std::string> handleNames, const DeclarativeUI::SShared* registry)
    : SmartComponentMouseGroup(name), ISmartComponentListener(name + "_Listener"), mSlotIndex(slotIndex),
      mRegistry(registry), mHandleNames(std::move(handleNames))
{
}

void DraggableSlot::UpdateAfterChildrenLoading()
{
    SmartComponentMouseGroup::UpdateAfterChildrenLoading();
    mHandles.clear();
    mDragStyle = nullptr;
    if (mRegistry == nullptr)
        return;
    const auto& components = mRegistry->GetComponents();
    auto named = [&components](const std::string& name) -> DeclarativeUI::SmartComponent*
    {
        const auto found = components.find(name);
        return found == components.end() ? nullptr
                                         : dynamic_cast<DeclarativeUI::SmartComponent*>(found->second);
    };
    for (const std::string& handleName : mHandleNames)
    {
        DeclarativeUI::SmartComponent* handle = named(handleName);
        if (handle == nullptr)
            QUENMAR_THROW("[DraggableSlot] component " + handleName + " not found");
        mHandles.push_back(handle);
        handle->AddListener(this);
    }
    mDragStyle = named(getName().toStdString() + kStyleSuffix);
    // Watched only to hear when it goes away.
    if (mDragStyle != nullptr)
        mDragStyle->AddListener(this);
}

bool DraggableSlot::isInterestedInDragSource(const SourceDetails& details)
{
    return SlotOf(details) != nullptr;
}

void DraggableSlot::itemDragEnter(const SourceDetails& details)
{
    DraggableSlot* dragged = SlotOf(details);
    if (dragged != nullptr && mContainer != nullptr)
        mContainer->MoveSlot(*dragged, *this);
}

void DraggableSlot::StartDrag()
{
    mContainer->startDragging(juce::var(juce::String()), this, juce::ScaledImage(), false);
    mDragging = true;
}

void DraggableSlot::mouseDrag(const juce::MouseEvent& /*event*/)
{
    if (mDragging || mContainer == nullptr || !mHandleNames.empty())
        return;
    StartDrag();
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void DraggableSlot::EndPointerDrag()
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mDragging = false;
}

void DraggableSlot::mouseUp(const juce::MouseEvent& /*event*/)
{
    EndPointerDrag();
}

bool DraggableSlot::IsHandle(const DeclarativeUI::SmartComponent* component) const
{
    return std::find(mHandles.begin(), mHandles.end(), component) != mHandles.end();
}

void DraggableSlot::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                               const juce::MouseEvent& /*event*/)
{
    if (IsHandle(component))
        component->setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void DraggableSlot::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                              const juce::MouseEvent& /*event*/)
{
    if (IsHandle(component))
        component->setMouseCursor(juce::MouseCursor::NormalCursor);
}

void DraggableSlot::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component,
                                            const juce::MouseEvent& /*event*/)
{
    if (IsHandle(component))
        EndPointerDrag();
}

void DraggableSlot::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                              const juce::MouseEvent& /*event*/)
{
    if (!IsHandle(component))
        return;
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    if (mDragging || mContainer == nullptr)
        return;
    StartDrag();
}

void DraggableSlot::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    mHandles.erase(std::remove(mHandles.begin(), mHandles.end(), component), mHandles.end());
    if (mDragStyle == component)
        mDragStyle = nullptr;
}

} // namespace Quenmar::JuceQuenmarLib
