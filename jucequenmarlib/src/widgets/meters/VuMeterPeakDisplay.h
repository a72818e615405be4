#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The highest of several peak levels as text in decibels ("vumeterpeak"):
/// "CLIP" at full scale, "-inf" at silence. The text changes at full scale,
/// on its reset timer and on a double-click; an optional discrete "reset
/// mode" parameter sets the reset time. Message thread only.
class VuMeterPeakDisplay : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::SmartViewOwner,
                           public DeclarativeUI::IViewControlled,
                           public juce::Timer
{
public:
    static constexpr int kDefaultResetMs = 1500;
    /// At or above this a peak stops the reset and is shown at once.
    static constexpr float kFullScale = 0.999f;

    VuMeterPeakDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& boundIds, std::vector<int> watchedIds, int resetModeId);
    ~VuMeterPeakDisplay() override;

    /// The creator of "vumeterpeak".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// "-inf" for 0 (and NaN), "CLIP" for exactly 1, else the decibels with one decimal.
    static std::string FormatPeak(float value, bool withUnit);

    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    /// The largest of the watched levels becomes the text.
    void Refresh();

    void SetResetTime(int ms) { mResetTime = ms; }
    void SetDisplayDb(bool on) { mDisplayDb = on; }
    bool IsAutoReset() const { return mAutoReset; }
    int GetResetTime() const { return mResetTime; }

private:
    void ShowText(float value);

    std::vector<int> mWatched;
    int mResetModeId;
    bool mAutoReset = false;
    int mResetTime = kDefaultResetMs;
    float mLastValue = 0.0f;
    bool mDisplayDb = true;
};

} // namespace Quenmar::JuceQuenmarLib
