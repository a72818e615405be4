#include <algorithm>
#include <cmath>

#include "widgets/sliders/views/SoftKnob.h"

#include "graphics/ShadowSettings.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr float kEndMarkExtent = 0.016f;
constexpr float kEndMarkSecondStart = 0.984f;
constexpr float kEndMarkThicknessFactor = 1.5f;
constexpr float kEndMarkRadiusOffset = 1.15f;
constexpr float kCentreValueRadius = 1.05f;
constexpr float kSpanGap = 0.0125f;
constexpr float kSpanMinimum = 0.01f;
constexpr float kRegionGap = 0.02f;
constexpr float kLimitMarkStart = 0.01f;
constexpr float kLimitMarkExtent = 0.02f;
constexpr float kLimitMarkFactor = 1.5f;
constexpr float kLimitMarkRadiusOffset = 1.1f;
constexpr float kHaloAlpha = 0.5f;
constexpr float kRangeRepaintMargin = 3.0f;
constexpr float kMinimumBorder = 0.1f;

bool IsSet(juce::Colour colour)
{
    return colour.getARGB() != DeclarativeUI::SmartComponent::kUnsetColour;
}

juce::Colour Over(juce::Colour b, juce::Colour a)
{
    return a.getAlpha() == 0 ? b : a.overlaidWith(b);
}

juce::Colour ScaledAlpha(juce::Colour colour, float factor)
{
    return colour.withAlpha(static_cast<juce::uint8>(
        std::min(juce::roundToInt(static_cast<float>(colour.getAlpha()) * factor), 255)));
}

} // namespace

void SoftKnob::PaintRingArc(juce::Graphics& g, float start, float extent, const ArcStyle& style)
{
    if (style.radiusFactor <= 0.0f || style.colour.getAlpha() == 0)
        return;
    if (extent < 0.0f)
    {
        start += extent;
        extent = -extent;
    }
    float a0 = AngleOf(start);
    float a1 = AngleOf(start + extent);
    if (style.clamp && !(mValueWrap && IsFullCircle()))
    {
        a0 = ClampAngle(a0);
        a1 = ClampAngle(a1);
    }
    if (!mRingDiscrete && a0 == a1)
        return;
    const float rk = GetKnobRadius();
    const float r = rk * style.radiusFactor;
    const juce::Point<float> centre = GetCentre();
    g.setColour(style.colour);
    if (mRingDiscrete)
    {
        const float scale =
            static_cast<float>(getHeight()) / static_cast<float>(std::max(1, mReferenceHeight));
        const float diameter = scale * mRingDiscreteValuesRadius;
        int count = mRingDiscreteNbValues;
        if (count == 0)
            count = GetParameterController(GetMainParamId()).GetNbValues();
        const float step = count > 1 ? 1.0f / static_cast<float>(count - 1) : 1.0f;
        juce::Path dots;
        for (int index = 0; static_cast<float>(index) * step <= start + extent + 1e-6f; ++index)
        {
            const juce::Point<float> at = PointAt(AngleOf(static_cast<float>(index) * step), r);
            dots.addEllipse(at.x - diameter / 2.0f, at.y - diameter / 2.0f, diameter, diameter);
            if (step >= 1.0f && index >= 1)
                break;
        }
        g.fillPath(dots);
        return;
    }
    const float q = style.thickness / style.radiusFactor;
    if (mRingRoundedCorners)
    {
        juce::Path arc;
        const float middle = (1.0f - q / 2.0f) * r;
        arc.addCentredArc(centre.x, centre.y, middle, middle, 0.0f, a0, a1, true);
        juce::Path stroke;
        juce::PathStrokeType(r * style.thickness, juce::PathStrokeType::mitered,
                             juce::PathStrokeType::rounded)
            .createStrokedPath(stroke, arc);
        g.fillPath(stroke);
    }
    else
    {
        juce::Path sector;
        AddRingSegment(sector, centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, a0, a1, 1.0f - q);
        if (style.fill)
            g.fillPath(sector);
        else
            g.strokePath(sector, juce::PathStrokeType(style.strokeThickness, juce::PathStrokeType::mitered,
                                                      juce::PathStrokeType::butt));
    }
    if (mValueWrap && !IsFullCircle())
    {
        ArcStyle wrapped = style;
        wrapped.fill = true;
        wrapped.clamp = true;
        const bool saved = mValueWrap;
        mValueWrap = false;
        if (start < 0.0f)
            PaintRingArc(g, start + 1.0f, -start, wrapped);
        else if (start + extent > 1.0f)
            PaintRingArc(g, 0.0f, start + extent - 1.0f, wrapped);
        mValueWrap = saved;
    }
}

void SoftKnob::AddRingSegment(juce::Path& path, float x, float y, float width, float height, float fromAngle,
                              float toAngle, float innerProportion)
{
    path.addPieSegment(x, y, width, height, fromAngle, toAngle, innerProportion);
}

void SoftKnob::PaintBackgroundImage(juce::Graphics& g)
{
    const juce::Image image = GetImage("bg-image");
    if (image.isValid())
        g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void SoftKnob::PaintTrack(juce::Graphics& g)
{
    const float t = GetCurrentRingThickness();
    const float span = mBackgroundValueSpanMax - mBackgroundValueSpanMin;
    const float u = mRingOutlineThickness;
    if (u > 0.0f)
    {
        PaintRingArc(g, mBackgroundValueSpanMin, span, {mRingOutlineColor, 1.0f, u + t, true, 1.0f, true});
        PaintRingArc(g, mBackgroundValueSpanMin, span, {mRingOutlineColor, 1.0f + u, t, true, 1.0f, true});
    }
    PaintRingArc(g, mBackgroundValueSpanMin, span, {GetBackground().GetColour(), 1.0f, t, true, 1.0f, true});
}

void SoftKnob::PaintCenter(juce::Graphics& g, bool hovered, bool /*enabled*/)
{
    const juce::Colour base = hovered ? mCenterHoverColor : mCenterColor;
    const juce::Colour overlay(kUnsetColour);
    if (base.getAlpha() != 0)
    {
        juce::Colour fill = Over(overlay, base);
        if (!IsEnabledWithParent() && mDisableColour.getAlpha() != 0)
            fill = Over(mDisableColour, fill);
        const float r = GetCurrentCenterSize() * GetKnobRadius();
        const juce::Point<float> centre = GetCentre();
        g.setColour(fill);
        g.fillEllipse(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
        if (mCenterNoise && HasImage(kNoiseTextureKey))
        {
            const juce::Image texture = GetImage(kNoiseTextureKey);
            const juce::Rectangle<int> box =
                juce::Rectangle<float>(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r)
                    .getSmallestIntegerContainer();
            juce::Path disc;
            disc.addEllipse(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
            juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(disc);
            g.setOpacity(mCenterNoiseAlpha);
            g.drawImage(texture, box.getX(), box.getY(), box.getWidth(), box.getHeight(), 0, 0,
                        std::min(box.getWidth(), texture.getWidth()),
                        std::min(box.getHeight(), texture.getHeight()));
        }
        if (mCenterOutline.mWidth > 0.0f)
            PaintCenterOutline(g, mCenterOutline.mWidth, mCenterOutline, fill, hovered);
    }
    PaintCenterText(g);
    PaintCenterValue(g, overlay);
}

void SoftKnob::PaintCenterOutline(juce::Graphics& g, float width, const CenterOutline& outline,
                                  juce::Colour base, bool hovered)
{
    const float r = GetCurrentCenterSize() * GetKnobRadius();
    const juce::Point<float> centre = GetCentre();
    if (!outline.mGradient)
        g.setColour(hovered ? outline.mHoverColor : outline.mColor);
    else
    {
        // Light and dark shades of the base, further apart with more contrast.
        const float keep = 1.0f / (outline.mContrast + 1.0f);
        auto shade = [&base](auto channel)
        {
            return juce::Colour(channel(base.getRed()), channel(base.getGreen()), channel(base.getBlue()),
                                base.getAlpha());
        };
        const juce::Colour light =
            IsSet(outline.mGradientStartColor)
                ? outline.mGradientStartColor
                : shade([keep](juce::uint8 c)
                        { return static_cast<juce::uint8>(255.0f - (255.0f - c) * keep); });
        const juce::Colour dark =
            IsSet(outline.mGradientEndColor)
                ? outline.mGradientEndColor
                : shade([keep](juce::uint8 c) { return static_cast<juce::uint8>(c * keep); });
        const float facing =
            ClampAngle(AngleOf(outline.mGradientFollowValue ? GetMainDisplayedValue() : 0.5f)) +
            outline.mGradientAngle * juce::MathConstants<float>::pi;
        g.setGradientFill(juce::ColourGradient(dark, PointAt(facing + juce::MathConstants<float>::pi, r),
                                               light, PointAt(facing, r), false));
    }
    g.drawEllipse(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, r * width);
}

void SoftKnob::PaintCenterShadow(juce::Graphics& g, bool hovered, juce::Colour /*cc*/)
{
    if (!mCenterShadow && !(hovered && mCenterHoverShadow))
        return;
    const float scale = GetComponentScale();
    const float r = GetCurrentCenterSize() * GetKnobRadius();
    const juce::Point<float> centre = GetCentre();
    juce::Path disc;
    disc.addEllipse(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
    ShadowSettings shadow;
    shadow.mInner = false;
    shadow.mColour = hovered ? mShadowHoverColor : mShadowColor;
    shadow.mOffsetX = static_cast<std::int32_t>(std::round(scale * mShadowOffsetXFactor));
    shadow.mOffsetY = static_cast<std::int32_t>(std::round(scale * mShadowOffsetYFactor));
    const int radius = mCenterShadowSize > 0.0f ? static_cast<int>(mCenterShadowSize * scale)
                                                : std::max((shadow.mOffsetX + shadow.mOffsetY) / 2, 1);
    // The settings are in unscaled units: the offsets and radius are already scaled.
    shadow.mRadius = static_cast<float>(radius);
    juce::Graphics::ScopedSaveState state(g);
    ShadowSettings::DrawForPath(shadow, g, disc, 1.0f);
}

void SoftKnob::PaintCenterOuterOutlines(juce::Graphics& g, bool hovered, juce::Colour cc)
{
    if (mCenterExtraOutline.mWidth > 0.0f)
        PaintCenterOutline(g, mCenterExtraOutline.mWidth + mCenterOuterOutline.mWidth + mCenterOutline.mWidth,
                           mCenterExtraOutline, cc, hovered);
    if (mCenterOuterOutline.mWidth > 0.0f)
        PaintCenterOutline(g, mCenterOuterOutline.mWidth + mCenterOutline.mWidth, mCenterOuterOutline, cc,
                           hovered);
}

void SoftKnob::PaintCenterText(juce::Graphics& g)
{
    if (!mCenterTextDisplay)
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float size = mCenterTextSize >= 0.0f ? GetComponentScale() * mCenterTextSize : w;
    juce::Graphics::ScopedSaveState state(g);
    g.setFont(mCenterTextFont.withPointHeight(size));
    g.setColour(mCenterTextColor);
    std::string text = mCenterText;
    if (mCenterTextDisplayValue)
        text = GetValueText(GetMainParamId(), mCenterTextValueDisplayMapping, mCenterTextValueUnitDisplay, 1);
    if (mCenterTextAutoRotate)
    {
        const juce::Point<float> centre = GetCentre();
        g.addTransform(juce::AffineTransform::rotation(ClampAngle(AngleOf(GetMainDisplayedValue())), centre.x,
                                                       centre.y));
    }
    g.drawText(text, juce::Rectangle<float>(0.0f, (h - size) * 0.5f, w, size), juce::Justification::centred,
               false);
}

void SoftKnob::PaintCenterValue(juce::Graphics& g, juce::Colour overlay)
{
    if (!IsSet(mCenterValueColor))
        return;
    const float v = GetMainDisplayedValue();
    const float a = AngleOf(v);
    const float ri = kCentreValueRadius * GetCurrentCenterSize() * GetKnobRadius();
    juce::Colour colour = v >= 0.5f
                              ? mCenterValueColor.interpolatedWith(mCenterValueMaxColor, 2.0f * v - 1.0f)
                              : mCenterValueColor.interpolatedWith(mCenterValueMinColor, 1.0f - 2.0f * v);
    colour = Over(overlay, colour);
    if (!IsEnabledWithParent())
        colour = Over(mDisableColour, colour);
    juce::Path line;
    line.startNewSubPath(PointAt(a, (1.0f - mCenterValueStart) * ri));
    line.lineTo(PointAt(a, (1.0f - mCenterValueStart - mCenterValueWidth) * ri));
    juce::Path stroke;
    juce::PathStrokeType(ri * mCenterValueThickness, juce::PathStrokeType::mitered,
                         mRoundedCenterValue ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt)
        .createStrokedPath(stroke, line);
    g.setColour(colour);
    g.fillPath(stroke);
}

void SoftKnob::PaintBackground(juce::Graphics& g)
{
    PaintBackgroundImage(g);
    const float t = GetCurrentRingThickness();
    if (mMaxAngleColor.getAlpha() != 0)
    {
        const ArcStyle mark{mMaxAngleColor,
                            kEndMarkThicknessFactor * t + kEndMarkRadiusOffset,
                            kEndMarkThicknessFactor * t,
                            true,
                            1.0f,
                            false};
        PaintRingArc(g, 0.0f, kEndMarkExtent, mark);
        PaintRingArc(g, kEndMarkSecondStart, kEndMarkExtent, mark);
    }
    const bool hovered = IsKnobHovered();
    const bool enabled = IsEnabledWithParent();
    const bool centreHovered = enabled && hovered && mPointerZone != kZoneRing;
    const juce::Colour cc = hovered ? mCenterHoverColor : mCenterColor;
    if (mCenterShadowPosition == kUnderEverything)
        PaintCenterShadow(g, hovered, cc);
    if (mCenterPosition == kUnderEverything)
        PaintCenter(g, centreHovered, enabled);
    PaintCenterOuterOutlines(g, hovered, cc);
    if (mCenterShadowPosition == kOverOutlines)
        PaintCenterShadow(g, hovered, cc);
    if (mCenterPosition == kOverOutlines)
        PaintCenter(g, centreHovered, enabled);
    PaintTrack(g);
    const float v = GetMainDisplayedValue();
    if (GetBorder())
    {
        juce::Colour colour = GetBorderPart().GetColour();
        if (Reacts() && hovered && mPointerZone != kZoneCentre && IsSet(mBorderHoverColor))
            colour = mBorderHoverColor;
        float thickness = GetBorderPart().GetScaledThickness();
        if (thickness > 0.0f && thickness < kMinimumBorder)
            thickness = kMinimumBorder;
        if (colour.getAlpha() != 0)
            PaintRingArc(g, 0.0f, 1.0f, {colour, 1.0f, t, false, thickness, true});
    }
    if (mMainValueDisplayState != 2)
    {
        const juce::Colour colour = hovered && IsSet(mRingHoverColor)
                                        ? mRingHoverColor
                                        : GetCurrentDrawable().GetOverlay().GetColour();
        float start = 0.0f;
        float extent = v;
        if (mReverseRingDrawing)
        {
            start = 1.0f;
            extent = v - 1.0f;
        }
        else if (mBipolar)
        {
            start = 0.5f;
            extent = v - 0.5f;
        }
        PaintRingArc(g, start, extent, {colour, 1.0f, t, true, 1.0f, true});
    }
    juce::Colour overlay(kUnsetColour);
    if (enabled && hovered &&
        (mPointerZone == kZoneUndivided || (mPointerZone == kZoneRing && mHoverColorOnRing)))
    {
        const juce::Colour hover = GetHoverDrawable().GetBackground().GetColour();
        if (IsSet(hover))
            overlay = Over(overlay, hover);
    }
    if (!enabled && mDisableColour.getAlpha() != 0)
        overlay = Over(mDisableColour, overlay);
    if (overlay.getAlpha() != 0 &&
        (GetOverlay().GetColour().getAlpha() != 0 || GetBackground().GetColour().getAlpha() != 0))
        PaintRingArc(g, 0.0f, 1.0f, {overlay, 1.0f, t, true, 1.0f, true});
    if (mCenterShadowPosition == kOverOutlinesRing)
        PaintCenterShadow(g, hovered, hovered ? mCenterHoverColor : mCenterColor);
    if (mCenterPosition == kOverOutlinesRing)
        PaintCenter(g, centreHovered, enabled);
}

// ---- Drawing services for the mix-ins --------------------------------------------------------------

void SoftKnob::PaintSpan(juce::Graphics& g, float start, float extent, juce::Colour colour, juce::Colour base,
                         bool symmetric)
{
    const juce::Colour fill = ServiceColour(colour, base);
    const float t = GetCurrentRingThickness();
    const float fi = 1.0f - (t - mInnerRingThickness) * 0.5f;
    const ArcStyle inner{fill, fi, mInnerRingThickness, true, 1.0f, true};
    if (extent != 0.0f)
    {
        if (!symmetric)
            PaintRingArc(g, start, extent, inner);
        else
        {
            const float s1 = start - kSpanGap;
            const float s2 = start + kSpanGap;
            const bool up = extent > 0.0f;
            PaintRingArc(g, up ? s2 : s1,
                         up ? std::max(extent - kSpanGap, kSpanMinimum)
                            : std::min(extent + kSpanGap, -kSpanMinimum),
                         inner);
            ArcStyle mirrored = inner;
            mirrored.colour = ScaledAlpha(fill, mBipolarSideOpacity);
            PaintRingArc(g, up ? s1 : s2,
                         up ? -std::max(extent - kSpanGap, kSpanMinimum)
                            : -std::min(extent + kSpanGap, -kSpanMinimum),
                         mirrored);
        }
    }
    if (!mShowSpanOutline)
        return;
    const float rm = (1.0f - t / 2.0f) * GetKnobRadius();
    const juce::Point<float> centre = GetCentre();
    auto outline = [&](float from, float to)
    {
        juce::Path arc;
        arc.addCentredArc(centre.x, centre.y, rm, rm, 0.0f, ClampAngle(AngleOf(from)),
                          ClampAngle(AngleOf(to)), true);
        g.setColour(fill);
        g.strokePath(arc,
                     juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    };
    if (start > kSpanGap)
        outline(0.0f, start - kSpanGap);
    if (start < 1.0f - kSpanGap)
        outline(start + kSpanGap, 1.0f);
}

void SoftKnob::PaintRegion(juce::Graphics& g, float from, float to, juce::Colour colour, juce::Colour base)
{
    PaintRegionWithOptions(g, from, to, colour, base, false, false);
}

void SoftKnob::PaintRegionWithOptions(juce::Graphics& g, float from, float to, juce::Colour colour,
                                      juce::Colour base, bool showLimits, bool halo)
{
    if (from > to)
        return;
    const juce::Colour fill = ServiceColour(colour, base);
    const float t = GetCurrentRingThickness();
    if (halo)
    {
        // Without glow drawing the halo is a half-transparent band as wide as the glow would reach.
        const float q = 1.0f - 2.0f * t;
        const float m = std::min(1.0f / GetCurrentRadius(), 2.0f * t + 1.0f);
        PaintRingArc(g, from, to - from,
                     {ScaledAlpha(fill, kHaloAlpha), (q + m) * 0.5f, (m - q) * 0.5f, true, 0.0f, true});
    }
    const float d = mHasCenter ? 0.5f * (1.0f - t - GetCurrentCenterSize()) : 0.5f * t;
    PaintRingArc(g, from, to - from, {fill, 1.0f - t - kRegionGap, d, true, 1.0f, true});
    if (showLimits && mRadius < 1.0f)
    {
        const float l = d * kLimitMarkFactor;
        const ArcStyle mark{fill, l + kLimitMarkRadiusOffset, l, true, 1.0f, false};
        PaintRingArc(g, from - kLimitMarkStart, kLimitMarkExtent, mark);
        PaintRingArc(g, to - kLimitMarkStart, kLimitMarkExtent, mark);
    }
}

void SoftKnob::BuildMarkerPath(float value, juce::Path& path) const
{
    path.clear();
    const float rm = (1.0f - GetCurrentRingThickness() / 2.0f) * GetKnobRadius();
    const juce::Point<float> centre = GetCentre();
    path.addCentredArc(centre.x, centre.y, rm, rm, 0.0f,
                       ClampAngle(AngleOf(value - mValueMarkerWidth / 2.0f)),
                       ClampAngle(AngleOf(value + mValueMarkerWidth / 2.0f)), true);
}

void SoftKnob::PaintMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour base,
                           int /*paramId*/)
{
    juce::Path marker;
    BuildMarkerPath(value, marker);
    juce::Path stroke;
    juce::PathStrokeType(GetCurrentRingThickness() * GetKnobRadius(),
                         mValueMarkerRounded ? juce::PathStrokeType::curved : juce::PathStrokeType::mitered,
                         mValueMarkerRounded ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt)
        .createStrokedPath(stroke, marker);
    g.setColour(ServiceColour(colour, base));
    g.fillPath(stroke);
}

void SoftKnob::RepaintValueRange(float a, float b)
{
    const float margin = GetCurrentRingThickness() * GetKnobRadius();
    for (const float value : {a, b})
    {
        juce::Path marker;
        BuildMarkerPath(value, marker);
        repaint(marker.getBounds().expanded(margin).getSmallestIntegerContainer());
    }
}

juce::Rectangle<int> SoftKnob::GetRangeRepaintBounds(const SpanRecord& record) const
{
    const float rm = (1.0f - GetCurrentRingThickness() / 2.0f) * GetKnobRadius();
    const float a = std::clamp(record.mFrom, 0.0f, 1.0f);
    const float b = std::clamp(record.mTo, 0.0f, 1.0f);
    juce::Rectangle<float> box = juce::Rectangle<float>(PointAt(AngleOf(a), rm), PointAt(AngleOf(b), rm));
    const float pi = juce::MathConstants<float>::pi;
    const float span = mAngle + mLeftAngle;
    for (const float x : {(mLeftAngle - pi / 2.0f) / span, 0.5f, (mLeftAngle + pi / 2.0f) / span})
    {
        if (!(x > record.mFrom && x < record.mTo))
            continue;
        const juce::Rectangle<float> dot(PointAt(AngleOf(x), rm),
                                         PointAt(AngleOf(x), rm) + juce::Point<float>(1, 1));
        box = box.isEmpty() && box.getWidth() == 0.0f && box.getHeight() == 0.0f ? dot : box.getUnion(dot);
    }
    return box.expanded(GetCurrentRingThickness() * GetKnobRadius() * 0.5f + kRangeRepaintMargin)
        .getSmallestIntegerContainer();
}

void SoftKnob::RepaintSpanChange(const SpanRecord& before, const SpanRecord& after)
{
    const juce::Rectangle<int> a = GetRangeRepaintBounds(before);
    const juce::Rectangle<int> b = GetRangeRepaintBounds(after);
    if (!a.isEmpty() && !b.isEmpty())
        repaint(a.getUnion(b));
    else if (!b.isEmpty())
        repaint(b);
    else
        repaint(a);
}

void SoftKnob::PaintSpanRecord(juce::Graphics& g, const SpanRecord& record, juce::Colour colour,
                               juce::Colour base, int paramId)
{
    PaintMarker(g, record.mValue, colour, base, paramId);
    if (record.mTo < record.mFrom)
        return;
    const float af = ClampAngle(AngleOf(record.mFrom));
    const float at = ClampAngle(AngleOf(record.mTo));
    const float av = ClampAngle(AngleOf(record.mValue));
    const juce::Colour c1 = ScaledAlpha(colour, record.mStartAlphaFactor);
    const juce::Colour c2 = ScaledAlpha(colour, record.mEndAlphaFactor);
    const float rk = GetKnobRadius();
    const juce::Point<float> centre = GetCentre();
    // The fade runs along the arc: the colour is full at the value and takes
    // each end's alpha factor at that end.
    const float twoPi = juce::MathConstants<float>::twoPi;
    juce::ColourGradient gradient(c1, centre, c2, PointAt(af, rk), false);
    gradient.clearColours();
    gradient.addColour(0.0, c1);
    gradient.addColour(std::clamp((av - af) / twoPi, 0.0f, 1.0f), colour);
    gradient.addColour(std::clamp((at - af) / twoPi, 0.0f, 1.0f), c2);
    gradient.addColour(1.0, c2);
    g.setGradientFill(gradient);
    const float rm = (1.0f - GetCurrentRingThickness() / 2.0f) * rk;
    juce::Path arc;
    arc.addCentredArc(centre.x, centre.y, rm, rm, 0.0f, af, at, true);
    g.strokePath(arc, juce::PathStrokeType(GetCurrentRingThickness() * rk, juce::PathStrokeType::mitered,
                                           juce::PathStrokeType::butt));
}

} // namespace Quenmar::JuceQuenmarLib
