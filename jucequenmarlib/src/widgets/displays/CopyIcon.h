#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A small round button standing for one numbered item in copy-and-paste
/// between items ("copyicon"). Its colours show the item's status, it can
/// pulse as a paste target, and its tooltip switches between the copy text,
/// the paste text and the cancel text. The copy selector action drives it.
/// Message thread only.
class CopyIcon : public DeclarativeUI::SmartComponent, public juce::Timer
{
public:
    static constexpr const char* kUpdateStatusSlot = "UpdateStatus";
    static constexpr const char* kCancelTooltip = "Cancel Copy/Paste";
    static constexpr int kPulseMs = 20;
    static constexpr int kPulses = 3;
    static constexpr float kPulseIncrement = 0.04f;
    /// The active circle colour is darkened by this factor for the on and active states.
    static constexpr float kCircleDarkening = 1.3f;
    /// The hover circle colour when the component has no hover background.
    static constexpr juce::uint32 kNoColour = 0x00FFFFFFu;

    enum Status : std::int32_t
    {
        kDefault = 0,
        kSelected = 1,
        kHover = 2,
        kActive = 3
    };
    enum CopyMode : std::int32_t
    {
        kIdle = 0,
        kPaste = 1
    };

    CopyIcon(const std::string& name, int index);

    /// The creator of "copyicon".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Slot "UpdateStatus": item counts from 0, the icon's number from 1.
    void UpdateStatus(int item, int status);
    void SetCopyMode(int mode);
    /// Three pulses toward the active colours.
    void StartPulse();
    void UpdateColours();

    int GetIndex() const { return mIndex; }
    int GetStatus() const { return mStatus; }
    int GetCopyMode() const { return mCopyMode; }
    bool IsShowOnCopy() const { return mShowOnCopy; }
    bool IsPulsing() const { return isTimerRunning(); }
    /// Its tooltip offers to cancel the copy.
    bool IsInCancelState() const { return mTooltip == kCancelTooltip; }
    const std::string& GetTooltip() const { return mTooltip; }
    juce::Colour GetCurrentColour() const { return mCurrentColour; }
    juce::Colour GetCurrentCircleColour() const { return mCurrentCircleColour; }
    juce::Colour GetSelectedCircleColour() const { return mSelectedCircleColour; }

    struct Colours
    {
        juce::Colour normal{0u};
        juce::Colour selected{0u};
        juce::Colour active{0u};
        juce::Colour defaultCircle{0u};
        juce::Colour activeCircle{0u};
    };
    /// The active circle colour serves, darkened, for the on and active states.
    void SetColours(const Colours& colours);
    void SetHover(bool hover) { mHover = hover; }
    void SetShowOnCopy(bool show) { mShowOnCopy = show; }
    void SetScStyle(bool scStyle) { mScStyle = scStyle; }
    /// Kept only when both texts are given; the tooltip then starts as the copy text.
    void SetTooltips(const std::string& copy, const std::string& paste);

    void timerCallback() override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

private:
    juce::Colour HoverCircleColour();
    void ShowColours(juce::Colour text, juce::Colour circle);

    int mIndex;
    bool mAnimating = false;
    int mPulseCount = 0;
    int mPulseStep = 0;
    int mStatus = kDefault;
    int mCopyMode = kIdle;
    bool mHover = false;
    bool mShowOnCopy = false;
    bool mScStyle = false;
    juce::Colour mDefaultColour{0u};
    juce::Colour mSelectedColour{0u};
    juce::Colour mActiveColour{0u};
    juce::Colour mDefaultCircleColour{0u};
    juce::Colour mSelectedCircleColour{0u};
    juce::Colour mActiveCircleColour{0u};
    juce::Colour mCurrentCircleColour{0u};
    juce::Colour mCurrentColour{0u};
    std::string mTooltipCopy;
    std::string mTooltipPaste;
};

} // namespace Quenmar::JuceQuenmarLib
