#include "widgets/meters/IVuMeter.h"

#include <cmath>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "math/mapping/VuMeterMapping.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr double kNoUpperBound = std::numeric_limits<double>::max();
/// Where the description's errors say they come from.
constexpr const char* kSource = "widgets/IVuMeter";

} // namespace

IVuMeter::IVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   int paramId)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), mParamId(paramId)
{
}

IVuMeter::~IVuMeter()
{
    stopTimer();
}

float IVuMeter::PpmLaw(float amplitude)
{
    return MappingTools::PpmLaw(amplitude);
}

int IVuMeter::MsToTicks(double ms)
{
    return static_cast<int>(ms * kTicksPerMs);
}

float IVuMeter::FallTowards(float value, float target, int ticks)
{
    if (ticks <= 0)
        return target;
    const float candidate = value - 1.0f / static_cast<float>(ticks);
    return candidate >= target ? std::min(candidate, 1.0f) : target;
}

void IVuMeter::SetViewAttributes(const Node& node, DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const auto& numbers = shared.GetDoubleConstants();
    mVertical = !XMLUtils::GetBoolAttribute("horizontal", &node, style, false, numbers);
    mReleaseTicks = MsToTicks(XMLUtils::GetAttributeWithMax<double>("release-time", &node, style, numbers,
                                                                    kDefaultReleaseMs, kNoUpperBound));
    mPeakReleaseTicks = MsToTicks(XMLUtils::GetAttributeWithMax<double>(
        "peak-release-time", &node, style, numbers, mReleaseTicks * kTickMs, kNoUpperBound));
    mPeakHoldTicks = MsToTicks(XMLUtils::GetAttributeWithMax<double>("peak-hold-time", &node, style, numbers,
                                                                     kDefaultPeakHoldMs, kNoUpperBound));
    mPeakCursorSize = static_cast<int>(XMLUtils::GetAttributeWithMax<double>(
        "peak-cursor-size", &node, style, numbers, mPeakCursorSize, kNoUpperBound));
    mInfinitePeak = XMLUtils::GetBoolAttribute("infinite-peak", &node, style, mInfinitePeak, numbers);
    if (const auto* colour = XMLUtils::FindAttribute("peak-color", &node, style))
        mPeakColour = AColour::ColourFromXmlAttribute(colour, shared);
    mInvert = XMLUtils::GetBoolAttribute("invert", &node, style, mInvert, numbers);
    const std::string mapping =
        shared.ResolveConstants(XMLUtils::GetStringAttribute("vu-mapping", &node, style, "ppm"));
    if (mapping == "ppm")
        mMapping = kPpm;
    else if (mapping == "param")
        mMapping = kParam;
    else
        throw CException(std::string("vu-mapping") + "argument for component " + GetTitle() +
                             "is not a valid vu-meter mapping.",
                         kSource, __LINE__);
    mShowPeak = mPeakHoldTicks > 0 && mPeakCursorSize > 0;
}

void IVuMeter::UpdateAfterChildrenLoading()
{
    const int length = mVertical ? getHeight() : getWidth();
    mPeakCursorFraction = static_cast<float>(mPeakCursorSize) / static_cast<float>(length);
    if (mReleaseTicks > 0 || mShowPeak)
        startTimer(kTickMs);
}

void IVuMeter::UpdateViewFromModel(int /*paramId*/)
{
    if (!HasControllers())
        return;
    const float value = GetParameterController(mParamId).GetValue();
    mTargetValue = mMapping == kPpm ? PpmLaw(value) : value;
    if (getTimerInterval() < 1)
        Update();
}

void IVuMeter::timerCallback()
{
    Update();
}

void IVuMeter::Update()
{
    const float previous = mDisplayedValue;
    mDisplayedValue = mDisplayedValue > mTargetValue && mReleaseTicks > 0
                          ? FallTowards(mDisplayedValue, mTargetValue, mReleaseTicks)
                          : mTargetValue;
    OnValueChanged();
    EmitParameterValueChanged(mDisplayedValue);
    if (isShowing() && NeedsRepaint(previous, mDisplayedValue, false))
        repaint();
    if (mShowPeak)
        UpdatePeak();
}

void IVuMeter::UpdatePeak()
{
    const float previous = mPeakValue;
    if (mPeakValue <= mTargetValue)
    {
        mPeakValue = mTargetValue;
        mHoldCountdown = mPeakHoldTicks;
    }
    else if (mInfinitePeak)
    {
    }
    else if (mHoldCountdown > 0)
        --mHoldCountdown;
    else
        mPeakValue = FallTowards(mPeakValue, mTargetValue, mPeakReleaseTicks);
    OnPeakChanged();
    if (isShowing() && NeedsRepaint(previous, mPeakValue, true))
        repaint();
}

} // namespace Quenmar::JuceQuenmarLib
