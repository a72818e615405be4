// The envelope editor's OpenGL pass, used when a feedback type is set: the
// grid, then the curve through the tracer shader, which also shows the
// feedback band at the playing position.

#include <cmath>

#include "Utils/Guarded.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"
#include "widgets/envelopes/ADSREnvelope.h"
#include "widgets/GridEmphasis.h"

namespace Quenmar::JuceQuenmarLib
{

using GL = JuceQuenmarLib::IFilterScreen;
using namespace juce::gl;

namespace
{
constexpr const char* kTracerShader = "common/FunctionTracer";
constexpr const char* kDefaultShader = "common/Default";
/// Zeros after the vertices, read past the end by the shader's last chunk.
constexpr int kTailFloats = 128;
constexpr float kGlowFactor = 10.0f * 0.6f;
constexpr float kGridBarSize = 2.0f;
} // namespace

void ADSREnvelope::RebuildVertexList()
{
    const float o = GetRenderScale() * mAttributes.lineThickness * 0.5f;
    const float h = static_cast<float>(getHeight());
    float crossing = 0.0f;
    const juce::Path path = BuildEnvelopePath(&crossing);
    mVertices.clear();
    for (juce::Path::Iterator it(path); it.next();)
    {
        if (it.elementType != juce::Path::Iterator::startNewSubPath &&
            it.elementType != juce::Path::Iterator::lineTo)
            continue;
        mVertices.push_back(it.x1 + o);
        mVertices.push_back(h - it.y1);
    }
    mVertexCount = static_cast<int>(mVertices.size() / 2);
    juce::Point<float> dot;
    mFeedbackPosition = ComputeDotPosition(dot) ? dot : juce::Point<float>();
    mVertices.insert(mVertices.end(), kTailFloats, 0.0f);
    mGeometryDirty = false;
}

void ADSREnvelope::RenderInOpenGL()
{
    if (mAttributes.feedbackType < 0)
        return;
    // The render pass goes on for the other widgets.
    Guarded(GetTitle() + " RenderInOpenGL", [this] { DrawOpenGL(); });
}

void ADSREnvelope::DrawOpenGL()
{
    OpenGLRenderContext* context = FindRenderContext();
    if (context == nullptr)
        return;
    if (mGeometryDirty)
        RebuildVertexList();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float s = GetRenderScale();
    const float thickness = s * mAttributes.lineThickness;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    GL::DrawRectangleGL({0.0f, 0.0f, w, h}, GetBackground().GetColour());
    const juce::Colour grid = mAttributes.gridColour;
    if (grid.getAlpha() != 0)
    {
        const unsigned n = mAttributes.horizontalGrid;
        for (unsigned i = 0; i <= n; ++i)
            GL::DrawRectangleGL({static_cast<float>(i) * w / static_cast<float>(n), 0.0f, kGridBarSize, h},
                                GridLineColour(static_cast<int>(i)));
        const unsigned m = mAttributes.verticalGrid;
        const juce::Colour faint = GridEmphasis::ScaleAlpha(grid, GridEmphasis::kFaint);
        for (unsigned j = 1; j < m; ++j)
            GL::DrawRectangleGL({0.0f, static_cast<float>(j) * h / static_cast<float>(m), w, kGridBarSize},
                                faint);
    }
    const bool tracer = context->SetShader(kTracerShader);
    const float time = mClock.Tick();
    juce::OpenGLShaderProgram* program = tracer ? context->GetCurrentProgram() : nullptr;
    if (program != nullptr && mVertexCount > 0)
    {
        const float band = mAttributes.feedbackWidth < 0.0f ? w / 4.0f : s * mAttributes.feedbackWidth;
        const float glow = mAttributes.drawGlow ? s * kGlowFactor : 0.0f;
        const int margin = static_cast<int>(std::ceil(std::max(glow, thickness)));
        const juce::Colour colour = !isEnabled() && mAttributes.disableColour.getAlpha() != 0
                                        ? mAttributes.disableColour
                                        : GetOverlay().GetColour();
        GL::Points points;
        for (int i = 0; i < mVertexCount; ++i)
            points.emplace_back(mVertices[static_cast<std::size_t>(2 * i)],
                                mVertices[static_cast<std::size_t>(2 * i + 1)]);
        GL::DrawSegmentsGL(
            points, mVertexCount, margin, {w, h},
            [&](juce::OpenGLShaderProgram& p)
            {
                p.setUniform("time", time);
                p.setUniform("looped", 0);
                p.setUniform("thickness", thickness);
                p.setUniform("glow_size", glow);
                p.setUniform("fill_under_curve", 1);
                p.setUniform("alpha_fill", 1.0f);
                p.setUniform("bipolar", 0);
                SetColourUniform(p, "color", colour);
                p.setUniform("curve_feedback", 1);
                p.setUniform("fill_feedback", 1);
                p.setUniform("feedback_width", band);
                p.setUniform("feedback_x0", mFeedbackPosition.x);
                p.setUniform("feedback_x1", mFeedbackPosition.x);
                SetColourUniform(p, "feedback_color", mAttributes.feedbackColour);
                p.setUniform("feedback_type", mAttributes.feedbackType);
                p.setUniform("stereo", 0);
                p.setUniform("margin_bottom", 1.0f);
            },
            program);
    }
    context->SetShader(kDefaultShader);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

} // namespace Quenmar::JuceQuenmarLib
