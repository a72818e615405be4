#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A target for one preset dragged from a preset list ("droppresetcomponent"):
/// it highlights itself while such a drag is over it and, on the drop, tells
/// "SlotToLoad" the preset's file and its part (who listens loads it). A
/// drag-only target only reports drags over it. "StartDraggingPreset" makes
/// it flash and fade. Message thread only.
class DropPresetComponent : public DeclarativeUI::SmartComponent,
                            public juce::DragAndDropTarget,
                            private juce::Timer
{
public:
    static constexpr int kFlashSteps = 10;
    static constexpr int kFlashStartMs = 10;
    static constexpr int kFlashStepMs = 100;
    /// Transparent white: no colour.
    static constexpr juce::uint32 kNoColour = 0x00FFFFFF;

    DropPresetComponent(const std::string& name, int slot, bool dragOnly);
    ~DropPresetComponent() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintOverlays(juce::Graphics& g) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    /// The flash's colour at `countdown` steps left: the drag colour, its
    /// alpha scaled by countdown / 10.
    static juce::Colour FlashColour(juce::Colour drag, int countdown);

    void SetDragColour(juce::Colour colour) { mDragColour = colour; }
    juce::Colour GetOverlayColour() const { return mOverlayColour; }
    bool IsDropEnabled() const { return mDropEnabled; }
    bool IsDragOnly() const { return mDragOnly; }
    int GetSlotIndex() const { return mSlot; }
    /// Slot "StartDraggingPreset".
    void StartFlash();
    bool IsFlashing() const { return isTimerRunning(); }
    /// One step of the flash (the timer's).
    void timerCallback() override;

private:
    void SetOverlay(juce::Colour colour);
    void TellEnclosingGroups(bool entered, const SourceDetails& details);

    int mSlot;
    int mCountdown = kFlashSteps;
    bool mDropEnabled = true;
    bool mDragOnly;
    juce::Colour mDragColour{kNoColour};
    juce::Colour mNormalColour{kNoColour};
    juce::Colour mOverlayColour{kNoColour};
    boost::signals2::signal<void(const std::string&, int)> mSlotToLoad;
    IntSignal mDragEnteredOnDragOnly;
    VoidSignal mDragEnter;
    VoidSignal mDragExit;
    IntSignal mDragIsOver;
};

} // namespace Quenmar::JuceQuenmarLib
