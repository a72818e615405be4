#include "widgets/sliders/views/SoftBar.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/ColourFromHexString.h"
#include "graphics/Gradient.h"
#include "graphics/ScaledAlpha.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/views/SliderColours.h"

namespace Quenmar::JuceQuenmarLib
{

using SliderColours::IsSet;
using SliderColours::Over;

namespace
{

using Node = rapidxml::xml_node<>;

constexpr float kMinimumBorder = 0.1f;
/// Alpha of the far end of a vertical bar's automatic gradient.
constexpr juce::uint8 kVerticalGradientAlpha = 51;
constexpr float kMaxGradientExponent = 8.0f;
constexpr float kMinimumSpan = 0.01f;

/// An inner size from its two exclusive attributes: a pixel size, or a
/// negative total margin.
float ReadInnerSize(const Node& element, const Node* style, const DeclarativeUI::SShared& shared,
                    const char* inner, const char* margin, const std::string& name, float current)
{
    const auto& constants = shared.GetDoubleConstants();
    const int size = XMLUtils::GetIntAttributeWithMax(inner, &element, style, 0, constants, INT_MAX);
    const int gap = XMLUtils::GetIntAttributeWithMax(margin, &element, style, 0, constants, INT_MAX);
    if (size != 0 && gap != 0)
        QUENMAR_THROW(std::string("Can't have both ") + inner + " and " + margin + " for slider " + name);
    if (size != 0)
        return static_cast<float>(size);
    if (gap != 0)
        return -static_cast<float>(gap);
    return current;
}

float ConvertInnerSize(float size, int extent)
{
    if (size < 0.0f)
        size += static_cast<float>(extent);
    if (size > 1.0f && extent > 0)
        size /= static_cast<float>(extent);
    return size;
}

} // namespace

SoftBar::SoftBar(const std::string& name, const ISliderAttribute& settings,
                 DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
    : ISlider(name, settings, generator, paramIds)
{
}

int SoftBar::ParseShadowPosition(const std::string& text, const std::string& tagName)
{
    return ParseShadowLayer(text, tagName, "shadow position");
}

juce::Rectangle<float> SoftBar::GetTrack() const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float trackWidth = w * mInnerWidth;
    const float trackHeight = h * mInnerHeight;
    return {(w - trackWidth) * 0.5f, (h - trackHeight) * 0.5f, trackWidth, trackHeight};
}

float SoftBar::CornerSize() const
{
    return GetRoundedCornersSize() * GetComponentScale();
}

bool SoftBar::IsBipolar(int /*paramId*/) const
{
    return mBipolar;
}

juce::Rectangle<float> SoftBar::GetValueBounds(float value, float size) const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const juce::Rectangle<float> track = GetTrack();
    if (mHorizontal != 0 && mHorizontal != 1)
        return {};
    if (mFullPosition)
        return mHorizontal == 1 ? juce::Rectangle<float>((w - size) * value, 0.0f, size, h)
                                : juce::Rectangle<float>(0.0f, (h - size) * (1.0f - value), w, size);
    return mHorizontal == 1
               ? juce::Rectangle<float>(track.getX() + (track.getWidth() - size) * value, track.getY(), size,
                                        track.getHeight())
               : juce::Rectangle<float>(track.getX(),
                                        track.getY() + (track.getHeight() - size) * (1.0f - value),
                                        track.getWidth(), size);
}

juce::Rectangle<float> SoftBar::GetMarkerBounds(float value) const
{
    value = std::clamp(value, 0.0f, 1.0f);
    const float length = GetComponentScale() * mMarkerSize;
    const juce::Rectangle<float> track = GetTrack();
    if (mHorizontal == 1)
        return {track.getX() + (track.getWidth() - length) * value, track.getY(), length, track.getHeight()};
    return {track.getX(), track.getY() + (track.getHeight() - length) * (1.0f - value), track.getWidth(),
            length};
}

void SoftBar::UpdateMouseCursor()
{
    const bool reacts = isEnabled() || GetReactToMouseWhenDisabled();
    if (mHoverState == 2 && reacts)
        setMouseCursor(mHorizontal == 1 ? juce::MouseCursor::LeftRightResizeCursor
                                        : juce::MouseCursor::UpDownResizeCursor);
    else
        setMouseCursor(juce::MouseCursor::NormalCursor);
    repaint();
}

bool SoftBar::HandleMouseEvent(int /*kind*/, const juce::MouseEvent& /*event*/, int& paramId)
{
    if (mHoverState == 1)
        paramId = GetParameterController(-1).GetParamId();
    return false;
}

bool SoftBar::IsHovered() const
{
    return mHoverState == 2;
}

bool SoftBar::IsBarHovered() const
{
    if (mHoverBehavior == 0)
        return mHoverState == 1;
    if (mHoverBehavior == 1)
        return mHoverState == 2;
    // A drag settles it without a round trip to the windowing system for the pointer.
    return mIsDragging || SmartComponent::isMouseOver(false);
}

void SoftBar::mouseMove(const juce::MouseEvent& event)
{
    ISlider::mouseMove(event);
    int p = GetParameterController(-1).GetParamId();
    int q = p;
    const int saved = mHoverState;
    mHoverState = 0;
    HandleMouseEvent(SliderMouseKind::kMove, event, q);
    mHoverState = saved;
    int state = 0;
    if (q == p)
        state = GetTrack().getSmallestIntegerContainer().contains(event.getPosition()) ? 1 : 0;
    else
    {
        state = 2;
        if (mMainParamHandleSize > 0.0f)
        {
            const float value =
                mReverse ? 1.0f - GetParameterController(p).GetValue() : GetParameterController(p).GetValue();
            if (GetValueBounds(value, GetComponentScale() * mMainParamHandleSize).contains(event.position))
                state = 1;
        }
    }
    mCurrentParamId = state == 1 ? p : q;
    if (state != mHoverState)
    {
        mHoverState = state;
        UpdateMouseCursor();
    }
}

void SoftBar::mouseExit(const juce::MouseEvent& event)
{
    ISlider::mouseExit(event);
    mHoverState = 0;
    UpdateMouseCursor();
}

void SoftBar::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    mInnerWidth = ConvertInnerSize(mInnerWidth, getWidth());
    mInnerHeight = ConvertInnerSize(mInnerHeight, getHeight());
}

void SoftBar::SetViewAttributes(const Node& element, const DeclarativeUI::SShared& shared)
{
    const Node* style = shared.GetPredefinedStyleNode(&element);
    const std::string tag(element.name(), element.name_size());
    const std::string name = GetTitle();
    const auto& constants = shared.GetDoubleConstants();
    mInnerWidth = ReadInnerSize(element, style, shared, "inner-width", "margin-width", name, mInnerWidth);
    mInnerHeight = ReadInnerSize(element, style, shared, "inner-height", "margin-height", name, mInnerHeight);
    auto readFloat = [&](const char* attribute, float current)
    { return XMLUtils::GetFloatAttributeWithMax(attribute, &element, style, current, constants, FLT_MAX); };
    auto readBool = [&](const char* attribute, bool absent)
    { return XMLUtils::GetBoolAttribute(attribute, &element, style, absent, constants); };
    auto readColour = [&](const char* attribute, juce::Colour& field)
    {
        if (const auto* found = XMLUtils::FindAttribute(attribute, &element, style))
            field = AColour::ColourFromXmlAttribute(found, shared);
    };
    mMarkerSize = readFloat("marker-size", mMarkerSize);
    mMainParamHandleSize = readFloat("main-param-handle-size", mMainParamHandleSize);
    mSpanThickness = readFloat("span-thickness", mSpanThickness);
    mSpanGap = readFloat("span-gap", mSpanGap);
    mBipolar = readBool("bipolar", false);
    mBipolarEqualThickness = readBool("bipolar-equal-thickness", false);
    mFullPosition = readBool("full-position", true);
    mInnerCenter = readBool("inner-center", false);
    mCenterThickness = readFloat("center-thickness", mCenterThickness);
    readColour("bar-hover-color", mBarHoverColor);
    readColour("center-color", mCenterColor);
    readColour("border-hover-color", mBorderHoverColor);
    mHoverBehavior =
        XMLUtils::GetIntAttributeWithMax("hover-behavior", &element, style, 0, constants, INT_MAX);
    mReverseBarDrawing = readBool("reverse-bar-drawing", false);
    auto readPosition = [&](const char* attribute)
    {
        const auto* found = XMLUtils::FindAttribute(attribute, &element, style);
        const std::string text =
            found == nullptr
                ? std::string("all")
                : XMLUtils::ResolveConstants(shared, std::string(found->value(), found->value_size()));
        return ParseShadowPosition(text, tag);
    };
    mInnerShadowPosition = readPosition("bar-inner-shadow-position");
    mDropShadowPosition = readPosition("bar-drop-shadow-position");
    ShadowSettings::ReadAttributes(mInnerShadow, &element, style, shared, "bar-inner-");
    ShadowSettings::ReadAttributes(mDropShadow, &element, style, shared, "bar-drop-");
    mInnerShadow.mInner = true;
    mDropShadow.mInner = false;
    mShared = &shared;
}

void SoftBar::SetForegroundGradientColor(const std::string& text)
{
    try
    {
        GetOverlay().GetGradientForWrite().mStops = Gradient::ParseColourStops(text, mShared);
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG("gui", LogLevel::Error, "Error on parsing gradient color ", text, " : ", error.what());
        return;
    }
    repaint();
}

bool SoftBar::CreateSlot(const std::string& name)
{
    if (name == "ShowSpanOutline")
        return AddFlagSlot(name, mShowSpanOutline);
    if (name == "SetForegroundGradientColor")
    {
        AddTextSlot(name, [this](const std::string& text) { SetForegroundGradientColor(text); });
        return true;
    }
    if (name == "SetBorderHoverColor")
        return AddColourSlot(name, mBorderHoverColor);
    if (name == "SetCenterColor")
        return AddColourSlot(name, mCenterColor);
    return CreateStandardSlot(name);
}

// ---- Painting -------------------------------------------------------------------------------------------

void SoftBar::FillBarRect(juce::Graphics& g, juce::Rectangle<float> area, Pass pass)
{
    g.fillRoundedRectangle(area, CornerSize());
    auto casts = [pass](int position)
    {
        return position == 0 || (position == 1 && pass == Pass::kForeground) ||
               (position == 2 && pass == Pass::kBackground);
    };
    if (casts(mInnerShadowPosition))
        DrawBarShadow(g, mInnerShadow, area);
    if (casts(mDropShadowPosition))
        DrawBarShadow(g, mDropShadow, area);
}

void SoftBar::DrawBarShadow(juce::Graphics& g, const ShadowSettings& shadow, juce::Rectangle<float> area)
{
    const float scale = GetComponentScale();
    if (!shadow.mEnabled || shadow.mColour.getAlpha() == 0 || static_cast<int>(scale * shadow.mRadius) < 1 ||
        area.isEmpty())
        return;
    juce::Path shape;
    shape.addRoundedRectangle(area, CornerSize());
    // The shadow sets its own fill: the caller's fill stays for the next shape.
    juce::Graphics::ScopedSaveState keep(g);
    ShadowSettings::DrawForPath(shadow, g, shape, scale);
}

void SoftBar::SetBarFill(juce::Graphics& g, juce::Colour foreground, juce::Rectangle<float> track)
{
    if (!GetOverlay().GetUseGradient())
    {
        g.setColour(foreground);
        return;
    }
    const Gradient& own = GetOverlay().GetGradient();
    if (!own.mStops.empty())
    {
        g.setGradientFill(Gradient::MakeColourGradient(own, track, foreground));
        return;
    }
    // The automatic gradient: full colour at the value end of the track.
    juce::ColourGradient gradient =
        mHorizontal == 1
            ? juce::ColourGradient(foreground, mReverseBarDrawing ? track.getTopLeft() : track.getTopRight(),
                                   juce::Colour(kUnsetColour),
                                   mReverseBarDrawing ? track.getTopRight() : track.getTopLeft(), false)
            : juce::ColourGradient(foreground,
                                   mReverseBarDrawing ? track.getTopLeft() : track.getBottomLeft(),
                                   GetOverlay().GetColour().withAlpha(kVerticalGradientAlpha),
                                   mReverseBarDrawing ? track.getBottomLeft() : track.getTopLeft(), false);
    // A size below 1 makes the colour fall off faster away from the value end.
    const float size = GetBackground().GetGradient().mSize;
    if (size > 0.0f && size < 1.0f)
    {
        const float exponent = std::min(1.0f / size, kMaxGradientExponent);
        for (int step = 1; step <= 9; ++step)
        {
            const float t = static_cast<float>(step) * 0.1f;
            const float a = std::pow(t, exponent);
            const juce::uint8 alpha =
                a <= 0.0f ? 0 : (a >= 1.0f ? 255 : static_cast<juce::uint8>(juce::roundToInt(a * 255.0f)));
            gradient.addColour(1.0 - t, foreground.withAlpha(alpha));
        }
    }
    g.setGradientFill(gradient);
}

void SoftBar::PaintBackground(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const juce::Rectangle<float> track = GetTrack();
    const float v = std::max(GetDisplayedValue(GetMainParamId()), 0.0f);
    const bool hovered = IsBarHovered();
    const juce::Colour hoverColour = GetHoverDrawable().GetBackground().GetColour();
    g.setColour(hovered && IsSet(hoverColour) ? hoverColour : GetBackground().GetColour());
    FillBarRect(g, track, Pass::kBackground);
    if (track.getWidth() > 0.0f && track.getHeight() > 0.0f)
    {
        g.setColour(mHoverState == 2 && IsSet(hoverColour) ? hoverColour : GetBackground().GetColour());
        FillBarRect(g, track, Pass::kBackground);
    }
    const juce::Colour foreground =
        hovered && IsSet(mBarHoverColor) ? mBarHoverColor : GetOverlay().GetColour();
    SetBarFill(g, foreground, track);
    if (mMainValueDisplayState != 2)
    {
        juce::Rectangle<float> bar;
        if (mHorizontal == 1)
        {
            if (mBipolar)
            {
                const float d = std::fabs(v - 0.5f) * track.getWidth();
                bar = {v > 0.5f ? w * 0.5f : w * 0.5f - d, track.getY(), d, track.getHeight()};
            }
            else
            {
                const float b = track.getWidth() * v;
                bar = mReverseBarDrawing
                          ? juce::Rectangle<float>(track.getX() + b, track.getY(), track.getWidth() - b,
                                                   track.getHeight())
                          : juce::Rectangle<float>(track.getX(), track.getY(), b, track.getHeight());
            }
        }
        else if (mBipolar)
        {
            const float d = std::fabs(v - 0.5f) * track.getHeight();
            bar = {track.getX(), v > 0.5f ? h * 0.5f - d : h * 0.5f, track.getWidth(), d};
        }
        else
        {
            const float b = track.getHeight() * v;
            bar = mReverseBarDrawing
                      ? juce::Rectangle<float>(track.getX(), track.getY() + b, track.getWidth(),
                                               track.getHeight() - b)
                      : juce::Rectangle<float>(track.getX(), track.getBottom() - b, track.getWidth(), b);
        }
        FillBarRect(g, bar, Pass::kForeground);
    }
    const float centreThickness = GetComponentScale() * mCenterThickness;
    g.setColour(mCenterColor);
    if (mHorizontal == 1)
    {
        const float x = w * 0.5f - centreThickness * 0.5f;
        g.fillRoundedRectangle(
            mInnerCenter ? juce::Rectangle<float>(x, track.getY(), centreThickness, track.getHeight())
                         : juce::Rectangle<float>(x, 0.0f, centreThickness, h),
            CornerSize());
    }
    else
    {
        const float y = h * 0.5f - centreThickness * 0.5f;
        g.fillRoundedRectangle(
            mInnerCenter ? juce::Rectangle<float>(track.getX(), y, track.getWidth(), centreThickness)
                         : juce::Rectangle<float>(0.0f, y, w, centreThickness),
            CornerSize());
    }
    if (GetBorder())
    {
        float thickness = GetBorderPart().GetScaledThickness();
        if (thickness > 0.0f && thickness < kMinimumBorder)
            thickness = kMinimumBorder;
        const juce::Colour colour =
            mHoverState == 1 && IsSet(mBorderHoverColor) ? mBorderHoverColor : GetBorderPart().GetColour();
        if (thickness > 0.0f && colour.getAlpha() != 0)
        {
            g.setColour(colour);
            g.drawRoundedRectangle(track.reduced(thickness * 0.5f), CornerSize(), thickness);
        }
    }
    if (PaintLearnOverlay(g, GetMainParamId()))
        g.fillRect(track);
    if (!isEnabled() && mDisableColour.getAlpha() != 0)
    {
        g.setColour(mDisableColour);
        g.fillRect(track);
    }
}

void SoftBar::PaintMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour base,
                          int /*paramId*/)
{
    const juce::Rectangle<float> area = GetMarkerBounds(value);
    g.setColour(Over(base, colour));
    g.fillRoundedRectangle(area, std::min(std::min(area.getWidth(), area.getHeight()) * 0.5f, CornerSize()));
}

void SoftBar::RepaintValueRange(float a, float b)
{
    repaint(GetMarkerBounds(a).getSmallestIntegerContainer());
    repaint(GetMarkerBounds(b).getSmallestIntegerContainer());
}

void SoftBar::FillSpanPart(juce::Graphics& g, float start, float extent, float thickness)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const juce::Rectangle<float> track = GetTrack();
    const bool horizontal = mHorizontal == 1;
    const float spanHeight = horizontal ? track.getHeight() * thickness : track.getHeight();
    const float spanWidth = horizontal ? track.getWidth() : track.getWidth() * thickness;
    const float xo = (w - spanWidth) * 0.5f;
    const float yo = (h - spanHeight) * 0.5f;
    const float gap = GetComponentScale() * mSpanGap * 0.5f / (horizontal ? spanWidth : spanHeight);
    float from = 0.0f;
    float length = 0.0f;
    if (extent > 0.0f)
    {
        from = start + gap;
        length = std::max(extent - gap, kMinimumSpan);
    }
    else
    {
        from = start - gap;
        length = std::min(extent + gap, -kMinimumSpan);
    }
    if (length < 0.0f)
    {
        from += length;
        length = -length;
    }
    juce::Rectangle<float> area;
    if (horizontal)
    {
        const float s0 = std::clamp(from * spanWidth, 0.0f, spanWidth);
        const float s1 = std::clamp((from + length) * spanWidth, 0.0f, spanWidth);
        area = {xo + s0, yo, s1 - s0, spanHeight};
    }
    else
    {
        const float s0 = std::clamp((1.0f - from - length) * spanHeight, 0.0f, spanHeight);
        const float s1 = std::clamp((1.0f - from) * spanHeight, 0.0f, spanHeight);
        area = {xo, yo + s0, spanWidth, s1 - s0};
    }
    g.fillRoundedRectangle(area, CornerSize());
}

void SoftBar::DrawSpanOutline(juce::Graphics& g, float start, float extent)
{
    const juce::Rectangle<float> track = GetTrack();
    const float y = static_cast<float>(getHeight()) * 0.5f - 0.5f;
    const float gap = extent > 0.0f ? 0.0f : GetComponentScale() * mSpanGap * 0.5f;
    const float x1 = track.getX() + track.getWidth() * start - gap;
    const float x2 = track.getX() + (start + extent) * track.getWidth() + gap;
    if (x1 > track.getX())
        g.fillRect(juce::Rectangle<float>(track.getX(), y, x1 - track.getX(), 1.0f));
    if (x2 < track.getRight())
        g.fillRect(juce::Rectangle<float>(x2, y, track.getRight() - x2, 1.0f));
}

void SoftBar::PaintSpan(juce::Graphics& g, float start, float extent, juce::Colour colour, juce::Colour base,
                        bool symmetric)
{
    g.setColour(Over(base, colour));
    if (extent != 0.0f)
    {
        FillSpanPart(g, start, extent, mSpanThickness);
        if (symmetric)
            FillSpanPart(g, start, -extent, mBipolarEqualThickness ? mSpanThickness : mSpanThickness * 0.5f);
    }
    else if (mSpanGap == 0.0f)
        PaintMarker(g, start, colour, base, -1);
    if (mShowSpanOutline)
        DrawSpanOutline(g, start, extent);
}

void SoftBar::PaintRegion(juce::Graphics& g, float from, float to, juce::Colour colour, juce::Colour base)
{
    if (from > to)
        return;
    from = std::clamp(from, 0.0f, 1.0f);
    to = std::clamp(to, 0.0f, 1.0f);
    const juce::Rectangle<float> track = GetTrack();
    if (track.getWidth() <= 0.0f || track.getHeight() <= 0.0f)
        return;
    float thickness = GetBorderPart().GetScaledThickness();
    if (thickness > 0.0f && thickness < kMinimumBorder)
        thickness = kMinimumBorder;
    if (thickness == 0.0f)
        thickness = 1.0f;
    juce::Colour fill = Over(base, colour);
    if (!isEnabled())
        fill = Over(mDisableColour, fill);
    const juce::Rectangle<float> area =
        mHorizontal == 1
            ? juce::Rectangle<float>(track.getX() + from * track.getWidth(), track.getY(),
                                     (to - from) * track.getWidth(), track.getHeight())
            : juce::Rectangle<float>(track.getX(), track.getY() + (1.0f - to) * track.getHeight(),
                                     track.getWidth(), (to - from) * track.getHeight());
    g.setColour(fill);
    g.drawRect(area, thickness);
}

void SoftBar::PaintSpanRecord(juce::Graphics& g, const SpanRecord& record, juce::Colour colour,
                              juce::Colour base, int paramId)
{
    if (record.mFrom > record.mTo)
        return;
    const juce::Rectangle<float> track = GetTrack();
    auto faded = [&colour](float factor) { return ScaleAlpha(colour, factor, AlphaHalves::ToEven); };
    const juce::Colour c1 = faded(record.mStartAlphaFactor);
    const juce::Colour c2 = faded(record.mEndAlphaFactor);
    juce::Rectangle<float> area;
    if (mHorizontal == 1)
    {
        const float f = std::min(record.mFrom * track.getWidth(), track.getWidth());
        const float x = track.getX() + f;
        const float width =
            (track.getWidth() - f) - std::min((1.0f - record.mTo) * track.getWidth(), track.getWidth() - f);
        area = {x, track.getY(), width, track.getHeight()};
        g.setGradientFill(juce::ColourGradient(c1, x, track.getY(), c2, x + width, track.getY(), false));
    }
    else
    {
        const float f = track.getHeight() - std::min(record.mFrom * track.getHeight(), track.getHeight());
        const float t = std::min((1.0f - record.mTo) * track.getHeight(), f);
        area = {track.getX(), track.getY() + t, track.getWidth(), f - t};
        g.setGradientFill(juce::ColourGradient(c1, track.getX(), track.getY() + f, c2, track.getX(),
                                               track.getY() + t, false));
    }
    g.fillRoundedRectangle(area, std::min(std::min(area.getWidth(), area.getHeight()) * 0.5f, CornerSize()));
    PaintMarker(g, record.mValue, colour, base, paramId);
}

const AttributeTable& SoftBar::GetBarTable()
{
    static const AttributeTable table = []
    {
        AttributeTable built(kViewKey, ISlider::GetSliderTable());
        using B = SoftBar;
        AddMemberAttribute(built, "inner-width", &B::mInnerWidth, 1.0f);
        AddMemberAttribute(built, "inner-height", &B::mInnerHeight, 1.0f);
        AddMemberAttribute(built, "bipolar", &B::mBipolar, false);
        AddMemberAttribute(built, "bipolar-equal-thickness", &B::mBipolarEqualThickness, false);
        AddMemberAttribute(built, "bar-hover-color", &B::mBarHoverColor, juce::Colour(kUnsetColour));
        AddMemberAttribute(built, "center-color", &B::mCenterColor, juce::Colour(kUnsetColour));
        AddMemberAttribute(built, "inner-center", &B::mInnerCenter, false);
        AddMemberAttribute(built, "center-thickness", &B::mCenterThickness, 1.0f);
        AddMemberAttribute(built, "full-position", &B::mFullPosition, true);
        AddMemberAttribute(built, "span-thickness", &B::mSpanThickness, 1.0f);
        AddMemberAttribute(built, "border-hover-color", &B::mBorderHoverColor, juce::Colour(kUnsetColour));
        AddMemberAttribute(built, "hover-behavior", &B::mHoverBehavior, 0);
        AddMemberAttribute(built, "reverse-bar-drawing", &B::mReverseBarDrawing, false);
        AddMemberAttribute<B, int>(built, "bar-inner-shadow-position", &B::mInnerShadowPosition, 0,
                                   &B::ParseShadowPosition);
        AddMemberAttribute<B, int>(built, "bar-drop-shadow-position", &B::mDropShadowPosition, 0,
                                   &B::ParseShadowPosition);
        AddShadowGroupAttributes<B>(built, "bar-inner-", &B::mInnerShadow);
        AddShadowGroupAttributes<B>(built, "bar-drop-", &B::mDropShadow);
        return built;
    }();
    return table;
}

} // namespace Quenmar::JuceQuenmarLib
