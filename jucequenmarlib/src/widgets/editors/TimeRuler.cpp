#include "widgets/editors/TimeRuler.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "widgets/editors/RulerGraduations.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr double kMinorTickFraction = 0.6;
constexpr double kLabelHeightFactor = 1.5;
constexpr int kTickDivisor = 4;
constexpr const char* kMaxZoomAttribute = "max-zoom-factor";
constexpr const char* kMinIntervalAttribute = "min-time-interval";
const std::regex kIntervalList(R"(([0-9]+(\.[0-9]+)?,\s*)*([0-9]+(\.[0-9]+)?))");

float ReadMaxTime(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style)
{
    const rapidxml::xml_attribute<>* attribute = XMLUtils::FindAttribute("max_time", &node, style);
    if (attribute == nullptr)
        QUENMAR_THROW("Time Ruler - undefined max time value");
    const char* text = attribute->value();
    const char* end = nullptr;
    const float value = StrToFloat(text, &end);
    if (end == text)
        QUENMAR_THROW(std::string("Time Ruler - max time value is not a number: ") + text);
    return value;
}
} // namespace

TimeRuler::TimeRuler(const std::string& name, float maxTime, int rulerHeight, float defaultZoom)
    : SmartComponent(name), mMaxTime(maxTime), mRulerHeight(rulerHeight),
      mDefaultZoom(std::max(1.0f, defaultZoom)), mTickIntervals(RulerGraduations::DefaultSteps())
{
    RegisterSignal<double, double>(kZoomChangedSignal, &mZoomChanged);
    RegisterSignal<>(kAutoZoomResetSignal, &mAutoZoomResetSignal);
    RegisterSlot<double>(
        "SetMaxValue", std::function<void(double)>([this](double t) { SetMaxValue(static_cast<float>(t)); }));
    RegisterSlot<int>("SetMaxValueInt",
                      std::function<void(int)>([this](int t) { SetMaxValue(static_cast<float>(t)); }));
    RegisterSlot<double>("AutoZoom", std::function<void(double)>([this](double t) { AutoZoom(t); }));
    RegisterSlot<double, double>("NewZoom",
                                 std::function<void(double, double)>([this](double visible, double start)
                                                                     { NewZoom(visible, start); }));
    RegisterSlot<>("ResetZoom", std::function<void()>([this] { ResetZoom(mDefaultZoom); }));
}

std::unique_ptr<DeclarativeUI::SmartComponent>
TimeRuler::Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style =
        shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
    const auto& numbers = shared.GetDoubleConstants();
    const float maxTime = ReadMaxTime(node, style);
    const std::optional<double> rulerHeight = XMLUtils::GetOptionalAttributeWithMax<double>(
        "ruler_height", &node, style, numbers, std::numeric_limits<double>::max());
    if (!rulerHeight)
        QUENMAR_THROW("Time Ruler - undefined ruler height");
    const float defaultZoom = XMLUtils::GetAttributeWithMax<float>("default_zoom", &node, style, numbers,
                                                                   1.0f, std::numeric_limits<float>::max());
    auto ruler = std::make_unique<TimeRuler>(name, maxTime, static_cast<int>(*rulerHeight), defaultZoom);

    if (XMLUtils::FindAttribute("zoom_reset", &node, style) != nullptr)
        ruler->SetZoomReset(XMLUtils::GetBoolAttribute("zoom_reset", &node, style, false, numbers),
                            XMLUtils::GetBoolAttribute("auto_zoom_reset", &node, style, false, numbers));
    const std::optional<double> maxZoom = XMLUtils::GetOptionalAttributeWithMax<double>(
        kMaxZoomAttribute, &node, style, numbers, std::numeric_limits<double>::max());
    const std::optional<double> interval = XMLUtils::GetOptionalAttributeWithMax<double>(
        kMinIntervalAttribute, &node, style, numbers, std::numeric_limits<double>::max());
    if (maxZoom && interval)
        QUENMAR_THROW("TimeRuler '" + name + "': " + kMaxZoomAttribute + " and " + kMinIntervalAttribute +
                      " are mutually exclusive.");
    if (maxZoom)
        ruler->SetMaxZoom(static_cast<int>(*maxZoom));
    if (interval)
        ruler->SetMinTimeInterval(static_cast<float>(*interval));
    ruler->SetDisplayMouse(XMLUtils::GetBoolAttribute("display-mouse", &node, style, true, numbers));
    ruler->SetTrackpad(XMLUtils::GetBoolAttribute("trackpad-scroll", &node, style, false, numbers),
                       XMLUtils::GetBoolAttribute("trackpad-zoom", &node, style, false, numbers));
    if (XMLUtils::FindAttribute("specific-zoom-levels", &node, style) != nullptr)
        ruler->SetTickIntervals(
            shared.ResolveConstants(XMLUtils::GetStringAttribute("specific-zoom-levels", &node, style, "")));
    return ruler;
}

void TimeRuler::ReadCustomAttributes(const Node* node, const Node* style,
                                     const DeclarativeUI::SShared& shared)
{
    if (const rapidxml::xml_attribute<>* text = XMLUtils::FindAttribute("marker-text-color", node, style))
        mMarkerTextColour = AColour::ParseColour(shared, text->value());
    if (const rapidxml::xml_attribute<>* line = XMLUtils::FindAttribute("marker-line-color", node, style))
        mMarkerLineColour = AColour::ParseColour(shared, line->value());
}

juce::Colour TimeRuler::GetMarkerTextColour() const
{
    return mMarkerTextColour.value_or(GetMainDrawable().GetOverlay().GetColour());
}

juce::Colour TimeRuler::GetMarkerLineColour() const
{
    return mMarkerLineColour.value_or(GetMainDrawable().GetOverlay().GetColour());
}

void TimeRuler::SetMinTimeInterval(float interval)
{
    mMinTimeInterval = interval;
    if (interval > 0.0f)
    {
        mMaxZoom = static_cast<int>(mMaxTime / interval);
        if (mMaxZoom < 2)
            mMaxZoom = 1;
    }
}

bool TimeRuler::SetTickIntervals(const std::string& text)
{
    if (text.empty() || !std::regex_match(text, kIntervalList))
        return false;
    mTickIntervals.clear();
    std::size_t begin = 0;
    while (begin <= text.size())
    {
        const std::size_t comma = std::min(text.find(',', begin), text.size());
        mTickIntervals.push_back(StrToFloat(text.c_str() + begin));
        begin = comma + 1;
    }
    return true;
}

int TimeRuler::GetStripHeight() const
{
    return static_cast<int>(static_cast<float>(getHeight()) * mRulerFraction);
}

// ---- Zoom and scroll -----------------------------------------------------------------------------

void TimeRuler::ApplyZoom(float factor)
{
    mZoom *= factor;
    if (!(mZoom > 1.0f))
        mZoom = 1.0f;
    if (mZoom > static_cast<float>(mMaxZoom))
        mZoom = static_cast<float>(mMaxZoom);
    const int width = static_cast<int>(static_cast<float>(mBaseWidth) * mZoom);
    mInLayout = true;
    SetWidth(width);
    // The point at the anchor fraction stays at the anchor position.
    const int x = std::max(mBaseWidth - width,
                           std::min(0, -static_cast<int>(static_cast<float>(width) * mAnchorFraction -
                                                         static_cast<float>(mAnchorPosition))));
    setBounds(x, getY(), width, getHeight());
    mInLayout = false;
}

void TimeRuler::ScrollBy(int pixels)
{
    const int x = std::max(mBaseWidth - getWidth(), std::min(0, getX() + pixels));
    setBounds(x, getY(), getWidth(), getHeight());
    mAnchorPosition += pixels;
}

void TimeRuler::NotifyZoomChanged()
{
    if (mEmitting)
        return;
    mEmitting = true;
    const double width = getWidth() > 0 ? static_cast<double>(getWidth()) : 1.0;
    mZoomChanged(1.0 / static_cast<double>(mZoom), -static_cast<double>(getX()) / width);
    mEmitting = false;
}

void TimeRuler::ResetZoom(float zoom)
{
    if (!(zoom > 0.0f))
        zoom = mDefaultZoom;
    mZoom = 1.0f;
    ApplyZoom(zoom);
    setBounds(0, getY(), getWidth(), getHeight());
    mAnchorFraction = 0.0f;
    mAnchorPosition = 0;
    NotifyZoomChanged();
}

void TimeRuler::SetMaxValue(float maxTime)
{
    mMaxTime = maxTime;
    if (mMinTimeInterval > 0.0f)
    {
        SetMinTimeInterval(mMinTimeInterval);
        if (mZoom > static_cast<float>(mMaxZoom))
            ApplyZoom(1.0f);
    }
    repaint();
}

void TimeRuler::NewZoom(double visible, double start)
{
    // No signal: the view that sent the fractions must not get them back.
    mZoom = 1.0f;
    ApplyZoom(1.0f / static_cast<float>(visible));
    setBounds(0, getY(), getWidth(), getHeight());
    mAnchorFraction = 0.0f;
    mAnchorPosition = 0;
    ScrollBy(-static_cast<int>(static_cast<float>(getWidth()) * static_cast<float>(start)));
    repaint();
}

void TimeRuler::AutoZoom(double visibleTime)
{
    if (visibleTime == 0.0)
    {
        ResetZoom(mDefaultZoom);
        return;
    }
    const float zoom = static_cast<float>(visibleTime * static_cast<double>(kAutoZoomMargin));
    ResetZoom(1.0f / zoom);
}

// ---- Layout --------------------------------------------------------------------------------------

void TimeRuler::UpdateAfterChildrenLoading()
{
    mBaseWidth = getWidth();
    mRecordedWidth = getWidth();
    mRecordedHeight = getHeight();
    mRulerFraction =
        getHeight() > 0 ? static_cast<float>(mRulerHeight) / static_cast<float>(getHeight()) : 1.0f;
    ResetZoom(0.0f);
}

void TimeRuler::InitAfterAllGUILoaded()
{
    NotifyZoomChanged();
}

void TimeRuler::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (getHeight() == mRecordedHeight && mInLayout)
    {
        mRecordedWidth = getWidth();
        return;
    }
    if (getHeight() == mRecordedHeight && getWidth() == mRecordedWidth)
        return;
    // A size from outside (a rescale of the GUI): the zoom survives it.
    mAnchorPosition = mBaseWidth > 0 ? getWidth() * mAnchorPosition / mBaseWidth : 0;
    mRecordedWidth = getWidth();
    mBaseWidth = getWidth();
    mRecordedHeight = getHeight();
    const float zoom = mZoom;
    mZoom = 1.0f;
    ApplyZoom(zoom);
}

// ---- Mouse ---------------------------------------------------------------------------------------

std::optional<juce::Point<int>> TimeRuler::TrackedPosition(const juce::MouseEvent& event, bool press) const
{
    const juce::Point<int> screen = press ? event.getMouseDownScreenPosition() : event.getScreenPosition();
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(
        press ? screen : event.getMouseDownScreenPosition());
    if (display == nullptr)
        return std::nullopt;
    if (mDisplayMouse)
        return juce::Point<int>(screen.x, press ? event.getMouseDownPosition().y : event.getPosition().y);
    const juce::Rectangle<int> area = display->totalArea;
    return juce::Point<int>(std::clamp(screen.x - area.getX(), 0, area.getWidth()), screen.y);
}

void TimeRuler::mouseDown(const juce::MouseEvent& event)
{
    const juce::Point<int> local = event.getMouseDownPosition();
    if (local.y >= GetStripHeight())
        return;
    mPressed = true;
    mAnchorFraction = getWidth() > 0 ? static_cast<float>(local.x) / static_cast<float>(getWidth()) : 0.0f;
    mAnchorPosition = local.x + getX();
    const std::optional<juce::Point<int>> tracked = TrackedPosition(event, true);
    if (!tracked)
        return;
    mLastX = tracked->x;
    mLastY = tracked->y;
    if (!mDisplayMouse)
        event.source.enableUnboundedMouseMovement(true);
}

void TimeRuler::mouseDrag(const juce::MouseEvent& event)
{
    if (!mPressed)
        return;
    const std::optional<juce::Point<int>> tracked = TrackedPosition(event, false);
    if (!tracked)
        return;
    const int dx = tracked->x - mLastX;
    int dy = tracked->y - mLastY;
    mLastX = tracked->x;
    if (std::abs(dx) > std::abs(dy))
        ScrollBy(dx);
    else
    {
        if (!mZoomStarted)
        {
            // Small vertical jitter at the start of a drag does not zoom.
            if (std::abs(dy) < GetStripHeight() / 2)
            {
                NotifyZoomChanged();
                return;
            }
            dy = 0;
        }
        ApplyZoom(static_cast<float>(1.0 + kZoomPerPixel * dy));
    }
    mLastY = tracked->y;
    mZoomStarted = true;
    NotifyZoomChanged();
}

void TimeRuler::mouseUp(const juce::MouseEvent& event)
{
    const bool wasPressed = mPressed;
    mPressed = false;
    mZoomStarted = false;
    if (wasPressed && !mDisplayMouse)
        RestoreMouseCursorPosition(this, event);
}

void TimeRuler::mouseDoubleClick(const juce::MouseEvent&)
{
    if (!mZoomReset)
        return;
    if (mAutoZoomReset)
        mAutoZoomResetSignal();
    else
        ResetZoom(mDefaultZoom);
    NotifyZoomChanged();
}

void TimeRuler::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (mTrackpadScroll)
    {
        ScrollBy(static_cast<int>(wheel.deltaX * kWheelScrollPixels));
        NotifyZoomChanged();
    }
    Component::mouseWheelMove(event, wheel);
}

void TimeRuler::mouseMagnify(const juce::MouseEvent& event, float scaleFactor)
{
    if (mTrackpadZoom)
    {
        const float x = event.position.x;
        mAnchorFraction = getWidth() > 0 ? x / static_cast<float>(getWidth()) : 0.0f;
        mAnchorPosition = getX() + static_cast<int>(x);
        ApplyZoom(scaleFactor);
        NotifyZoomChanged();
    }
    Component::mouseMagnify(event, scaleFactor);
}

// ---- Painting ------------------------------------------------------------------------------------

std::vector<TimeRuler::Tick> TimeRuler::ComputeTicks(int clipX, int clipWidth, int labelWidth) const
{
    std::vector<Tick> ticks;
    if (mMaxTime == 0.0f || getWidth() <= 0)
        return ticks;
    const float perUnit = static_cast<float>(getWidth()) / mMaxTime;
    double tickStep = 1.0;
    double labelStep = 1.0;
    for (std::size_t index = 0; index < mTickIntervals.size(); ++index)
        if (2.0f * mTickIntervals[index] * perUnit > static_cast<float>(labelWidth))
        {
            tickStep = mTickIntervals[index];
            labelStep = mTickIntervals[std::min(index + 1, mTickIntervals.size() - 1)];
            break;
        }
    if (!(tickStep > 0.0) || !(labelStep > 0.0))
        return ticks;
    const bool everyLabel = static_cast<double>(labelWidth) <= tickStep * perUnit;
    const double left = clipX - labelWidth;
    const double span = std::max(0, clipWidth + 2 * labelWidth);
    const double toTime = 1.0 / static_cast<double>(perUnit);
    const double t0 = left * toTime;
    const double start = std::max(0.0, t0 - std::fmod(t0, labelStep));
    const double t1 = (left + span) * toTime;
    const double end = std::min(static_cast<double>(mMaxTime), t1 + labelStep - std::fmod(t1, labelStep));
    for (long step = 0;; ++step)
    {
        const double t = start + static_cast<double>(step) * tickStep;
        if (t > end)
            break;
        const bool labelled = everyLabel || std::fmod(t, labelStep) == 0.0;
        ticks.push_back({t, static_cast<int>(t * perUnit), labelled});
    }
    return ticks;
}

void TimeRuler::PaintBackground(juce::Graphics& g)
{
    const int strip = GetStripHeight();
    ADrawable& look = GetMainDrawable();
    g.setColour(look.GetBackground().GetColour());
    g.fillRect(0, 0, getWidth(), strip);
    if (mMaxTime == 0.0f)
        return;
    const juce::Font font = look.GetTextPart().GetScaledFont();
    g.setFont(font);
    const int tick = strip / kTickDivisor;
    const int textHeight = static_cast<int>(font.getHeight() * kLabelHeightFactor);
    const int labelWidth = RulerGraduations::LabelWidth(mMaxTime, font);
    const juce::Rectangle<int> clip = g.getClipBounds();
    for (const Tick& mark : ComputeTicks(clip.getX(), clip.getWidth(), labelWidth))
    {
        int length = static_cast<int>(tick * kMinorTickFraction);
        if (mark.labelled)
        {
            length = tick;
            g.setColour(GetMarkerTextColour());
            RulerGraduations::DrawLabel(
                g, RulerGraduations::LabelText(mark.time),
                {mark.x - labelWidth / 2, tick, labelWidth, std::min(strip - tick, textHeight)});
        }
        if (length > 0)
        {
            g.setColour(GetMarkerLineColour());
            g.fillRect(mark.x, 0, 1, length);
        }
    }
}

} // namespace Quenmar::JuceQuenmarLib
