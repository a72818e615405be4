#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <juce_opengl/juce_opengl.h>

namespace Quenmar::JuceQuenmarLib
{

struct OpenGLRenderContext;

/// Drawing helpers of the OpenGL-drawn widgets: geometry builders, legacy
/// immediate-mode and vertex-array primitives, stencil masking, frame-buffer
/// targets, a two-pass Gaussian glow, the chunked curve pass and the error
/// check. Every GL helper runs on the render thread with the widget's context
/// current. Drawing callbacks that are empty when due raise
/// std::bad_function_call.
class IFilterScreen
{
public:
    using Points = std::vector<juce::Point<float>>;
    using DrawCallback = std::function<void()>;
    using ProgramCallback = std::function<void(juce::OpenGLShaderProgram&)>;

    /// Start, two control points and end of one cubic curve.
    struct BezierCurve
    {
        juce::Point<float> mStart;
        juce::Point<float> mControl1;
        juce::Point<float> mControl2;
        juce::Point<float> mEnd;
    };

    /// Points per flattened curve, and the most points of one curve-pass chunk.
    static constexpr int kBezierSteps = 20;
    static constexpr int kSegmentChunk = 64;
    static constexpr int kSegmentUniformSize = 2 * kSegmentChunk;
    /// Joins sharper than this dot product of directions are bevelled.
    static constexpr float kBevelLimit = -0.75f;
    static constexpr float kClosedTolerance = 0.0001f;
    static constexpr float kEdgeBandWidth = 3.0f;
    static constexpr float kPathTolerance = 0.6f;

    virtual ~IFilterScreen() = default;

    // ---- Geometry ---------------------------------------------------------------------
    static void AppendArcPoints(Points& points, juce::Point<float> centre, float radius, int segments,
                                float startAngle, float endAngle);
    static void PathToPolylines(const juce::Path& path, std::vector<Points>& polylines);
    static void FlattenBezierCurves(const std::vector<BezierCurve>& curves, Points& points);
    static void BuildThickLineStrip(const Points& points, Points& vertices, float width);
    static void CopyPoints(const Points& points, Points& destination) { destination = points; }
    /// The segment count of the ellipse helpers: max(max(rx, ry) / 2, 20), truncated.
    static unsigned EllipseSegments(float radiusX, float radiusY);

    // ---- Primitives (render thread) -----------------------------------------------------
    static void DrawArcBandGL(int segments, juce::Point<float> centre, float innerRadius, juce::Colour inner,
                              float outerRadius, juce::Colour outer, float startAngle, float endAngle);
    static void DrawEllipseRingGL(juce::Point<float> centre, float radiusX, float radiusY,
                                  juce::Colour colour, float thickness);
    static void DrawFilledEllipseGL(juce::Point<float> centre, float radiusX, float radiusY,
                                    juce::Colour colour);
    static void DrawRectangleGL(juce::Rectangle<float> rect, juce::Colour colour);
    static void DrawTextureGL(unsigned textureId, int width, int height, bool flip, bool clear);
    static void DrawEdgeShadeGL(float width, float height, float sideBand, float topBand);
    static void DrawPolylineEdgeBandGL(const Points& points, juce::Colour inner, juce::Colour outer);
    static void DrawInsidePolygonGL(const Points& points, const DrawCallback& draw);
    /// The points as one vertex array of the primitive mode; nothing when there are none.
    static void DrawPointsGL(const Points& points, unsigned mode);
    static void DrawStencilMaskedGL(const float* vertices, int count, int stride, unsigned mode,
                                    const DrawCallback& draw);
    static void RenderToFrameBufferGL(juce::OpenGLFrameBuffer* frameBuffer, const DrawCallback& draw,
                                      juce::Colour clearColour, bool clear);
    /// One chunk of the curve pass: its first point, point count, and the x
    /// range its quad covers.
    struct SegmentChunk
    {
        int mStart = 0;
        int mCount = 0;
        float mX0 = 0.0f;
        float mXEnd = 0.0f;
    };
    /// The chunks of at most 64 points: each next chunk starts at the last
    /// point at least overlap units left of the previous chunk's end; only
    /// the last chunk's quad reaches overlap further.
    static std::vector<SegmentChunk> SplitSegments(const Points& points, int count, int overlap);
    /// The segment pass: see the curve shader; area is (total width, height).
    static void DrawSegmentsGL(const Points& points, int count, int overlap, juce::Point<float> area,
                               ProgramCallback setUp, juce::OpenGLShaderProgram* program);
    /// Logs every pending OpenGL error; returns how many there were.
    static int CheckGLError();
    static void SetColourGL(juce::Colour colour);
    /// The colour with another alpha, from 0 to 255.
    static void SetColourGL(juce::Colour colour, float alpha);

    /// A blurred copy of what a callback draws, through two frame buffers.
    class GlowPass
    {
    public:
        static constexpr const char* kBlurX = "common/ConvoBlurX";
        static constexpr const char* kBlurY = "common/ConvoBlurY";

        GlowPass(float sigma, float glowMultiplier) : mSigma(sigma), mGlowMultiplier(glowMultiplier) {}
        /// Draws the callback's content blurred into rect. Without the blur
        /// shaders the content is drawn sharp (the widget's plain look).
        void Draw(OpenGLRenderContext* context, juce::Rectangle<float> rect, DrawCallback draw);
        /// Frees both frame buffers (the context must be current).
        void Release();
        const juce::OpenGLFrameBuffer* GetFirst() const { return mFirst.get(); }
        const juce::OpenGLFrameBuffer* GetSecond() const { return mSecond.get(); }

    private:
        float mSigma;
        float mGlowMultiplier;
        std::unique_ptr<juce::OpenGLFrameBuffer> mFirst;
        std::unique_ptr<juce::OpenGLFrameBuffer> mSecond;
        juce::Rectangle<float> mLast;
    };
};

} // namespace Quenmar::JuceQuenmarLib
