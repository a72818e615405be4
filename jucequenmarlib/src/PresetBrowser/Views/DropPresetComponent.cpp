#include "PresetBrowser/Views/DropPresetComponent.h"

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/Layout/DropComponentMouseGroup.h"
#include "UserPresets/IPresetDragSource.h"
#include "graphics/AColour.h"
#include "log/CLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kOver = 1;
constexpr int kNotOver = 0;
constexpr float kFullAlpha = 255.0f;

IPresetDragSource* PresetSourceOf(const juce::DragAndDropTarget::SourceDetails& details)
{
    return dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
}
} // namespace

DropPresetComponent::DropPresetComponent(const std::string& name, int slot, bool dragOnly)
    : SmartComponent(name), mSlot(slot), mDragOnly(dragOnly)
{
    RegisterSignal<const std::string&, int>("SlotToLoad", &mSlotToLoad);
    RegisterSignal<int>("DragEnteredOnDragOnly", &mDragEnteredOnDragOnly);
    RegisterSignal<>("DragEnter", &mDragEnter);
    RegisterSignal<>("DragExit", &mDragExit);
    RegisterSignal<int>("DragIsOver", &mDragIsOver);
    RegisterSlot<>("StartDraggingPreset", std::function<void()>([this] { StartFlash(); }));
    RegisterSlot<int>("DisableDropPreset",
                      std::function<void(int)>([this](int value) { mDropEnabled = value <= 0; }));
}

DropPresetComponent::~DropPresetComponent()
{
    stopTimer();
}

std::unique_ptr<DeclarativeUI::SmartComponent> DropPresetComponent::Create(const rapidxml::xml_node<>& node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    // The node's own part number, read as the builder reads numbers: an
    // expression over the GUI's constants.
    const int slot = XMLUtils::GetIntAttributeWithMax("slot", &node, nullptr, 0, shared.GetDoubleConstants(),
                                                      std::numeric_limits<int>::max());
    // Present with any value, even "0", it makes the target drag-only.
    const bool dragOnly = XMLUtils::FindAttribute("drag_only", &node, style) != nullptr;
    auto target = std::make_unique<DropPresetComponent>(name, slot, dragOnly);
    if (const auto* colour = XMLUtils::FindAttribute("fg_drag_color", &node, style))
        target->SetDragColour(AColour::ColourFromXmlAttribute(colour, shared));
    return target;
}

void DropPresetComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (!mDragOnly)
        mNormalColour = GetMainDrawable().GetBackground().GetColour();
}

void DropPresetComponent::PaintOverlays(juce::Graphics& g)
{
    SmartComponent::PaintOverlays(g);
    if (mDropEnabled && mOverlayColour != juce::Colour(kNoColour))
        GetMainDrawable().FillOutline(g, mOverlayColour);
}

bool DropPresetComponent::isInterestedInDragSource(const SourceDetails& details)
{
    const IPresetDragSource* source = PresetSourceOf(details);
    return source != nullptr && (mDragOnly || source->CountDraggedPresets() == 1);
}

void DropPresetComponent::SetOverlay(juce::Colour colour)
{
    mOverlayColour = colour;
    repaint();
}

void DropPresetComponent::TellEnclosingGroups(bool entered, const SourceDetails& details)
{
    // The target takes the drag from the groups around it: they are told here.
    for (juce::Component* parent = getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
        if (auto* group = dynamic_cast<DeclarativeUI::DropComponentMouseGroup*>(parent))
        {
            SourceDetails theirs(details.description, details.sourceComponent.get(), {});
            if (entered)
                group->itemDragEnter(theirs);
            else
                group->itemDragExit(theirs);
        }
}

void DropPresetComponent::itemDragEnter(const SourceDetails& details)
{
    if (!mDropEnabled || !isInterestedInDragSource(details))
        return;
    stopTimer();
    mDragEnter();
    mDragIsOver(kOver);
    if (mDragOnly)
        mDragEnteredOnDragOnly(kOver);
    else
        SetOverlay(mDragColour);
    TellEnclosingGroups(true, details);
}

void DropPresetComponent::itemDragExit(const SourceDetails& details)
{
    if (!mDropEnabled || !isInterestedInDragSource(details))
        return;
    stopTimer();
    mDragExit();
    mDragIsOver(kNotOver);
    if (!mDragOnly)
        SetOverlay(mNormalColour);
    TellEnclosingGroups(false, details);
}

void DropPresetComponent::itemDropped(const SourceDetails& details)
{
    if (!mDropEnabled || mDragOnly || !isInterestedInDragSource(details))
        return;
    stopTimer();
    SetOverlay(mNormalColour);
    if (IPresetDragSource* source = PresetSourceOf(details))
    {
        const std::string path = source->GetFirstDraggedPresetPath();
        CLog::GetInstance().Log("gui", LogLevel::Notice, "drop on slot ", mSlot, " preset ", path);
        if (!path.empty())
            mSlotToLoad(path, mSlot);
    }
}

juce::Colour DropPresetComponent::FlashColour(juce::Colour drag, int countdown)
{
    const float factor =
        drag.getFloatAlpha() * static_cast<float>(countdown) / static_cast<float>(kFlashSteps);
    const auto alpha = factor <= 0.0f   ? juce::uint8{0}
                       : factor >= 1.0f ? juce::uint8{255}
                                        : static_cast<juce::uint8>(std::lround(factor * kFullAlpha));
    return drag.withAlpha(alpha);
}

void DropPresetComponent::StartFlash()
{
    if (!mDropEnabled || mDragOnly)
        return;
    mCountdown = kFlashSteps;
    startTimer(kFlashStartMs);
}

void DropPresetComponent::timerCallback()
{
    stopTimer();
    if (!mDropEnabled || mDragOnly || mCountdown < 0 || mCountdown > kFlashSteps)
        return;
    SetOverlay(FlashColour(mDragColour, mCountdown));
    --mCountdown;
    startTimer(kFlashStepMs);
}

} // namespace Quenmar::JuceQuenmarLib
