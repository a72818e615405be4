// The tracer's streams painted with JUCE's software renderer, for a root view
// that draws without an OpenGL context: the same shapes as the OpenGL pass,
// built in its upward projection and turned onto the component.

#include "widgets/StreamFeedbackTracer.h"

#include "DeclarativeCore/ShownOnScreen.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// The audio fill's shade, left and right, as the OpenGL cover's rows give it
/// on average (JUCE's gradients run along one direction only).
constexpr float kAudioLeftAlpha = 0.45f;
constexpr float kAudioRightAlpha = 0.9f;

juce::Path Polyline(StreamFeedbackTracer::Points::const_iterator first,
                    StreamFeedbackTracer::Points::const_iterator last)
{
    juce::Path path;
    if (first == last)
        return path;
    path.startNewSubPath(*first);
    for (auto point = first + 1; point != last; ++point)
        path.lineTo(*point);
    return path;
}

} // namespace

bool StreamFeedbackTracer::IsDrawnInOpenGL() const
{
    const OpenGLRenderContext* context = FindRenderContext();
    return context != nullptr && context->mContext != nullptr;
}

void StreamFeedbackTracer::AskForFrame()
{
    if (IsDrawnInOpenGL())
        RepaintRenderCache();
    else if (DeclarativeUI::IsShownOnScreen(*this))
        repaint();
}

void StreamFeedbackTracer::PaintOverlays(juce::Graphics& g)
{
    if (!IsDrawnInOpenGL())
        PaintStreams(g);
    SmartComponent::PaintOverlays(g);
}

void StreamFeedbackTracer::PaintStreams(juce::Graphics& g)
{
    ComputeAllColumns();
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const juce::AffineTransform upwards = juce::AffineTransform::verticalFlip(height);
    const float s = GetRenderScale();
    const float bottom = mBipolar ? height / 2.0f - s : 0.0f;
    const float top = mBipolar ? height / 2.0f + s : 2.0f * s;
    juce::Path zero;
    zero.addRectangle(0.0f, bottom, width, top - bottom);
    g.setColour(GetCurrentDrawable().GetBorderPart().GetColour());
    g.fillPath(zero, upwards);
    for (std::size_t stream = 0; stream < GetStreamCount(); ++stream)
    {
        if (mShown[stream] == 0)
            continue;
        PaintStream(g, stream, upwards);
        // The mirror image is the projection turned upside down: the component's own.
        if (mMirror[stream])
            PaintStream(g, stream, juce::AffineTransform());
    }
}

void StreamFeedbackTracer::PaintStream(juce::Graphics& g, std::size_t stream,
                                       const juce::AffineTransform& transform) const
{
    const Points& points = mColumns[stream];
    if (points.empty())
        return;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const juce::Colour colour = mColours[stream];
    const float thickness = ThicknessOf(stream);
    const auto edgeEnd = [&](std::size_t count)
    { return points.begin() + static_cast<std::ptrdiff_t>(std::min(count, points.size())); };
    if (IsAudio(stream))
    {
        juce::Path fill = Polyline(points.begin(), points.end());
        fill.closeSubPath();
        fill.setUsingNonZeroWinding(false);
        const float left = mPlain[stream] ? 1.0f : kAudioLeftAlpha;
        const float right = mPlain[stream] ? 1.0f : kAudioRightAlpha;
        g.setGradientFill(juce::ColourGradient(colour.withMultipliedAlpha(left), 0.0f, 0.0f,
                                               colour.withMultipliedAlpha(right), width, 0.0f, false));
        g.fillPath(fill, transform);
        if (mLineColours[stream].getAlpha() != 0)
        {
            const auto end = mBipolar ? points.end() : edgeEnd(static_cast<std::size_t>(getWidth()));
            g.setColour(mLineColours[stream]);
            g.strokePath(Polyline(points.begin(), end), juce::PathStrokeType(thickness), transform);
        }
        return;
    }
    const juce::Path line = Polyline(points.begin(), points.end());
    if (mGradient[stream])
    {
        const float base = mBipolar ? height / 2.0f : 0.0f;
        juce::Path area = line;
        area.lineTo(width, base);
        area.lineTo(points.front().x, base);
        area.closeSubPath();
        const juce::Colour edge = colour.withMultipliedAlpha(mGradientAlpha[stream]);
        juce::ColourGradient shade(edge, 0.0f, 0.0f, mBipolar ? edge : edge.withAlpha(0.0f), 0.0f, height,
                                   false);
        if (mBipolar)
            shade.addColour(0.5, edge.withAlpha(0.0f));
        juce::FillType fill(shade);
        // The shade is given in the projection, as the area is.
        fill.transform = transform;
        g.setFillType(fill);
        g.fillPath(area, transform);
    }
    g.setColour(colour);
    g.strokePath(line, juce::PathStrokeType(thickness), transform);
}

} // namespace Quenmar::JuceQuenmarLib
