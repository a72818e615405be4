#include "widgets/meters/VuMeterPeakDisplay.h"
#include "stlutils/NumberText.h"

#include <cmath>
#include <string>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

constexpr float kDecibelsPerDecade = 20.0f;
constexpr int kAutoResetIndex1500 = 2;
constexpr int kAutoResetIndex3000 = 3;
constexpr int kResetMs3000 = 3000;

} // namespace

VuMeterPeakDisplay::VuMeterPeakDisplay(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       const std::vector<int>& boundIds, std::vector<int> watchedIds,
                                       int resetModeId)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, boundIds, this), mWatched(std::move(watchedIds)), mResetModeId(resetModeId)
{
    SetText(FormatPeak(0.0f, mDisplayDb));
}

VuMeterPeakDisplay::~VuMeterPeakDisplay()
{
    stopTimer();
}

std::unique_ptr<SmartComponent> VuMeterPeakDisplay::Create(const rapidxml::xml_node<>& node,
                                                           const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> bound(binding.ids.begin(), binding.ids.end());
    std::vector<int> watched = bound;
    int resetMode = -1;
    if (!bound.empty() && binding.id != bound.front())
    {
        bound.push_back(binding.id);
        resetMode = binding.id;
    }
    else if (bound.empty())
    {
        bound.push_back(binding.id);
        watched = bound;
    }
    auto display = std::make_unique<VuMeterPeakDisplay>(name, shared.GetParamControllerGenerator(), bound,
                                                        watched, resetMode);
    // The element's own attribute only, as a plain decimal number: a
    // predefined style gives no reset time, and no constant is substituted.
    if (const auto* reset = node.first_attribute("reset-time"))
        display->SetResetTime(ParseLeadingInt(std::string_view(reset->value(), reset->value_size())));
    const auto* style = shared.GetPredefinedStyleNode(&node);
    display->SetDisplayDb(
        XMLUtils::GetBoolAttribute("display-dB", &node, style, true, shared.GetDoubleConstants()));
    return display;
}

std::string VuMeterPeakDisplay::FormatPeak(float value, bool withUnit)
{
    if (value == 0.0f || std::isnan(value))
        return "-inf";
    if (value == 1.0f)
        return "CLIP";
    return FormatFixed(kDecibelsPerDecade * std::log10(value), 1) + (withUnit ? " dB" : "") + "\n";
}

void VuMeterPeakDisplay::ShowText(float value)
{
    SetText(FormatPeak(value, mDisplayDb));
    repaint();
}

void VuMeterPeakDisplay::UpdateViewFromModel(int paramId)
{
    if (!HasControllers())
        return;
    if (paramId == mResetModeId && mResetModeId != -1)
    {
        mAutoReset = true;
        const int index = GetParameterController(paramId).GetDiscreteIndex();
        if (index == 0)
        {
            mAutoReset = false;
            mResetTime = 0;
            stopTimer();
        }
        else if (index == kAutoResetIndex1500)
            mResetTime = kDefaultResetMs;
        else if (index == kAutoResetIndex3000)
            mResetTime = kResetMs3000;
        else
            mAutoReset = false;
        return;
    }
    mLastValue = GetParameterController(paramId).GetValue();
    if (mLastValue >= kFullScale)
    {
        stopTimer();
        ShowText(mLastValue);
    }
    else if (mAutoReset && !isTimerRunning())
        startTimer(mResetTime);
}

void VuMeterPeakDisplay::Refresh()
{
    float highest = 0.0f;
    for (const int id : mWatched)
        highest = std::max(highest, GetParameterController(id).GetValue());
    mLastValue = highest;
    ShowText(highest);
}

void VuMeterPeakDisplay::timerCallback()
{
    Refresh();
    stopTimer();
}

void VuMeterPeakDisplay::mouseDoubleClick(const juce::MouseEvent& event)
{
    SmartComponent::mouseDoubleClick(event);
    Refresh();
    stopTimer();
}

} // namespace Quenmar::JuceQuenmarLib
