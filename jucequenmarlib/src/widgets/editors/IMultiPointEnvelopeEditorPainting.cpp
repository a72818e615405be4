// The multipoint editor's curve: the cached outline of the curve and its fill,
// and its drawing (the bipolar line, the stroke and the fill).

#include <algorithm>
#include <cmath>

#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/editors/EnvelopeCurve.h"
#include "widgets/editors/IMultiPointEnvelopeEditor.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The glow around the curve is this many stroke widths wide.
constexpr float kGlowFactor = 8.0f;
/// The outline runs this far beyond both sides, so the stroke's ends fall outside.
constexpr float kOutlineOverhang = 5.0f;
/// The gradient fill fades out at this share of the height (the whole height when bipolar).
constexpr float kPrettyFadeShare = 0.9f;
/// The bipolar centre line of the gradient look: the border colour, faint.
constexpr std::uint8_t kPrettyCentreLineAlpha = 51;

float Baseline(bool bipolar, int height, bool fillBottom, int pointSize)
{
    if (bipolar)
        return static_cast<float>(height) / 2.0f;
    return static_cast<float>(fillBottom ? height : height - pointSize / 2);
}

float YAt(juce::Point<float> a, juce::Point<float> b, float x)
{
    return b.x == a.x ? b.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}
} // namespace

void IMultiPointEnvelopeEditor::UpdateCurvePath()
{
    const int count = GetPointCount();
    juce::Path path;
    if (count > 0)
    {
        const auto w = static_cast<float>(getWidth());
        const float baseline = IsBipolar() ? static_cast<float>(getHeight()) / 2.0f : GetBaselineY();
        const juce::Point<float> first = PointCentre(0);
        path.startNewSubPath(-kOutlineOverhang, baseline);
        path.lineTo(-kOutlineOverhang, GetScaledY(first.y));
        path.lineTo(first.x, GetScaledY(first.y));
        for (int j = 0; j + 1 < count; ++j)
        {
            const juce::Point<float> a = PointCentre(j);
            const juce::Point<float> b = PointCentre(j + 1);
            if (a.x < 0.0f || b.x < 0.0f)
                break;
            const float ya = GetScaledY(a.y);
            const float yb = GetScaledY(b.y);
            const float bend = std::clamp(SegmentBend(j), -GetMaxTension(), GetMaxTension());
            // A bent segment is drawn through every pixel column between its ends.
            if (a.x != b.x && std::fabs(bend) >= EnvelopeCurve::kStraightCurvature)
                for (float x = std::floor(a.x) + 1.0f; x < b.x; x += 1.0f)
                    path.lineTo(x, EnvelopeCurve::Value(a.x, ya, b.x, yb, x, bend));
            path.lineTo(b.x, yb);
        }
        path.lineTo(w + kOutlineOverhang, GetScaledY(PointCentre(count - 1).y));
        path.lineTo(w + kOutlineOverhang, baseline);
    }
    // Only a changed outline costs a repaint.
    if (path == mCurvePath)
        return;
    mCurvePath = path;
    repaint();
}

juce::Path IMultiPointEnvelopeEditor::ClipCurvePath(juce::Rectangle<int> clip, const juce::Path& source,
                                                    bool bipolar, int height, bool fillBottom, int pointSize)
{
    const auto x0 = static_cast<float>(clip.getX());
    const auto x1 = static_cast<float>(clip.getRight());
    const float baseline = Baseline(bipolar, height, fillBottom, pointSize);
    juce::Path copy;
    copy.startNewSubPath(bipolar ? x0 - kOutlineOverhang : -kOutlineOverhang, baseline);
    bool open = true;
    float lastY = baseline;
    juce::Point<float> previous;
    juce::Path::Iterator it(source);
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::closePath)
        {
            copy.closeSubPath();
            open = false;
            continue;
        }
        // Curves are walked as lines to their end points: the outline holds none.
        const juce::Point<float> at =
            it.elementType == juce::Path::Iterator::cubicTo       ? juce::Point{it.x3, it.y3}
            : it.elementType == juce::Path::Iterator::quadraticTo ? juce::Point{it.x2, it.y2}
                                                                  : juce::Point{it.x1, it.y1};
        const bool start = it.elementType == juce::Path::Iterator::startNewSubPath;
        const juce::Point<float> from = previous;
        previous = at;
        if (at.x < x0)
            continue;
        if (start)
        {
            if (at.x > x1)
                break;
            copy.startNewSubPath(at);
            open = true;
            lastY = at.y;
            continue;
        }
        if (from.x < x0)
            copy.lineTo(x0, YAt(from, at, x0));
        if (at.x > x1)
        {
            lastY = YAt(from, at, x1);
            copy.lineTo(x1, lastY);
            break;
        }
        copy.lineTo(at);
        lastY = at.y;
    }
    if (open)
    {
        copy.lineTo(x1 + kOutlineOverhang, lastY);
        copy.lineTo(x1 + kOutlineOverhang, baseline);
    }
    return copy;
}

void IMultiPointEnvelopeEditor::PaintCurve(juce::Graphics& g)
{
    if (GetPointCount() == 0)
        return;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (IsBipolar() && w > 0.0f)
    {
        g.setColour(mPrettyAlpha
                        ? GetMainDrawable().GetBorderPart().GetColour().withAlpha(kPrettyCentreLineAlpha)
                        : mBipolarLineColour);
        g.fillRect(juce::Rectangle<float>(0.0f, std::trunc(h / 2.0f), w, 1.0f));
    }
    const float ratio = mReferenceHeight > 0 ? h / static_cast<float>(mReferenceHeight) : 1.0f;
    const float stroke = mSegmentThickness * ratio;
    const float glow = stroke * kGlowFactor;
    auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    const bool glowing = mDrawGlow && look != nullptr;
    // Only the visible stretch of a long outline is drawn: the clip widened by the stroke's reach.
    const juce::Rectangle<int> clip =
        g.getClipBounds().expanded(static_cast<int>(std::ceil(glowing ? glow : stroke)));
    const juce::Path path =
        clip.contains(mCurvePath.getBounds().getSmallestIntegerContainer())
            ? mCurvePath
            : ClipCurvePath(clip, mCurvePath, IsBipolar(), getHeight(), mFillBottom, GetPointSize());
    if (glowing)
        look->DrawPathWithGlow(g, path, stroke, glow, mSegmentColour);
    else
    {
        g.setColour(mSegmentColour);
        g.strokePath(path,
                     juce::PathStrokeType(stroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    if (!mDrawAlpha || path.isEmpty())
        return;
    const auto alpha =
        static_cast<std::uint8_t>(mAlpha <= 0.0f ? 0 : (mAlpha >= 1.0f ? 255 : std::lround(255.0f * mAlpha)));
    if (mPrettyAlpha)
    {
        const float fade = IsBipolar() ? 1.0f : kPrettyFadeShare;
        juce::ColourGradient gradient(mSegmentColour.withAlpha(alpha), 0.0f, 0.0f,
                                      mSegmentColour.withAlpha(IsBipolar() ? alpha : std::uint8_t{0}), 0.0f,
                                      h * fade, false);
        if (IsBipolar())
            gradient.addColour(0.5, mSegmentColour.withAlpha(std::uint8_t{0}));
        g.setGradientFill(gradient);
    }
    else
        g.setColour(mSegmentColour.withAlpha(alpha));
    g.fillPath(path);
}

} // namespace Quenmar::JuceQuenmarLib
