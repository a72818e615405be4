#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A round button for one numbered item in copy-and-paste between items
/// ("copyicon"): its colours follow the item's status, it may appear only
/// while its item is active, it pulses as a paste target, and its tooltip
/// switches between copy, paste and cancel. The copy selector drives it.
/// Message thread only.
class CopyIcon : public DeclarativeUI::SmartComponent, public juce::Timer
{
public:
    static constexpr int kStatusDefault = 0;
    static constexpr int kStatusOn = 1;
    static constexpr int kStatusHover = 2;
    static constexpr int kStatusActive = 3;
    static constexpr int kModeIdle = 0;
    static constexpr int kModePaste = 1;
    static constexpr int kPulseTickMs = 20;
    static constexpr const char* kCancelTooltip = "Cancel Copy/Paste";

    struct Settings
    {
        int mIndex = 1;
        bool mHover = false;
        bool mShowOnCopy = false;
        bool mScStyle = false;
        juce::Colour mDefaultColour{0};
        juce::Colour mSelectedColour{0};
        juce::Colour mActiveColour{0};
        juce::Colour mDefaultCircleColour{0};
        juce::Colour mActiveCircleColour{0};
        std::string mTooltipCopy;
        std::string mTooltipPaste;
    };

    CopyIcon(const std::string& name, const Settings& settings);
    ~CopyIcon() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The "UpdateStatus" slot: item is 0-based, the icon's index 1-based.
    void UpdateStatus(int item, int status);
    void SetCopyMode(int mode);
    /// Starts the pulse (three fades toward the active colours).
    void StartPulse();
    void UpdateColours();

    void timerCallback() override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& g) override;

    int GetIndex() const { return mIndex; }
    int GetStatus() const { return mStatus; }
    void ResetStatus() { mStatus = kStatusDefault; }
    int GetCopyMode() const { return mCopyMode; }
    bool GetShowOnCopy() const { return mShowOnCopy; }
    const std::string& GetTooltipCopy() const { return mTooltipCopy; }
    const std::string& GetTooltipPaste() const { return mTooltipPaste; }
    juce::Colour GetCurrentColour() const { return mCurrentColour; }
    juce::Colour GetCurrentCircleColour() const { return mCurrentCircleColour; }
    juce::Colour GetSelectedCircleColour() const { return mSelectedCircleColour; }

private:
    juce::Colour HoverCircleColour();
    void ApplyColours(juce::Colour text, juce::Colour circle);

    int mIndex;
    bool mAnimating = false;
    int mPulseCount = 0;
    int mPulseStep = 0;
    int mStatus = kStatusDefault;
    int mCopyMode = kModeIdle;
    bool mHover;
    bool mShowOnCopy;
    bool mScStyle;
    juce::Colour mDefaultColour;
    juce::Colour mSelectedColour;
    juce::Colour mActiveColour;
    juce::Colour mDefaultCircleColour;
    juce::Colour mSelectedCircleColour;
    juce::Colour mActiveCircleColour;
    juce::Colour mCurrentCircleColour;
    juce::Colour mCurrentColour;
    std::string mTooltipCopy;
    std::string mTooltipPaste;
};

} // namespace Quenmar::JuceQuenmarLib
