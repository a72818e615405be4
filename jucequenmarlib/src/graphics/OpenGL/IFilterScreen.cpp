#include "graphics/OpenGL/IFilterScreen.h"

#include <algorithm>
#include <cmath>

#include "graphics/OpenGL/OpenGLRenderContext.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;

namespace
{

constexpr float kByteToUnit = 0.003921569f;
constexpr float kMinEllipseSegments = 20.0f;
constexpr float kEllipseSegmentsPerRadius = 0.5f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kBezierStep = 0.05f;
constexpr std::uint8_t kEdgeShadeAlpha = 153;
constexpr int kFloatsPerVertex = 2;
constexpr const char* kGuiCategory = "gui";

juce::Point<float> Unit(juce::Point<float> v)
{
    const float length = v.getDistanceFromOrigin();
    return length > 0.0f ? v / length : juce::Point<float>();
}

juce::Point<float> LeftNormal(juce::Point<float> v)
{
    return {-v.y, v.x};
}

float Dot(juce::Point<float> a, juce::Point<float> b)
{
    return a.x * b.x + a.y * b.y;
}

/// The ellipse rim (or ring) as 2-float vertices, by the rotation recurrence.
void EllipseRim(std::vector<float>& out, juce::Point<float> centre, float r1x, float r1y, unsigned segments,
                const float* r2x = nullptr, const float* r2y = nullptr)
{
    const float step = kFullTurn / static_cast<float>(segments);
    const float cosStep = std::cos(step);
    const float sinStep = std::sin(-step);
    float s = 0.0f;
    float c = 1.0f;
    for (unsigned k = 0; k <= segments; ++k)
    {
        out.push_back(centre.x + r1x * s);
        out.push_back(centre.y + r1y * c);
        if (r2x != nullptr)
        {
            out.push_back(centre.x + *r2x * s);
            out.push_back(centre.y + *r2y * c);
        }
        const float nextS = s * cosStep + c * sinStep;
        c = c * cosStep - s * sinStep;
        s = nextS;
    }
}

void DrawVertexArray(const float* vertices, GLsizei count, GLsizei stride, GLenum mode)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(kFloatsPerVertex, GL_FLOAT, stride, vertices);
    glDrawArrays(mode, 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void TexturedQuad(juce::Rectangle<float> area)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(area.getX(), area.getY());
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(area.getX(), area.getBottom());
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(area.getRight(), area.getBottom());
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(area.getRight(), area.getY());
    glEnd();
}

const char* GLErrorName(GLenum code)
{
    switch (code)
    {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "Unknown error";
    }
}

} // namespace

void IFilterScreen::SetColourGL(juce::Colour colour)
{
    SetColourGL(colour, static_cast<float>(colour.getAlpha()));
}

void IFilterScreen::SetColourGL(juce::Colour colour, float alpha)
{
    glColor4f(colour.getRed() * kByteToUnit, colour.getGreen() * kByteToUnit, colour.getBlue() * kByteToUnit,
              alpha * kByteToUnit);
}

void IFilterScreen::DrawPointsGL(const Points& points, unsigned mode)
{
    if (!points.empty())
        DrawVertexArray(reinterpret_cast<const float*>(points.data()), static_cast<GLsizei>(points.size()), 0,
                        mode);
}

void IFilterScreen::AppendArcPoints(Points& points, juce::Point<float> centre, float radius, int segments,
                                    float startAngle, float endAngle)
{
    if (segments <= 0)
        return;
    points.reserve(points.size() + static_cast<std::size_t>(segments) + 1);
    if (endAngle <= startAngle)
        return;
    const float step = (endAngle - startAngle) / static_cast<float>(segments);
    for (int i = 0; i <= segments; ++i)
    {
        const float angle = startAngle + static_cast<float>(i) * step;
        points.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
}

void IFilterScreen::PathToPolylines(const juce::Path& path, std::vector<Points>& polylines)
{
    juce::PathFlatteningIterator it(path, juce::AffineTransform(), kPathTolerance);
    bool startNew = true;
    while (it.next())
    {
        if (startNew)
            polylines.emplace_back();
        polylines.back().emplace_back(it.x1, it.y1);
        startNew = it.closesSubPath;
        if (it.closesSubPath)
            polylines.back().emplace_back(it.x2, it.y2);
    }
}

void IFilterScreen::FlattenBezierCurves(const std::vector<BezierCurve>& curves, Points& points)
{
    points.clear();
    if (curves.empty())
        return;
    points.reserve(kBezierSteps * curves.size() + 1);
    for (const BezierCurve& curve : curves)
    {
        float t = 0.0f;
        for (int step = 0; step < kBezierSteps && t < 1.0f; ++step, t += kBezierStep)
        {
            const float u = 1.0f - t;
            points.push_back(curve.mStart * (u * u * u) + curve.mControl1 * (3.0f * t * u * u) +
                             curve.mControl2 * (3.0f * t * t * u) + curve.mEnd * (t * t * t));
        }
    }
    points.push_back(curves.back().mEnd);
}

void IFilterScreen::BuildThickLineStrip(const Points& points, Points& vertices, float width)
{
    vertices.clear();
    if (points.size() < 2)
        return;
    const float h = width * 0.5f;
    Points line(points);
    const std::size_t n = points.size();
    if (points.front().getDistanceFrom(points.back()) >= kClosedTolerance || n == 2)
    {
        line.push_back(points[n - 1] * 2.0f - points[n - 2]);
        line.insert(line.begin(), points[0] * 2.0f - points[1]);
    }
    else
    {
        line.back() = line.front();
        line.push_back(points[1]);
        line.push_back(points[std::min<std::size_t>(2, n - 1)]);
        line.insert(line.begin(), points[n - 2]);
    }
    // line[i + 1] is the input's point i.
    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        const juce::Point<float> p0 = line[i];
        const juce::Point<float> p1 = line[i + 1];
        const juce::Point<float> p2 = line[i + 2];
        const juce::Point<float> p3 = line[i + 3];
        const juce::Point<float> d0 = Unit(p1 - p0);
        const juce::Point<float> d1 = Unit(p2 - p1);
        const juce::Point<float> d2 = Unit(p3 - p2);
        const juce::Point<float> m0 = LeftNormal(d0);
        const juce::Point<float> m1 = LeftNormal(d1);
        const juce::Point<float> m2 = LeftNormal(d2);
        juce::Point<float> miterA = Unit(m0 + m1);
        float lengthA = Dot(miterA, m1) != 0.0f ? h / Dot(miterA, m1) : h;
        juce::Point<float> miterB = Unit(m1 + m2);
        float lengthB = Dot(miterB, m1) != 0.0f ? h / Dot(miterB, m1) : h;
        if (Dot(d0, d1) < kBevelLimit)
        {
            // The bevel triangle goes on the outer side of the turn.
            if (Dot(d0, m1) > 0.0f)
            {
                vertices.push_back(p1 + m0 * h);
                vertices.push_back(p1 + m1 * h);
            }
            else
            {
                vertices.push_back(p1 - m1 * h);
                vertices.push_back(p1 - m0 * h);
            }
            vertices.push_back(p1);
            miterA = m1;
            lengthA = h;
        }
        if (Dot(d1, d2) < kBevelLimit)
        {
            miterB = m1;
            lengthB = h;
        }
        vertices.push_back(p1 + miterA * lengthA);
        vertices.push_back(p1 - miterA * lengthA);
        vertices.push_back(p2 + miterB * lengthB);
        vertices.push_back(p2 - miterB * lengthB);
    }
}

unsigned IFilterScreen::EllipseSegments(float radiusX, float radiusY)
{
    return static_cast<unsigned>(
        std::max(std::max(radiusX, radiusY) * kEllipseSegmentsPerRadius, kMinEllipseSegments));
}

void IFilterScreen::DrawArcBandGL(int segments, juce::Point<float> centre, float innerRadius,
                                  juce::Colour inner, float outerRadius, juce::Colour outer, float startAngle,
                                  float endAngle)
{
    Points innerPoints;
    Points outerPoints;
    AppendArcPoints(innerPoints, centre, innerRadius, segments, startAngle, endAngle);
    AppendArcPoints(outerPoints, centre, outerRadius, segments, startAngle, endAngle);
    if (innerPoints.empty())
        return;
    glBegin(GL_QUADS);
    for (int i = 0; i < segments; ++i)
    {
        SetColourGL(inner);
        glVertex2f(innerPoints[i].x, innerPoints[i].y);
        glVertex2f(innerPoints[i + 1].x, innerPoints[i + 1].y);
        SetColourGL(outer);
        glVertex2f(outerPoints[i + 1].x, outerPoints[i + 1].y);
        glVertex2f(outerPoints[i].x, outerPoints[i].y);
    }
    glEnd();
}

void IFilterScreen::DrawEllipseRingGL(juce::Point<float> centre, float radiusX, float radiusY,
                                      juce::Colour colour, float thickness)
{
    const unsigned segments = EllipseSegments(radiusX, radiusY);
    std::vector<float> vertices;
    vertices.reserve(4 * (segments + 1));
    const float innerX = radiusX - thickness / 2.0f;
    const float innerY = radiusY - thickness / 2.0f;
    EllipseRim(vertices, centre, radiusX + thickness / 2.0f, radiusY + thickness / 2.0f, segments, &innerX,
               &innerY);
    SetColourGL(colour);
    DrawVertexArray(vertices.data(), static_cast<GLsizei>(2 * (segments + 1)), 0, GL_QUAD_STRIP);
}

void IFilterScreen::DrawFilledEllipseGL(juce::Point<float> centre, float radiusX, float radiusY,
                                        juce::Colour colour)
{
    const unsigned segments = EllipseSegments(radiusX, radiusY);
    std::vector<float> vertices{centre.x, centre.y};
    vertices.reserve(2 * (segments + 2));
    EllipseRim(vertices, centre, radiusX, radiusY, segments);
    SetColourGL(colour);
    DrawVertexArray(vertices.data(), static_cast<GLsizei>(segments + 2), 0, GL_TRIANGLE_FAN);
}

void IFilterScreen::DrawRectangleGL(juce::Rectangle<float> rect, juce::Colour colour)
{
    const std::array<float, 8> corners{rect.getX(),     rect.getY(),      rect.getRight(), rect.getY(),
                                       rect.getRight(), rect.getBottom(), rect.getX(),     rect.getBottom()};
    SetColourGL(colour);
    DrawVertexArray(corners.data(), 4, kFloatsPerVertex * sizeof(float), GL_QUADS);
}

void IFilterScreen::DrawTextureGL(unsigned textureId, int width, int height, bool flip, bool clear)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureId);
    if (clear)
        glClear(GL_COLOR_BUFFER_BIT);
    const float a = flip ? 1.0f : 0.0f;
    const float b = flip ? 0.0f : 1.0f;
    glBegin(GL_QUADS);
    glTexCoord2f(a, a);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(a, b);
    glVertex2f(0.0f, h);
    glTexCoord2f(b, b);
    glVertex2f(w, h);
    glTexCoord2f(b, a);
    glVertex2f(w, 0.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void IFilterScreen::DrawEdgeShadeGL(float width, float height, float sideBand, float topBand)
{
    const juce::Colour edge = juce::Colours::black.withAlpha(kEdgeShadeAlpha);
    const juce::Colour inner = juce::Colours::transparentBlack;
    const float w = width;
    const float h = height;
    const std::array<std::array<juce::Point<float>, 4>, 4> quads{{
        {{{0, 0}, {0, h}, {sideBand, h}, {sideBand, 0}}},
        {{{w, 0}, {w, h}, {w - sideBand, h}, {w - sideBand, 0}}},
        {{{0, 0}, {w, 0}, {w, topBand}, {0, topBand}}},
        {{{0, h}, {w, h}, {w, h - topBand}, {0, h - topBand}}},
    }};
    for (const auto& quad : quads)
    {
        glBegin(GL_QUADS);
        for (std::size_t i = 0; i < quad.size(); ++i)
        {
            SetColourGL(i < 2 ? edge : inner);
            glVertex2f(quad[i].x, quad[i].y);
        }
        glEnd();
    }
}

void IFilterScreen::DrawPolylineEdgeBandGL(const Points& points, juce::Colour inner, juce::Colour outer)
{
    const std::size_t n = points.size();
    if (n < 3)
        return;
    const bool closed = points.front() == points.back();
    glBegin(GL_QUAD_STRIP);
    for (std::size_t i = 0; i < n; ++i)
    {
        std::size_t prev = i == 0 ? (closed ? n - 2 : 0) : i - 1;
        std::size_t next = i + 1 == n ? (closed ? 1 : n - 1) : i + 1;
        juce::Point<float> incoming = Unit(points[i] - points[prev]);
        juce::Point<float> outgoing = Unit(points[next] - points[i]);
        // An open line's ends take the direction of their single segment.
        if (prev == i)
            incoming = outgoing;
        if (next == i)
            outgoing = incoming;
        const juce::Point<float> t = Unit(incoming + outgoing);
        SetColourGL(inner);
        glVertex2f(points[i].x, points[i].y);
        SetColourGL(outer);
        glVertex2f(points[i].x + kEdgeBandWidth * t.y, points[i].y - kEdgeBandWidth * t.x);
    }
    glEnd();
}

void IFilterScreen::DrawInsidePolygonGL(const Points& points, const DrawCallback& draw)
{
    if (points.empty())
        return;
    DrawStencilMaskedGL(reinterpret_cast<const float*>(points.data()), static_cast<int>(points.size()), 0,
                        GL_TRIANGLE_FAN, draw);
}

void IFilterScreen::DrawStencilMaskedGL(const float* vertices, int count, int stride, unsigned mode,
                                        const DrawCallback& draw)
{
    if (vertices == nullptr || count == 0)
        return;
    glEnable(GL_STENCIL_TEST);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_NEVER, 0, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    DrawVertexArray(vertices, count, stride, mode);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    draw();
    glDisable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void IFilterScreen::RenderToFrameBufferGL(juce::OpenGLFrameBuffer* frameBuffer, const DrawCallback& draw,
                                          juce::Colour clearColour, bool clear)
{
    if (frameBuffer == nullptr)
        return;
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    if (frameBuffer->getFrameBufferID() != 0)
        frameBuffer->makeCurrentRenderingTarget();
    const int width = frameBuffer->getWidth();
    const int height = frameBuffer->getHeight();
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    if (clear)
    {
        glClearColor(clearColour.getFloatRed(), clearColour.getFloatGreen(), clearColour.getFloatBlue(),
                     clearColour.getFloatAlpha());
        glClear(GL_COLOR_BUFFER_BIT);
    }
    draw();
    frameBuffer->releaseAsRenderingTarget();
    glPopAttrib();
    glPopMatrix();
}

std::vector<IFilterScreen::SegmentChunk> IFilterScreen::SplitSegments(const Points& points, int count,
                                                                      int overlap)
{
    std::vector<SegmentChunk> chunks;
    count = std::min(count, static_cast<int>(points.size()));
    const float c = static_cast<float>(overlap);
    int start = 0;
    int remaining = count;
    while (remaining > 0)
    {
        const int m = std::min(remaining, kSegmentChunk);
        int k = start + m - 1;
        const float xl = points[k].x;
        if (m < remaining)
            while (k > start && xl - points[k].x < c)
                --k;
        float xe = points[k].x;
        remaining -= m;
        if (remaining == 0)
            xe += c;
        chunks.push_back({start, m, points[start].x, xe});
        if (remaining > 0)
        {
            const int previousStart = start;
            start = k;
            while (start > previousStart + 1 && xe - points[start].x < c)
                --start;
            remaining = count - start;
        }
    }
    return chunks;
}

void IFilterScreen::DrawSegmentsGL(const Points& points, int count, int overlap, juce::Point<float> area,
                                   ProgramCallback setUp, juce::OpenGLShaderProgram* program)
{
    std::array<GLfloat, kSegmentUniformSize> uniform{};
    int iteration = 0;
    for (const SegmentChunk& chunk : SplitSegments(points, count, overlap))
    {
        if (program != nullptr)
        {
            for (int i = 0; i < chunk.mCount; ++i)
            {
                uniform[2 * i] = points[chunk.mStart + i].x;
                uniform[2 * i + 1] = points[chunk.mStart + i].y;
            }
            program->setUniform("segments", uniform.data(), kSegmentUniformSize);
            program->setUniform("nb_segments", chunk.mCount);
            program->setUniform("width", chunk.mXEnd - chunk.mX0);
            program->setUniform("total_width", area.x);
            program->setUniform("offset_x", chunk.mX0);
            program->setUniform("height", area.y);
            program->setUniform("iter", iteration);
            setUp(*program);
        }
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(chunk.mX0, 0.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(chunk.mX0, area.y);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(chunk.mXEnd, area.y);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(chunk.mXEnd, 0.0f);
        glEnd();
        ++iteration;
    }
    setUp = nullptr;
}

int IFilterScreen::CheckGLError()
{
    int errors = 0;
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError())
    {
        ++errors;
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "[OpenGL Error] ", static_cast<int>(code), ": ",
                    GLErrorName(code), " at ", "widgets/filterScreen/IFilterScreen", ": ", "149");
    }
    return errors;
}

void IFilterScreen::GlowPass::Release()
{
    if (mFirst)
        mFirst->release();
    if (mSecond)
        mSecond->release();
    mFirst.reset();
    mSecond.reset();
}

void IFilterScreen::GlowPass::Draw(OpenGLRenderContext* context, juce::Rectangle<float> rect,
                                   DrawCallback draw)
{
    if (context == nullptr || context->mContext == nullptr)
        return;
    if (rect.getWidth() != mLast.getWidth() || rect.getHeight() != mLast.getHeight())
        Release();
    const int w = static_cast<int>(rect.getWidth());
    const int h = static_cast<int>(rect.getHeight());
    auto ensure = [&](std::unique_ptr<juce::OpenGLFrameBuffer>& buffer)
    {
        if (!buffer)
        {
            buffer = std::make_unique<juce::OpenGLFrameBuffer>();
            buffer->initialise(*context->mContext, w, h);
        }
    };
    const float sigma = context->mRenderScale * mSigma;
    auto setUniforms = [&](const char* sizeName, float size)
    {
        if (juce::OpenGLShaderProgram* program = context->GetCurrentProgram())
        {
            program->setUniform(sizeName, size);
            program->setUniform("sourceTexture", 0);
            program->setUniform("sigma", sigma);
            program->setUniform("glowMultiplier", mGlowMultiplier);
        }
    };
    const bool blurAvailable = context->SetShader(kBlurY) && context->SetShader(kBlurX);
    context->SetShader(OpenGLRenderContext::kDefaultShader);
    if (!blurAvailable)
    {
        // The plain look: the content as drawn, without its glow.
        draw();
        mLast = rect;
        return;
    }
    ensure(mFirst);
    RenderToFrameBufferGL(mFirst.get(), draw, juce::Colours::transparentBlack, true);
    ensure(mSecond);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    RenderToFrameBufferGL(
        mSecond.get(),
        [&]
        {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0.0, fw, 0.0, fh, -1.0, 1.0);
            context->SetShader(kBlurY);
            setUniforms("height", fh);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mFirst->getTextureID()));
            TexturedQuad({0.0f, 0.0f, fw, fh});
            context->SetShader(OpenGLRenderContext::kDefaultShader);
        },
        juce::Colours::transparentBlack, true);
    context->SetShader(kBlurX);
    setUniforms("width", fw);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mSecond->getTextureID()));
    TexturedQuad({rect.getX(), rect.getY(), fw, fh});
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    context->SetShader(OpenGLRenderContext::kDefaultShader);
    mLast = rect;
}

} // namespace Quenmar::JuceQuenmarLib
