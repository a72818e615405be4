#include "widgets/textbox/AutoScrollLabel.h"

#include <algorithm>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kLogCategory = "GUI";
constexpr const char* kPadding = " ";
/// The text turns back once it has rested at its end for half the delay,
/// and starts again after half the delay at its start.
constexpr float kTurnBackDelays = 1.5f;
constexpr float kRestartDelays = 0.5f;

/// The attribute when present and within [low, high]; else the default,
/// with a warning naming the label.
float ReadBounded(const char* attribute, const char* what, const XMLUtils::Node* node,
                  const XMLUtils::Node* style, const DeclarativeUI::SShared& shared, float low, float high,
                  float fallback, const std::string& name)
{
    const std::optional<float> value = XMLUtils::GetOptionalAttributeWithMax<float>(
        attribute, node, style, shared.GetDoubleConstants(), std::numeric_limits<float>::max());
    if (!value)
        return fallback;
    if (*value >= low && *value <= high)
        return *value;
    QUENMAR_LOG(kLogCategory, LogLevel::Warning, what, " for component : ", name,
                " is out of range. Using default value of ", fallback);
    return fallback;
}
} // namespace

AutoScrollLabel::AutoScrollLabel(const std::string& name) : SmartComponent(name) {}

AutoScrollLabel::~AutoScrollLabel()
{
    stopTimer();
}

void AutoScrollLabel::ReadCustomAttributes(const Node* node, const Node* style,
                                           const DeclarativeUI::SShared& shared)
{
    SmartComponent::ReadCustomAttributes(node, style, shared);
    const std::string name = getName().toStdString();
    mPeriod = ReadBounded("scroll-period", "Scroll Period", node, style, shared, kMinPeriodMs, kMaxPeriodMs,
                          kDefaultPeriodMs, name);
    mDelay = ReadBounded("scroll-delay", "Scroll Delay", node, style, shared, kMinDelayMs, kMaxDelayMs,
                         kDefaultDelayMs, name);
    mReverseScroll =
        XMLUtils::GetBoolAttribute("reverse-scroll", node, style, true, shared.GetDoubleConstants());
}

void AutoScrollLabel::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    Measure();
}

void AutoScrollLabel::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    Measure();
}

void AutoScrollLabel::SetText(const std::string& text)
{
    SmartComponent::SetText(text);
    Measure();
}

void AutoScrollLabel::Measure()
{
    const std::string padded = kPadding + GetTextPart().GetDisplayText() + kPadding;
    mTextWidth = GetTextPart().GetScaledFont().getStringWidthFloat(juce::String::fromUTF8(padded.c_str()));
    mScrollNeeded = mTextWidth > static_cast<float>(getWidth());
}

void AutoScrollLabel::mouseEnter(const juce::MouseEvent& event)
{
    SmartComponent::mouseEnter(event);
    if (!mScrollNeeded)
        return;
    mDirection = 1.0f;
    mDistance = std::min(0.0f, static_cast<float>(getWidth()) - mTextWidth);
    if (mDistance == 0.0f)
        return;
    mElapsed = 0.0f;
    // One pixel per period.
    mDuration = -mDistance * mPeriod;
    startTimer(static_cast<int>(mPeriod));
}

void AutoScrollLabel::mouseExit(const juce::MouseEvent& event)
{
    stopTimer();
    SetOffset(0.0f);
    mElapsed = 0.0f;
    SmartComponent::mouseExit(event);
}

void AutoScrollLabel::Tick()
{
    if (!mScrollNeeded)
        return;
    const float progress = mDuration > 0.0f ? std::clamp((mElapsed - mDelay) / mDuration, 0.0f, 1.0f) : 0.0f;
    SetOffset(progress * mDistance);
    mElapsed += mDirection * mPeriod;
    if (!mReverseScroll)
        return;
    if (mDirection > 0.0f && mElapsed > kTurnBackDelays * mDelay + mDuration)
        mDirection = -1.0f;
    else if (mDirection < 0.0f && mElapsed <= kRestartDelays * mDelay)
        mDirection = 1.0f;
}

void AutoScrollLabel::SetOffset(float x)
{
    if (!mScrollNeeded && x != 0.0f)
        return;
    mOffset = x;
    TextDrawable& text = GetTextPart();
    const juce::Rectangle<float> bounds = text.GetBounds();
    text.SetBounds(
        {x, bounds.getY(), std::max(static_cast<float>(getWidth()) - x, 0.0f), bounds.getHeight()});
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib
