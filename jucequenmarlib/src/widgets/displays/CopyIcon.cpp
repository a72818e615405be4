#include "widgets/displays/CopyIcon.h"

#include <functional>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/editors/NodeAttributeReader.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr float kEllipseInset = 0.125f;
constexpr float kEllipseSize = 0.75f;
constexpr int kNoMaximum = std::numeric_limits<int>::max();

juce::Colour Darkened(juce::Colour colour)
{
    const auto darken = [](juce::uint8 channel)
    { return static_cast<juce::uint8>(static_cast<float>(channel) / CopyIcon::kCircleDarkening); };
    return juce::Colour(darken(colour.getRed()), darken(colour.getGreen()), darken(colour.getBlue()),
                        colour.getAlpha());
}

/// An integer flag: true when its value, with the GUI constants, is exactly 1.
bool IsOne(const char* name, const Node& node, const Node* style, const DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetAttributeWithMax<int>(name, &node, style, shared.GetDoubleConstants(), 0,
                                              kNoMaximum) == 1;
}

} // namespace

CopyIcon::CopyIcon(const std::string& name, int index) : SmartComponent(name), mIndex(index)
{
    RegisterSlot<int, int>(kUpdateStatusSlot, std::function<void(int, int)>([this](int item, int status)
                                                                            { UpdateStatus(item, status); }));
}

std::unique_ptr<DeclarativeUI::SmartComponent> CopyIcon::Create(const Node& node, const std::string& name,
                                                                DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&node);
    const NodeAttributeReader read(node, shared);
    auto icon = std::make_unique<CopyIcon>(
        name, XMLUtils::GetAttributeWithMax<int>("index", &node, style, shared.GetDoubleConstants(), 1,
                                                 kNoMaximum));
    const juce::Colour none(0u);
    icon->SetColours({read.Colour("default-color", none), read.Colour("selected-color", none),
                      read.Colour("active-color", none), read.Colour("default-circle-color", none),
                      read.Colour("active-circle-color", none)});
    icon->SetHover(IsOne("hover", node, style, shared));
    icon->SetShowOnCopy(IsOne("show-on-copy", node, style, shared));
    icon->SetScStyle(
        XMLUtils::GetBoolAttribute("sc-style", &node, style, false, shared.GetDoubleConstants()));
    icon->SetTooltips(read.Text("tooltip-copy"), read.Text("tooltip-paste"));
    return icon;
}

void CopyIcon::SetColours(const Colours& colours)
{
    mDefaultColour = colours.normal;
    mSelectedColour = colours.selected;
    mActiveColour = colours.active;
    mDefaultCircleColour = colours.defaultCircle;
    mSelectedCircleColour = mActiveCircleColour = Darkened(colours.activeCircle);
}

void CopyIcon::SetTooltips(const std::string& copy, const std::string& paste)
{
    if (copy.empty() || paste.empty())
        return;
    mTooltipCopy = copy;
    mTooltipPaste = paste;
    mTooltip = mTooltipCopy;
}

void CopyIcon::UpdateStatus(int item, int status)
{
    if (item + 1 != mIndex)
        return;
    if (mShowOnCopy && mStatus != kActive && status == kActive)
        setVisible(true);
    else if (mShowOnCopy && mStatus == kActive && status != kActive && mCopyMode != kPaste)
        setVisible(false);
    mStatus = status;
    UpdateColours();
    repaint();
}

void CopyIcon::SetCopyMode(int mode)
{
    if (!mTooltipCopy.empty() && mode == kIdle)
    {
        if (mShowOnCopy && mCopyMode != kPaste && mStatus == kActive)
            setVisible(false);
        mStatus = kDefault;
        UpdateColours();
        repaint();
        mTooltip = mTooltipCopy;
        mCopyMode = kIdle;
    }
    else if (!mTooltipPaste.empty() && mode == kPaste)
    {
        mTooltip = mStatus == kActive ? kCancelTooltip : mTooltipPaste;
        mCopyMode = kPaste;
    }
    else
        mCopyMode = mode;
}

void CopyIcon::StartPulse()
{
    mAnimating = true;
    startTimer(kPulseMs);
}

juce::Colour CopyIcon::HoverCircleColour()
{
    const FilledDrawable& hover = GetHoverDrawable().GetBackground();
    return hover.HasOwnColour() ? hover.GetColour() : juce::Colour(kNoColour);
}

void CopyIcon::ShowColours(juce::Colour text, juce::Colour circle)
{
    SetTextColour(text);
    SetBackgroundColour(circle);
}

void CopyIcon::UpdateColours()
{
    switch (mStatus)
    {
    case kDefault:
        mCurrentColour = mDefaultColour;
        mCurrentCircleColour = mDefaultCircleColour;
        break;
    case kSelected:
        mCurrentColour = mSelectedColour;
        mCurrentCircleColour = mSelectedCircleColour;
        break;
    case kHover:
        mCurrentColour = mDefaultColour;
        mCurrentCircleColour = mHover ? HoverCircleColour() : mDefaultCircleColour;
        break;
    case kActive:
        mCurrentColour = mActiveColour;
        mCurrentCircleColour = mActiveCircleColour;
        break;
    default:
        mCurrentColour = mCurrentCircleColour = juce::Colour(0u);
        break;
    }
    ShowColours(mCurrentColour, mCurrentCircleColour);
}

void CopyIcon::timerCallback()
{
    if (!mAnimating)
    {
        stopTimer();
        return;
    }
    float x = static_cast<float>(mPulseStep) * kPulseIncrement;
    ++mPulseStep;
    if (x >= 1.0f)
    {
        ++mPulseCount;
        mPulseStep = 0;
        x = 1.0f;
    }
    const bool active = mStatus == kActive;
    const juce::Colour from = active ? mSelectedColour : mCurrentColour;
    const juce::Colour fromCircle = active ? mSelectedCircleColour : mCurrentCircleColour;
    ShowColours(from.interpolatedWith(mActiveColour, x), fromCircle.interpolatedWith(mActiveCircleColour, x));
    if (mPulseCount >= kPulses)
    {
        stopTimer();
        mPulseCount = 0;
        ShowColours(mCurrentColour, mCurrentCircleColour);
        if (mShowOnCopy && mStatus != kActive && mCopyMode != kPaste)
            setVisible(false);
    }
    repaint();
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
    g.fillEllipse(kEllipseInset * w, kEllipseInset * h, kEllipseSize * w, kEllipseSize * h);
    DrawText(g);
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

} // namespace Quenmar::JuceQuenmarLib
