#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

/// A clip lamp ("vumeterclip"): a button that lights when its peak parameter
/// reaches full scale and goes dark after its reset time once the level has
/// dropped, on a click or through the slot "ResetClip". An optional discrete
/// "Reset Mode" parameter sets the reset time. Message thread only.
class VuMeterClip : public Button,
                    public DeclarativeUI::SmartViewOwner,
                    public DeclarativeUI::IViewControlled,
                    public juce::Timer
{
public:
    static constexpr float kFullScale = 0.999f;

    VuMeterClip(const std::string& name, bool isToggle,
                DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& boundIds,
                int peakId, int resetModeId);
    ~VuMeterClip() override;

    /// The creator of "vumeterclip".
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(const Node& node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;
    void mouseDown(const juce::MouseEvent& event) override;
    /// A click darkens the lamp (on the press); the release toggles nothing.
    void mouseUp(const juce::MouseEvent& event) override;
    bool CreateSlot(const std::string& name) override;
    void PaintBackground(juce::Graphics& g) override;

    /// A reset time above 0 turns the automatic reset on (and darkens the lamp at once).
    void SetResetTime(double ms);
    void SetGlowMargins(float vertical, float horizontal);
    bool IsAutoReset() const { return mAutoReset; }
    int GetResetTime() const { return mResetTime; }

private:
    void Darken();

    int mPeakId;
    int mResetModeId;
    int mResetMode = 0;
    int mResetTime = 0;
    bool mLit = false;
    bool mAutoReset = false;
    float mGlowMarginVertical = 0.0f;
    float mGlowMarginHorizontal = 0.0f;
};

} // namespace Quenmar::JuceQuenmarLib
