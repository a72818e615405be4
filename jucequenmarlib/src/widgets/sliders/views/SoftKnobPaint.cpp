#include <algorithm>
#include <array>
#include <cmath>

#include "widgets/sliders/views/SoftKnob.h"

#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "graphics/ScaledAlpha.h"
#include "graphics/ShadowSettings.h"
#include "widgets/sliders/views/SliderColours.h"

namespace Quenmar::JuceQuenmarLib
{

using SliderColours::IsSet;
using SliderColours::Over;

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

/// The fill of an angular (conic) gradient, which JUCE cannot paint: an
/// image of the area whose pixels take the gradient's colour at their angle
/// around centre, measured clockwise from the direction towards start.
juce::FillType AngularFill(const juce::ColourGradient& gradient, juce::Point<float> centre,
                           juce::Point<float> start, juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return juce::FillType(gradient.getColourAtPosition(0.0));
    constexpr int kSteps = 1024;
    std::array<juce::PixelARGB, kSteps + 1> table{};
    // Premultiplied, as the image stores its pixels.
    for (int i = 0; i <= kSteps; ++i)
        table[static_cast<std::size_t>(i)] =
            gradient.getColourAtPosition(static_cast<double>(i) / kSteps).getPixelARGB();
    const float twoPi = juce::MathConstants<float>::twoPi;
    const float origin = std::atan2(start.x - centre.x, centre.y - start.y);
    juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());
    {
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const float px = static_cast<float>(area.getX() + x) + 0.5f;
                const float py = static_cast<float>(area.getY() + y) + 0.5f;
                float turn = (std::atan2(px - centre.x, centre.y - py) - origin) / twoPi;
                turn -= std::floor(turn);
                const auto index = static_cast<std::size_t>(std::lround(turn * kSteps));
                *reinterpret_cast<juce::PixelARGB*>(pixels.getPixelPointer(x, y)) = table[index];
            }
    }
    return juce::FillType(image, juce::AffineTransform::translation(static_cast<float>(area.getX()),
                                                                    static_cast<float>(area.getY())));
}

/// Fills path with fill; an image fill is drawn through a clip to the path,
/// which keeps the image's own alpha whatever colour the fill carries.
void FillPath(juce::Graphics& g, const juce::Path& path, const juce::FillType& fill)
{
    if (!fill.isTiledImage())
    {
        g.setFillType(fill);
        g.fillPath(path);
        return;
    }
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(path);
    g.setOpacity(1.0f);
    g.drawImageTransformed(fill.image, fill.transform);
}

} // namespace

juce::FillType SoftKnob::MakeArcFill(const ArcStyle& style, float a0, float a1, float radius,
                                     bool turned) const
{
    if (style.gradient == nullptr)
        return juce::FillType(style.colour);
    juce::ColourGradient spread =
        Gradient::MakeColourGradient(*style.gradient, getLocalBounds().toFloat(), style.colour);
    if (style.gradient->mType != Gradient::kAngular)
    {
        if (style.gradientFit)
        {
            spread.point1 = PointAt(turned ? a1 : a0, radius);
            spread.point2 = PointAt(turned ? a0 : a1, radius);
        }
        return juce::FillType(spread);
    }
    if (!style.gradientFit)
        return AngularFill(spread, spread.point1, spread.point2, getLocalBounds());
    // One turn of the gradient is laid along the arc, from its start.
    std::vector<Gradient::ColourStop> stops;
    for (int i = 0; i < spread.getNumColours(); ++i)
        stops.push_back({static_cast<float>(spread.getColourPosition(i)), spread.getColour(i)});
    if (turned)
    {
        std::reverse(stops.begin(), stops.end());
        for (Gradient::ColourStop& stop : stops)
            stop.mPosition = 1.0f - stop.mPosition;
    }
    juce::ColourGradient along;
    for (const Gradient::ColourStop& stop : stops)
        along.addColour(stop.mPosition, stop.mColour);
    const float factor = std::fabs(a1 - a0) / juce::MathConstants<float>::twoPi;
    juce::ColourGradient fitted;
    for (const Gradient::ColourStop& stop : stops)
        if (stop.mPosition * factor <= 1.0f)
            fitted.addColour(stop.mPosition * factor, stop.mColour);
    if (factor < 1.0f)
        fitted.addColour(1.0, stops.back().mColour);
    else if (factor > 1.0f)
        fitted.addColour(1.0, along.getColourAtPosition(1.0 / factor));
    return AngularFill(fitted, GetCentre(), PointAt(a0, radius), getLocalBounds());
}

float SoftKnob::GetHeightScale() const
{
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight)
                                : 1.0f;
}

void SoftKnob::PaintArcShadow(juce::Graphics& g, const ShadowSettings& shadow, const juce::Path& path,
                              float width, bool rounded)
{
    juce::Path stroke;
    juce::PathStrokeType(width, juce::PathStrokeType::mitered,
                         rounded ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt)
        .createStrokedPath(stroke, path);
    if (stroke.isEmpty())
        return;
    // The shadow's radius and offsets are truncated after scaling, as the
    // knob's own geometry is in whole pixels of the scaled component.
    const float scale = GetComponentScale();
    ShadowSettings scaled = shadow;
    scaled.mRadius = std::trunc(scale * shadow.mRadius);
    scaled.mOffsetX = static_cast<std::int32_t>(scale * static_cast<float>(shadow.mOffsetX));
    scaled.mOffsetY = static_cast<std::int32_t>(scale * static_cast<float>(shadow.mOffsetY));
    juce::Graphics::ScopedSaveState state(g);
    ShadowSettings::DrawForPath(scaled, g, stroke, 1.0f);
}

void SoftKnob::PaintRingShadows(juce::Graphics& g, const juce::Path& arc, float width, bool rounded,
                                bool isForeground)
{
    auto allowed = [isForeground](int position)
    { return position == 0 || (position == 1 && isForeground) || (position == 2 && !isForeground); };
    if (mRingInnerShadow.mEnabled && allowed(mRingInnerShadowPosition))
        PaintArcShadow(g, mRingInnerShadow, arc, width, rounded);
    if (mRingDropShadow.mEnabled && allowed(mRingDropShadowPosition))
        PaintArcShadow(g, mRingDropShadow, arc, width, rounded);
}

void SoftKnob::PaintArcPath(juce::Graphics& g, float a0, float a1, float r, const ArcStyle& style,
                            const juce::FillType& fill, bool isForeground)
{
    const juce::Point<float> centre = GetCentre();
    const float q = style.thickness / style.radiusFactor;
    const float glow = style.glow > 0.0f ? GetHeightScale() * style.glow : 0.0f;
    auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    const float middle = (1.0f - q / 2.0f) * r;
    juce::Path arc;
    arc.addCentredArc(centre.x, centre.y, middle, middle, 0.0f, a0, a1, true);
    const float width = r * style.thickness;
    if (mRingRoundedCorners)
    {
        const juce::PathStrokeType strokeType(width, juce::PathStrokeType::mitered,
                                              juce::PathStrokeType::rounded);
        if (glow > 0.0f && look != nullptr)
            look->StrokePathWithGlow(g, arc, glow + width, style.colour, strokeType);
        juce::Path stroke;
        strokeType.createStrokedPath(stroke, arc);
        FillPath(g, stroke, fill);
        PaintRingShadows(g, arc, width, true, isForeground);
        return;
    }
    juce::Path sector;
    AddRingSegment(sector, centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, a0, a1, 1.0f - q);
    if (style.fill)
    {
        if (glow > 0.0f && look != nullptr)
            look->FillPathWithGlow(g, sector, glow, style.colour);
        FillPath(g, sector, fill);
    }
    else
    {
        const juce::PathStrokeType strokeType(style.strokeThickness, juce::PathStrokeType::mitered,
                                              juce::PathStrokeType::butt);
        if (glow > 0.0f && look != nullptr)
            look->StrokePathWithGlow(g, sector, glow, style.colour, strokeType);
        juce::Path stroke;
        strokeType.createStrokedPath(stroke, sector);
        FillPath(g, stroke, fill);
    }
    PaintRingShadows(g, arc, width, false, isForeground);
}

void SoftKnob::PaintRingArc(juce::Graphics& g, float start, float extent, const ArcStyle& style)
{
    if (style.radiusFactor <= 0.0f || style.colour.getAlpha() == 0)
        return;
    bool turned = false;
    if (extent < 0.0f)
    {
        start += extent;
        extent = -extent;
        turned = true;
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
    const bool isForeground = style.colour == GetOverlay().GetColour();
    const juce::FillType fill = MakeArcFill(style, a0, a1, r, turned);
    if (mRingDiscrete)
    {
        const float diameter = GetHeightScale() * mRingDiscreteValuesRadius;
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
        FillPath(g, dots, fill);
        return;
    }
    PaintArcPath(g, a0, a1, r, style, fill, isForeground);
    if (mValueWrap && !IsFullCircle())
    {
        ArcStyle wrapped{style.colour, style.radiusFactor,    style.thickness,
                         true,         style.strokeThickness, true};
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
    if (u > 0.0f && mRingOutline3D)
        PaintTrackOutline3D(g, t, u, span);
    else if (u > 0.0f)
    {
        PaintRingArc(g, mBackgroundValueSpanMin, span, {mRingOutlineColor, 1.0f, u + t, true, 1.0f, true});
        PaintRingArc(g, mBackgroundValueSpanMin, span, {mRingOutlineColor, 1.0f + u, t, true, 1.0f, true});
    }
    PaintRingArc(g, mBackgroundValueSpanMin, span, {GetBackground().GetColour(), 1.0f, t, true, 1.0f, true});
}

void SoftKnob::PaintTrackOutline3D(juce::Graphics& g, float t, float u, float span)
{
    // Light falls on the outline from two sides: it fades out at a quarter
    // and at three quarters of the track and is full at its ends and middle.
    const float twoPi = juce::MathConstants<float>::twoPi;
    const float p0 = ClampAngle(AngleOf(mBackgroundValueSpanMin)) / twoPi + 0.5f;
    const float p1 = ClampAngle(AngleOf(mBackgroundValueSpanMax)) / twoPi + 0.5f;
    const float delta = p1 - p0;
    const juce::Colour c = mRingOutlineColor;
    const juce::Colour none(0x00000000u);
    Gradient shading;
    shading.mX0 = 0.5f;
    shading.mY0 = 0.5f;
    shading.mX1 = 0.5f;
    shading.mY1 = 1.0f;
    shading.mType = Gradient::kAngular;
    shading.mStops = {{0.0f, c},
                      {p0, c},
                      {p0 + delta / 4.0f, none},
                      {p0 + delta / 2.0f, c},
                      {p0 + 3.0f * delta / 4.0f, none},
                      {p1, c},
                      {1.0f, c}};
    ArcStyle style{c, 1.0f, t + u, true, 1.0f, true};
    style.gradient = &shading;
    PaintRingArc(g, mBackgroundValueSpanMin, 0.75f * span, style);
    style.radiusFactor = 1.0f + u;
    PaintRingArc(g, mBackgroundValueSpanMin + 0.75f * span, 0.25f * span, style);
}

juce::Colour SoftKnob::GetOverlayColourO()
{
    if (!Reacts() || !HasControllers())
        return juce::Colour(kUnsetColour);
    return GetLearnOverlayColour(-1);
}

void SoftKnob::PaintCenter(juce::Graphics& g, bool hovered, bool /*enabled*/)
{
    const juce::Colour base = hovered ? mCenterHoverColor : mCenterColor;
    const juce::Colour overlay = GetOverlayColourO();
    const bool gradientShows =
        mCenterGradientOn &&
        std::any_of(mCenterGradient.mStops.begin(), mCenterGradient.mStops.end(),
                    [](const Gradient::ColourStop& stop) { return stop.mColour.getAlpha() != 0; });
    if (base.getAlpha() != 0 || gradientShows)
    {
        juce::Colour fill = Over(overlay, base);
        if (!IsEnabledWithParent() && mDisableColour.getAlpha() != 0)
            fill = Over(mDisableColour, fill);
        const float r = GetCurrentCenterSize() * GetKnobRadius();
        const juce::Point<float> centre = GetCentre();
        const juce::Rectangle<float> disc(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
        if (mCenterGradientOn)
            g.setGradientFill(Gradient::MakeColourGradient(mCenterGradient, disc, fill));
        else
            g.setColour(fill);
        g.fillEllipse(disc);
        if (mCenterNoise && HasImage(kNoiseTextureKey))
        {
            const juce::Image texture = GetImage(kNoiseTextureKey);
            // The disc's edges rounded to whole pixels.
            const juce::Rectangle<int> box =
                juce::Rectangle<float>(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r).toNearestIntEdges();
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
    if (mCenterValueDisplayAsIcon)
    {
        PaintCenterValueIcon(g, v, ri, colour);
        return;
    }
    juce::Path line;
    line.startNewSubPath(PointAt(a, (1.0f - mCenterValueStart) * ri));
    line.lineTo(PointAt(a, (1.0f - mCenterValueStart - mCenterValueWidth) * ri));
    juce::Path stroke;
    juce::PathStrokeType(ri * mCenterValueThickness, juce::PathStrokeType::mitered,
                         mRoundedCenterValue ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt)
        .createStrokedPath(stroke, line);
    g.setColour(colour);
    g.fillPath(stroke);
    if (mCenterValueDropShadow.mEnabled)
        PaintArcShadow(g, mCenterValueDropShadow, line, ri * mCenterValueThickness, mRoundedCenterValue);
}

void SoftKnob::PaintCenterValueIcon(juce::Graphics& g, float value, float radius, juce::Colour /*colour*/)
{
    // The glyph keeps its own colour: the value colours shade only the line.
    const juce::Point<float> at = PointAt(AngleOf(value), radius * mCenterValueIconPosition);
    const float size = mCenterValueIconSize >= 0.0f ? GetComponentScale() * mCenterValueIconSize
                                                    : static_cast<float>(getWidth());
    juce::Graphics::ScopedSaveState state(g);
    g.setFont(mIconFont.withPointHeight(size));
    g.setColour(mCenterValueIconColor);
    g.addTransform(juce::AffineTransform::rotation(ClampAngle(AngleOf(value)), at.x, at.y));
    // Centred on the point in a box twice as wide as it is tall: JUCE drops
    // a glyph whose advance is a hair wider than its box, as an icon
    // font's square glyphs at this point height are.
    g.drawText(mCenterValueIconText,
               juce::Rectangle<float>(at.x - size, at.y - size / 2.0f, 2.0f * size, size),
               juce::Justification::centred, false);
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
        ArcStyle span{colour, 1.0f, t, true, 1.0f, true};
        span.glow = mSpanGlow;
        span.gradient = GetOverlay().GetUseGradient() ? &mRingGradient : nullptr;
        span.gradientFit = mRingGradientFit;
        PaintRingArc(g, start, extent, span);
    }
    juce::Colour overlay = GetOverlayColourO();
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
    const float glow = Reacts() && mPointerZone == kZoneRing ? mSpanHoverGlow : mSpanGlow;
    ArcStyle inner{fill, fi, mInnerRingThickness, true, 1.0f, true};
    inner.glow = glow;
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
            mirrored.colour = ScaleAlpha(fill, mBipolarSideOpacity, AlphaHalves::ToEven);
            PaintRingArc(g, up ? s1 : s2,
                         up ? -std::max(extent - kSpanGap, kSpanMinimum)
                            : -std::min(extent + kSpanGap, -kSpanMinimum),
                         mirrored);
        }
    }
    if (!mShowSpanOutline)
        return;
    if (start > kSpanGap)
        PaintSpanOutline(g, fill, 0.0f, start - kSpanGap, glow);
    if (start < 1.0f - kSpanGap)
        PaintSpanOutline(g, fill, start + kSpanGap, 1.0f, glow);
}

void SoftKnob::PaintSpanOutline(juce::Graphics& g, juce::Colour colour, float from, float to, float glow)
{
    const float rm = (1.0f - GetCurrentRingThickness() / 2.0f) * GetKnobRadius();
    const juce::Point<float> centre = GetCentre();
    juce::Path arc;
    arc.addCentredArc(centre.x, centre.y, rm, rm, 0.0f, ClampAngle(AngleOf(from)), ClampAngle(AngleOf(to)),
                      true);
    const juce::PathStrokeType strokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    if (glow > 0.0f && look != nullptr)
    {
        look->StrokePathWithGlow(g, arc, GetHeightScale() * glow, colour, strokeType);
        return;
    }
    g.setColour(colour);
    g.strokePath(arc, strokeType);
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
        // A band of no thickness whose glow alone shows, (m - q) knob radii wide.
        const float q = 1.0f - 2.0f * t;
        const float m = std::min(1.0f / GetCurrentRadius(), 2.0f * t + 1.0f);
        ArcStyle halo{
            ScaleAlpha(fill, kHaloAlpha, AlphaHalves::ToEven), (q + m) * 0.5f, 0.0f, true, 0.0f, true};
        halo.glow = (m - q) * GetKnobRadius() / GetHeightScale();
        PaintRingArc(g, from, to - from, halo);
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
    const juce::Colour c1 = ScaleAlpha(colour, record.mStartAlphaFactor, AlphaHalves::ToEven);
    const juce::Colour c2 = ScaleAlpha(colour, record.mEndAlphaFactor, AlphaHalves::ToEven);
    const float rk = GetKnobRadius();
    const juce::Point<float> centre = GetCentre();
    // The fade runs along the arc: the colour is full at the value and takes
    // each end's alpha factor at that end.
    const float twoPi = juce::MathConstants<float>::twoPi;
    juce::ColourGradient gradient;
    gradient.addColour(0.0, c1);
    gradient.addColour(1.0, c2);
    gradient.addColour(std::clamp((av - af) / twoPi, 0.0f, 1.0f), colour);
    gradient.addColour(std::clamp((at - af) / twoPi, 0.0f, 1.0f), c2);
    const juce::FillType fade = AngularFill(gradient, centre, PointAt(af, rk), getLocalBounds());
    const float rm = (1.0f - GetCurrentRingThickness() / 2.0f) * rk;
    juce::Path arc;
    arc.addCentredArc(centre.x, centre.y, rm, rm, 0.0f, af, at, true);
    juce::Path stroke;
    juce::PathStrokeType(GetCurrentRingThickness() * rk, juce::PathStrokeType::mitered,
                         juce::PathStrokeType::butt)
        .createStrokedPath(stroke, arc);
    FillPath(g, stroke, fade);
}

} // namespace Quenmar::JuceQuenmarLib
