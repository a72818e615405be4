#include "widgets/scopes/CopyIcon.h"

#include <climits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The on and active circles are the given circle colour darkened by this.
constexpr float kCircleDarkening = 1.3f;
constexpr float kPulseStepAmount = 0.04f;
constexpr int kPulsesPerSequence = 3;
/// The circle fills the middle three quarters of the icon.
constexpr float kCircleInset = 0.125f;
constexpr float kCircleSize = 0.75f;

juce::Colour Darkened(juce::Colour colour)
{
    const auto channel = [](juce::uint8 value)
    { return static_cast<juce::uint8>(static_cast<float>(value) * (1.0f / kCircleDarkening)); };
    return juce::Colour(channel(colour.getRed()), channel(colour.getGreen()), channel(colour.getBlue()),
                        colour.getAlpha());
}

bool IsExactlyOne(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute != nullptr && std::string(attribute->value()) == "1";
}

juce::Colour Colour(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                    const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute != nullptr ? AColour::ColourFromXmlAttribute(attribute, shared) : juce::Colour(0);
}

std::string Text(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                 const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute != nullptr ? shared.ResolveConstants(attribute->value()) : std::string();
}
} // namespace

CopyIcon::CopyIcon(const std::string& name, const Settings& settings)
    : SmartComponent(name), mIndex(settings.mIndex), mHover(settings.mHover),
      mShowOnCopy(settings.mShowOnCopy), mScStyle(settings.mScStyle), mDefaultColour(settings.mDefaultColour),
      mSelectedColour(settings.mSelectedColour), mActiveColour(settings.mActiveColour),
      mDefaultCircleColour(settings.mDefaultCircleColour),
      mSelectedCircleColour(Darkened(settings.mActiveCircleColour)),
      mActiveCircleColour(Darkened(settings.mActiveCircleColour))
{
    if (!settings.mTooltipCopy.empty() && !settings.mTooltipPaste.empty())
    {
        mTooltipCopy = settings.mTooltipCopy;
        mTooltipPaste = settings.mTooltipPaste;
        mTooltip = mTooltipCopy;
    }
    RegisterSlot<int, int>("UpdateStatus", std::function<void(int, int)>([this](int item, int status)
                                                                         { UpdateStatus(item, status); }));
}

CopyIcon::~CopyIcon()
{
    stopTimer();
    EndConnections();
}

std::unique_ptr<DeclarativeUI::SmartComponent>
CopyIcon::Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const auto* style = shared.GetPredefinedStyleNode(&node);
    Settings settings;
    settings.mDefaultColour = Colour("default-color", node, style, shared);
    settings.mSelectedColour = Colour("selected-color", node, style, shared);
    settings.mActiveColour = Colour("active-color", node, style, shared);
    settings.mDefaultCircleColour = Colour("default-circle-color", node, style, shared);
    settings.mActiveCircleColour = Colour("active-circle-color", node, style, shared);
    settings.mHover = IsExactlyOne("hover", node, style);
    settings.mShowOnCopy = IsExactlyOne("show-on-copy", node, style);
    settings.mIndex =
        XMLUtils::GetIntAttributeWithMax("index", &node, style, 1, shared.GetDoubleConstants(), INT_MAX);
    settings.mScStyle =
        XMLUtils::GetBoolAttribute("sc-style", &node, style, false, shared.GetDoubleConstants());
    settings.mTooltipCopy = Text("tooltip-copy", node, style, shared);
    settings.mTooltipPaste = Text("tooltip-paste", node, style, shared);
    return std::make_unique<CopyIcon>(name, settings);
}

void CopyIcon::UpdateStatus(int item, int status)
{
    if (item + 1 != mIndex)
        return;
    if (mShowOnCopy)
    {
        if (mStatus != kStatusActive && status == kStatusActive)
            setVisible(true);
        else if (mStatus == kStatusActive && status != kStatusActive && mCopyMode != kModePaste)
            setVisible(false);
    }
    mStatus = status;
    UpdateColours();
    repaint();
}

void CopyIcon::SetCopyMode(int mode)
{
    if (!mTooltipCopy.empty() && mode == kModeIdle)
    {
        if (mShowOnCopy && mCopyMode != kModePaste && mStatus == kStatusActive)
            setVisible(false);
        mStatus = kStatusDefault;
        UpdateColours();
        repaint();
        mTooltip = mTooltipCopy;
        mCopyMode = kModeIdle;
    }
    else if (!mTooltipPaste.empty() && mode == kModePaste)
    {
        mTooltip = mStatus == kStatusActive ? std::string(kCancelTooltip) : mTooltipPaste;
        mCopyMode = kModePaste;
    }
    else
        mCopyMode = mode;
}

void CopyIcon::StartPulse()
{
    mAnimating = true;
    startTimer(kPulseTickMs);
}

juce::Colour CopyIcon::HoverCircleColour()
{
    return GetHoverDrawable().GetBackground().GetColour();
}

void CopyIcon::ApplyColours(juce::Colour text, juce::Colour circle)
{
    SetTextColour(text);
    SetBackgroundColour(circle);
}

void CopyIcon::UpdateColours()
{
    juce::Colour text(0);
    juce::Colour circle(0);
    switch (mStatus)
    {
    case kStatusDefault:
        text = mDefaultColour;
        circle = mDefaultCircleColour;
        break;
    case kStatusOn:
        text = mSelectedColour;
        circle = mSelectedCircleColour;
        break;
    case kStatusHover:
        text = mDefaultColour;
        circle = mHover ? HoverCircleColour() : mDefaultCircleColour;
        break;
    case kStatusActive:
        text = mActiveColour;
        circle = mActiveCircleColour;
        break;
    default:
        break;
    }
    ApplyColours(text, circle);
    mCurrentColour = text;
    mCurrentCircleColour = circle;
}

void CopyIcon::timerCallback()
{
    if (!mAnimating)
    {
        stopTimer();
        return;
    }
    float amount = static_cast<float>(mPulseStep) * kPulseStepAmount;
    ++mPulseStep;
    if (amount >= 1.0f)
    {
        ++mPulseCount;
        mPulseStep = 0;
        amount = 1.0f;
    }
    const bool active = mStatus == kStatusActive;
    const juce::Colour from = active ? mSelectedColour : mCurrentColour;
    const juce::Colour fromCircle = active ? mSelectedCircleColour : mCurrentCircleColour;
    ApplyColours(from.interpolatedWith(mActiveColour, amount),
                 fromCircle.interpolatedWith(mActiveCircleColour, amount));
    if (mPulseCount >= kPulsesPerSequence)
    {
        stopTimer();
        mPulseCount = 0;
        ApplyColours(mCurrentColour, mCurrentCircleColour);
        if (mShowOnCopy && mStatus != kStatusActive && mCopyMode != kModePaste)
            setVisible(false);
    }
    repaint();
}

void CopyIcon::mouseEnter(const juce::MouseEvent& event)
{
    if (mHover)
    {
        UpdateColours();
        mCurrentCircleColour = HoverCircleColour();
        SetBackgroundColour(mCurrentCircleColour);
    }
    SmartComponent::mouseEnter(event);
}

void CopyIcon::mouseExit(const juce::MouseEvent& event)
{
    if (mHover)
        UpdateColours();
    SmartComponent::mouseExit(event);
}

void CopyIcon::PaintBackground(juce::Graphics& g)
{
    if (mScStyle)
    {
        SmartComponent::PaintBackground(g);
        return;
    }
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    g.setColour(GetBackground().GetColour());
    g.fillEllipse(kCircleInset * w, kCircleInset * h, kCircleSize * w, kCircleSize * h);
    DrawText(g);
}

} // namespace Quenmar::JuceQuenmarLib
