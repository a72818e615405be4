// How the envelope editor draws its grid, the curve, the area under it and
// the playing-position dot.

#include <algorithm>
#include <cmath>

#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/envelopes/ADSREnvelope.h"
#include "widgets/GridEmphasis.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr std::uint8_t kFaintCurveAlpha = 76;
constexpr std::uint8_t kHighlightedCurveAlpha = 153;
constexpr float kEditableFillAlpha = 0.1f;
constexpr float kFillAlpha = 0.2f;
/// The gradient fill fades out at this share of the height.
constexpr float kGradientEnd = 0.9f;
constexpr float kDimDotAlpha = 0.4f;
constexpr float kGlowSize = 32.0f;
constexpr int kSustainStage = 4;

using GridEmphasis::ScaleAlpha;

/// How far along the way from its start level to its end level an
/// exponential segment of the given amount is at the share u (0..1) of its
/// width: expm1(amount u) / expm1(amount). For a strong positive amount both
/// terms overflow a float (inf / inf), so that ratio is taken as
/// exp(amount (u - 1)) expm1(-amount u) / expm1(-amount), whose terms stay finite.
float CurveShare(float u, float amount)
{
    if (amount > 0.0f)
        return std::exp(amount * (u - 1.0f)) * std::expm1(-amount * u) / std::expm1(-amount);
    return std::expm1(amount * u) / std::expm1(amount);
}
} // namespace

juce::Colour ADSREnvelope::GridLineColour(int line) const
{
    return ScaleAlpha(mAttributes.gridColour,
                      GridEmphasis::ColumnFactor(static_cast<std::uint64_t>(std::max(0, line)),
                                                 mAttributes.horizontalGrid));
}

float ADSREnvelope::CurveAmount(int segment) const
{
    switch (segment)
    {
    case 2:
        return IsBound(kAttackCurve) ? mRoleValues[kAttackCurve] : 0.0f;
    case 3:
        return IsBound(kDecayCurve) ? mRoleValues[kDecayCurve] : mAttributes.fakeDecayReleaseCurve;
    case 4:
        if (IsBound(kReleaseCurve))
            return mRoleValues[kReleaseCurve];
        if (mAttributes.fakeReleaseCurve != 0.0f)
            return mAttributes.fakeReleaseCurve;
        return mAttributes.fakeDecayReleaseCurve;
    default:
        return 0.0f;
    }
}

void ADSREnvelope::AddCurveSegment(juce::Path& path, juce::Point<float> from, juce::Point<float> to,
                                   float amount, bool trackDot, float* dotX) const
{
    if (amount == 0.0f || to.x <= from.x)
    {
        path.lineTo(to);
        return;
    }
    const float level = static_cast<float>(getHeight()) - mRoleValues[kFeedbackValue];
    const float span = to.x - from.x;
    const int steps = static_cast<int>(span);
    bool found = false;
    float previousY = from.y;
    for (int k = 1; k <= steps; ++k)
    {
        const float y = from.y + (to.y - from.y) * CurveShare(static_cast<float>(k) / span, amount);
        path.lineTo(from.x + static_cast<float>(k), y);
        if (trackDot && !found && dotX != nullptr && (previousY - level) * (y - level) <= 0.0f)
        {
            *dotX = from.x + static_cast<float>(k);
            found = true;
        }
        previousY = y;
    }
}

juce::Path ADSREnvelope::BuildEnvelopePath(float* dotX) const
{
    juce::Path path;
    const auto centre = [&](int k) { return juce::Point<float>{CentreX(k), CentreY(k)}; };
    path.startNewSubPath(centre(0));
    const int stage = static_cast<int>(mRoleValues[kCurrentPhase]);
    const bool tracking = IsBound(kFeedbackValue) && dotX != nullptr;
    for (int j = 1; j < kPointCount; ++j)
    {
        if (j == 4 && mAttributes.sustainStyle == ADSREnvelopeAttributes::SustainStyle::Line)
            path.lineTo(CentreX(3) + mSustainLineLength, CentreY(3));
        // The dot's segment number: attack 2, decay 3, release 4 (stage 5).
        const bool dotSegment = tracking && (stage == j || (j == 4 && stage == 5));
        AddCurveSegment(path, path.getCurrentPosition(), centre(j), CurveAmount(j), dotSegment, dotX);
    }
    return path;
}

bool ADSREnvelope::ComputeDotPosition(juce::Point<float>& dot) const
{
    const int stage = static_cast<int>(mRoleValues[kCurrentPhase]);
    if (!IsBound(kCurrentPhase) || stage < 1 || stage > 5)
        return false;
    int from = stage - 1;
    int to = stage;
    int segment = stage;
    if (stage == kSustainStage)
    {
        from = to = 3;
        segment = 3;
    }
    else if (stage == 5)
    {
        from = 3;
        to = 4;
        segment = 4;
    }
    const juce::Point<float> s{CentreX(from), CentreY(from)};
    const juce::Point<float> e{CentreX(to), CentreY(to)};
    const float f = stage == kSustainStage ? CurveAmount(3) : CurveAmount(segment);
    const float inset = segment == 4 && mAttributes.sustainStyle == ADSREnvelopeAttributes::SustainStyle::Line
                            ? mSustainLineLength
                            : 0.0f;
    const float dx = e.x - s.x - inset;
    const float dy = e.y - s.y;
    if (!IsBound(kFeedbackValue))
    {
        const float p = IsBound(kPhasePosition) ? mRoleValues[kPhasePosition] : 0.0f;
        dot.x = s.x + inset + dx * p;
        dot.y = f != 0.0f ? s.y + dy * CurveShare(p, f) : s.y + dy * p;
        return true;
    }
    dot.y = static_cast<float>(getHeight()) - mRoleValues[kFeedbackValue];
    if (f == 0.0f)
    {
        dot.x = dy != 0.0f ? s.x + inset + (dot.y - s.y) / dy * dx : s.x + inset;
        return true;
    }
    float crossing = stage == kSustainStage ? CentreX(3) : e.x;
    if (stage != kSustainStage)
        BuildEnvelopePath(&crossing);
    dot.x = crossing;
    return true;
}

juce::Colour ADSREnvelope::CurveColour() const
{
    if (!isEnabled() && mAttributes.disableColour.getAlpha() != 0)
        return mAttributes.disableColour;
    const juce::Colour foreground = GetOverlay().GetColour();
    switch (mStatus)
    {
    case kBehind:
        return mAttributes.defaultColour;
    case kFaint:
        return foreground.withAlpha(kFaintCurveAlpha);
    case kHighlighted:
        return mAttributes.highlightColour.withAlpha(kHighlightedCurveAlpha);
    default:
        return foreground;
    }
}

void ADSREnvelope::PaintGrid(juce::Graphics& g) const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const unsigned n = mAttributes.horizontalGrid;
    for (unsigned i = 0; i <= n; ++i)
    {
        g.setColour(GridLineColour(static_cast<int>(i)));
        g.drawRect(static_cast<float>(i) * (w - 2.0f) / static_cast<float>(n) + 1.0f, 1.0f, 2.0f, h - 2.0f,
                   1.0f);
    }
    const unsigned m = mAttributes.verticalGrid;
    g.setColour(ScaleAlpha(mAttributes.gridColour, GridEmphasis::kFaint));
    for (unsigned j = 1; j < m; ++j)
        g.drawRect(1.0f, static_cast<float>(j) * (h - 2.0f) / static_cast<float>(m) + 1.0f, w - 2.0f, 2.0f,
                   1.0f);
}

void ADSREnvelope::PaintBackground(juce::Graphics& g)
{
    // With a feedback type the whole drawing happens in the OpenGL pass.
    if (mAttributes.feedbackType >= 0)
        return;
    const float h = static_cast<float>(getHeight());
    g.fillAll(GetBackground().GetColour());
    PaintGrid(g);
    const juce::Path path = BuildEnvelopePath();
    const juce::Colour foreground = GetOverlay().GetColour();
    if (mAttributes.fillBelow && mStatus != kBehind)
    {
        juce::Path area = path;
        area.lineTo(CentreX(4), h);
        area.lineTo(0.0f, h);
        area.closeSubPath();
        const juce::Colour c = mStatus == kHighlighted ? mAttributes.highlightColour : foreground;
        const float alpha = mAttributes.prettyAlpha
                                ? mAttributes.prettyAlphaAmount
                                : (mStatus == kEditable ? kEditableFillAlpha : kFillAlpha);
        const juce::Colour top = c.withAlpha(std::clamp(alpha, 0.0f, 1.0f));
        if (mAttributes.prettyAlpha)
            g.setGradientFill(
                juce::ColourGradient(top, 0.0f, 0.0f, c.withAlpha(0.0f), 0.0f, kGradientEnd * h, false));
        else
            g.setColour(top);
        g.fillPath(area);
    }
    const float r = h / static_cast<float>(std::max(1, mHeightAtLoad));
    const juce::Colour curve = CurveColour();
    auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    if (mStatus == kEditable && mAttributes.drawGlow && look != nullptr)
        look->DrawPathWithGlow(g, path, r * mAttributes.lineThickness, r * kGlowSize, curve);
    else
    {
        g.setColour(curve);
        g.strokePath(path, juce::PathStrokeType(r * mAttributes.lineThickness));
    }
    juce::Point<float> dot;
    if (!ComputeDotPosition(dot))
        return;
    juce::Colour dotColour = mStatus == kHighlighted ? mAttributes.highlightColour : foreground;
    if (mStatus != kEditable)
        dotColour = ScaleAlpha(dotColour, kDimDotAlpha);
    const float diameter = r * mAttributes.feedbackPointSize;
    g.setColour(dotColour);
    g.fillEllipse(dot.x - diameter / 2.0f, dot.y - diameter / 2.0f, diameter, diameter);
}

} // namespace Quenmar::JuceQuenmarLib
