#include "widgets/meters/VuMeterClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

constexpr double kNoUpperBound = std::numeric_limits<double>::max();
constexpr const char* kResetModeTitle = "Reset Mode";
constexpr const char* kPeakTitle = "Peak";

/// The reset time of each reset mode (discrete index); 0: no automatic reset.
int ResetTimeOfMode(int index)
{
    constexpr int kTimes[] = {200, 0, 1500, 3000};
    return index >= 0 && index < static_cast<int>(std::size(kTimes)) ? kTimes[index] : 0;
}

} // namespace

VuMeterClip::VuMeterClip(const std::string& name, bool isToggle,
                         DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& boundIds, int peakId, int resetModeId)
    : Button(name, isToggle), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, boundIds, this), mPeakId(peakId), mResetModeId(resetModeId)
{
}

VuMeterClip::~VuMeterClip()
{
    stopTimer();
}

std::unique_ptr<SmartComponent> VuMeterClip::Create(const Node& node, const std::string& name,
                                                    DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> bound(binding.ids.begin(), binding.ids.end());
    if (bound.empty())
        bound.push_back(binding.id);
    int peak = bound.front();
    int resetMode = -1;
    for (std::size_t i = 0; i < binding.titles.size() && i < binding.ids.size(); ++i)
    {
        if (binding.titles[i] == kResetModeTitle)
            resetMode = binding.ids[i];
        else if (binding.titles[i] == kPeakTitle)
            peak = binding.ids[i];
    }
    const ToggleAttributes toggle = GetToggleAttribute(node, shared);
    auto clip = std::make_unique<VuMeterClip>(name, true, shared.GetParamControllerGenerator(), bound, peak,
                                              resetMode);
    clip->SetToggleAttributes(toggle);
    const auto* style = shared.GetPredefinedStyleNode(&node);
    const auto& numbers = shared.GetDoubleConstants();
    clip->SetResetTime(
        XMLUtils::GetAttributeWithMax<double>("reset-time", &node, style, numbers, 0.0, kNoUpperBound));
    clip->SetGlowMargins(static_cast<float>(XMLUtils::GetAttributeWithMax<double>(
                             "glow-margin-vertical", &node, style, numbers, 0.0, kNoUpperBound)),
                         static_cast<float>(XMLUtils::GetAttributeWithMax<double>(
                             "glow-margin-horizontal", &node, style, numbers, 0.0, kNoUpperBound)));
    return clip;
}

void VuMeterClip::SetResetTime(double ms)
{
    if (ms > 0.0)
    {
        mAutoReset = true;
        // The time stored before (0 at creation): the lamp starts dark at once.
        startTimer(std::max(mResetTime, 1));
    }
    else
    {
        mAutoReset = false;
        stopTimer();
    }
    // Truncated; a time beyond the int range (or no number) is held as long
    // as an int allows rather than converted out of range.
    constexpr double kLongest = std::numeric_limits<int>::max();
    mResetTime = std::isnan(ms) ? 0 : static_cast<int>(std::clamp(ms, -kLongest, kLongest));
}

void VuMeterClip::SetGlowMargins(float vertical, float horizontal)
{
    mGlowMarginVertical = vertical;
    mGlowMarginHorizontal = horizontal;
}

void VuMeterClip::Darken()
{
    mLit = false;
    SetToggleState(false);
}

void VuMeterClip::UpdateViewFromModel(int paramId)
{
    if (!HasControllers())
        return;
    if (paramId == mResetModeId && mResetModeId != -1)
    {
        mResetMode = GetParameterController(paramId).GetDiscreteIndex();
        const int time = ResetTimeOfMode(mResetMode);
        if (time > 0)
        {
            mAutoReset = true;
            startTimer(std::max(mResetTime, 1)); // the time in force before the change
        }
        else
        {
            mAutoReset = false;
            stopTimer();
        }
        mResetTime = time;
        return;
    }
    const float value = GetParameterController(mPeakId).GetValue();
    if (value >= kFullScale)
    {
        stopTimer();
        mLit = true;
        SetToggleState(true);
    }
    else if (mLit && mAutoReset && !isTimerRunning())
        startTimer(std::max(mResetTime, 1));
}

void VuMeterClip::timerCallback()
{
    Darken();
    stopTimer();
}

void VuMeterClip::mouseDown(const juce::MouseEvent& event)
{
    Darken();
    SmartComponent::mouseDown(event);
}

void VuMeterClip::mouseUp(const juce::MouseEvent& event)
{
    // The button's own press handling, which toggles on the release, is replaced as a whole.
    SmartComponent::mouseUp(event);
}

bool VuMeterClip::CreateSlot(const std::string& name)
{
    if (name == "ResetClip")
    {
        RegisterSlot<>(name, std::function<void()>([this] { Darken(); }));
        return true;
    }
    return Button::CreateSlot(name);
}

void VuMeterClip::PaintBackground(juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState state(g);
    const int w = getWidth();
    const int h = getHeight();
    if (mGlowMarginVertical > 0.0f && w > 0)
    {
        const int d = static_cast<int>((1.0f - 2.0f * mGlowMarginVertical) * static_cast<float>(w));
        g.addTransform(juce::AffineTransform::scale(static_cast<float>(d) / static_cast<float>(w), 1.0f)
                           .translated(static_cast<float>((w - d) / 2), 0.0f));
    }
    else if (mGlowMarginHorizontal > 0.0f && h > 0)
    {
        const int d = static_cast<int>((1.0f - 2.0f * mGlowMarginHorizontal) * static_cast<float>(h));
        g.addTransform(juce::AffineTransform::scale(1.0f, static_cast<float>(d) / static_cast<float>(h))
                           .translated(0.0f, static_cast<float>((h - d) / 2)));
    }
    PaintStateImage(g, GetStateImage(GetToggleState()));
}

} // namespace Quenmar::JuceQuenmarLib
