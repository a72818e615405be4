// The function editor's OpenGL pass: the curve through the tracer shader,
// which also draws the playback feedback, then the rubber band and the
// "point" marker. It runs on the render thread with the message manager
// locked and reads only message-thread state.

#include <algorithm>
#include <cmath>

#include "Utils/Guarded.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"
#include "widgets/functions/FunctionEditor.h"

namespace Quenmar::JuceQuenmarLib
{

using GL = JuceQuenmarLib::IFilterScreen;
using namespace juce::gl;

namespace
{
constexpr const char* kTracerShader = "common/FunctionTracer";
constexpr const char* kDefaultShader = "common/Default";
/// Zeros after the vertices: the segment drawer reads whole fixed-size chunks.
constexpr int kTailFloats = 128;
constexpr float kCurveThicknessUnits = 3.0f * 0.8f;
constexpr float kGlowUnits = 10.0f * 0.6f;
/// A negative "feedback-width" means this fraction of the editor's width.
constexpr float kAutoFeedbackWidth = 0.1f;
constexpr float kMarginBottomFactor = 0.43f;
constexpr float kRubberBandAlpha = 0.5f;
} // namespace

void FunctionEditor::MarkPathDirty()
{
    mPathDirty = true;
    RepaintRenderCache();
}

bool FunctionEditor::IsDrawnInOpenGL() const
{
    const OpenGLRenderContext* context = FindRenderContext();
    return context != nullptr && context->mContext != nullptr;
}

void FunctionEditor::RebuildVertexList()
{
    mVertices.clear();
    mPoints.BuildPolyline(mWidth, mHeight, mMargin, GetMaxBend(), mVertices);
    mVertexCount = static_cast<int>(mVertices.size() / 2);
    mVertices.insert(mVertices.end(), kTailFloats, 0.0f);
    mPathDirty = false;
}

FunctionEditor::TracerValues FunctionEditor::ComputeTracerValues() const
{
    const float s = GetRenderScale();
    const auto floorX = [this](std::size_t which)
    {
        const auto at = PlaybackPosition(which);
        return at ? std::floor(at->x) : 0.0f;
    };
    TracerValues values;
    values.thickness = std::max(1.0f, s * kCurveThicknessUnits);
    values.glowSize = s * kGlowUnits;
    values.feedbackWidth =
        std::max(1.0f, mFeedbackWidth < 0.0f ? mWidth * kAutoFeedbackWidth : s * mFeedbackWidth);
    values.feedbackX0 = floorX(0);
    values.feedbackX1 = mStereoFeedback ? floorX(1) : 0.0f;
    values.marginBottom = s * static_cast<float>(mPointSize) * kMarginBottomFactor;
    values.feedbackOn = mPlaybackSegment[0] > 0;
    // The shader knows the scanners and the bar; the "point" marker is drawn here.
    values.feedbackType = mFeedbackType == FeedbackType::Point ? 0 : static_cast<int>(mFeedbackType);
    return values;
}

void FunctionEditor::RenderInOpenGL()
{
    OpenGLRenderContext* context = FindRenderContext();
    if (context == nullptr)
        return;
    // The render pass goes on for the other widgets.
    Guarded(GetTitle() + " RenderInOpenGL", [this, context] { DrawOpenGL(*context); });
}

void FunctionEditor::DrawOpenGL(OpenGLRenderContext& context)
{
    if (mPathDirty)
        RebuildVertexList();
    const float time = mClock.Tick();
    if (mVertexCount == 0)
        return;
    const float w = mWidth;
    const float h = mHeight;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -w, w);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    juce::OpenGLShaderProgram* program =
        context.SetShader(kTracerShader) ? context.GetCurrentProgram() : nullptr;
    if (program != nullptr)
    {
        const TracerValues v = ComputeTracerValues();
        GL::Points points;
        points.reserve(static_cast<std::size_t>(mVertexCount));
        for (int i = 0; i < mVertexCount; ++i)
            points.emplace_back(mVertices[static_cast<std::size_t>(2 * i)],
                                mVertices[static_cast<std::size_t>(2 * i + 1)]);
        GL::DrawSegmentsGL(
            points, mVertexCount, static_cast<int>(std::ceil(v.glowSize)), {w, h},
            [&](juce::OpenGLShaderProgram& p)
            {
                p.setUniform("time", time);
                p.setUniform("looped", mEdgeContinuity ? 1 : 0);
                p.setUniform("thickness", v.thickness);
                p.setUniform("glow_size", v.glowSize);
                p.setUniform("fill_under_curve", 1);
                p.setUniform("alpha_fill", 1.0f);
                p.setUniform("bipolar", mBipolar ? 1 : 0);
                SetColourUniform(p, "color", mCurveColour);
                p.setUniform("curve_feedback", v.feedbackOn ? 1 : 0);
                p.setUniform("fill_feedback", v.feedbackOn ? 1 : 0);
                p.setUniform("feedback_width", v.feedbackWidth);
                p.setUniform("feedback_x0", v.feedbackX0);
                p.setUniform("feedback_x1", v.feedbackX1);
                SetColourUniform(p, "feedback_color", mFeedbackColour);
                p.setUniform("feedback_type", v.feedbackType);
                p.setUniform("stereo", mStereoFeedback ? 1 : 0);
                p.setUniform("margin_bottom", v.marginBottom);
            },
            program);
    }
    context.SetShader(kDefaultShader);
    const juce::Rectangle<int>& band = mRubberBand;
    if (band.getWidth() > 0 && band.getHeight() > 0)
    {
        glColor4f(1.0f, 1.0f, 1.0f, kRubberBandAlpha);
        glRectf(static_cast<float>(band.getX()), h - static_cast<float>(band.getY()),
                static_cast<float>(band.getRight()), h - static_cast<float>(band.getBottom()));
    }
    if (mFeedbackType == FeedbackType::Point)
        DrawFeedbackPoints();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void FunctionEditor::DrawFeedbackPoints()
{
    const float radius = GetRenderScale() * static_cast<float>(mFeedbackPointSize) / 2.0f;
    for (std::size_t which = 0; which < (mStereoFeedback ? 2u : 1u); ++which)
        if (const auto at = PlaybackPosition(which))
            GL::DrawFilledEllipseGL({at->x, mHeight - at->y}, radius, radius, mCurveColour);
}

} // namespace Quenmar::JuceQuenmarLib
