#include <algorithm>
#include <cmath>

#include <juce_opengl/juce_opengl.h>

#include "widgets/scopes/Oscilloscope.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
using namespace juce::gl;

constexpr float kGlowOffset = 0.1f;
constexpr float kEnvelopeOffset = 0.3f;
constexpr float kEdgeThickness = 3.4f;
constexpr float kMinEdgeThickness = 1.5f;
constexpr int kEnvelopeSegments = 15;
constexpr double kDepth = 10.0;
constexpr juce::uint8 kClear = 0;
constexpr juce::uint8 kEnvelopeAlpha = 20;
constexpr juce::uint8 kGlowAlpha = 51;
constexpr juce::uint8 kEdgeAlpha = 13;
constexpr juce::uint8 kOpaque = 255;

void Colour(juce::Colour colour)
{
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
}

void DrawBand(const OpenGLOscilloscope::Polyline& first, juce::Colour firstColour,
              const OpenGLOscilloscope::Polyline& second, juce::Colour secondColour)
{
    glBegin(GL_QUADS);
    if (first.size() == second.size())
        for (std::size_t i = 0; i + 1 < first.size(); ++i)
        {
            Colour(firstColour);
            glVertex2f(first[i + 1].x, first[i + 1].y);
            glVertex2f(first[i].x, first[i].y);
            Colour(secondColour);
            glVertex2f(second[i].x, second[i].y);
            glVertex2f(second[i + 1].x, second[i + 1].y);
        }
    glEnd();
}
} // namespace

OpenGLOscilloscope::OpenGLOscilloscope(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       const std::vector<int>& ids)
    : Oscilloscope(name, generator, ids)
{
    mIsOpenGLRendered = true;
}

void OpenGLOscilloscope::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
}

void OpenGLOscilloscope::LayoutChildren()
{
    Oscilloscope::LayoutChildren();
    Snapshot();
}

void OpenGLOscilloscope::OnPicture()
{
    Snapshot();
    RepaintRenderCache();
}

void OpenGLOscilloscope::Snapshot()
{
    const std::lock_guard<std::mutex> lock(mPictureLock);
    mPicture.mColumns = GetColumns();
    mPicture.mZoom = GetZoom();
    mPicture.mWidth = getWidth();
    mPicture.mHeight = getHeight();
    mPicture.mGuiScale = GetScale();
}

OpenGLOscilloscope::Picture OpenGLOscilloscope::CopyPicture() const
{
    const std::lock_guard<std::mutex> lock(mPictureLock);
    return mPicture;
}

OpenGLOscilloscope::Bands OpenGLOscilloscope::BuildBands(const Picture& picture)
{
    Bands bands;
    const auto& column = picture.mColumns;
    const int width = static_cast<int>(column.size());
    const auto h = static_cast<float>(picture.mHeight / 2);
    const float zoom = picture.mZoom;
    const float t = std::max(kEdgeThickness * picture.mGuiScale, kMinEdgeThickness);
    const int segment = width / kEnvelopeSegments;
    const auto y = [&](int i) { return h + h * column[static_cast<std::size_t>(i)] * zoom; };
    bands.mLine.push_back({0.0f, h});
    bands.mGlowAbove.push_back({0.0f, h + kGlowOffset * h});
    bands.mGlowBelow.push_back({0.0f, h - kGlowOffset * h});
    bands.mEdgeAbove.push_back({0.0f, h + t});
    bands.mEdgeBelow.push_back({0.0f, h - t});
    bands.mEnvelopeAbove.push_back({0.0f, h + kEnvelopeOffset * h});
    bands.mEnvelopeBelow.push_back({0.0f, h - kEnvelopeOffset * h});
    bands.mEnvelopeCentre.push_back({0.0f, h});
    float lowest = h;
    float highest = h;
    for (int i = 1; i + 1 < width; ++i)
    {
        const auto x = static_cast<float>(i);
        const float yi = y(i);
        bands.mLine.push_back({x, yi});
        bands.mGlowAbove.push_back({x, yi + kGlowOffset * h});
        bands.mGlowBelow.push_back({x, yi - kGlowOffset * h});
        const float d =
            h * zoom * (column[static_cast<std::size_t>(i + 1)] - column[static_cast<std::size_t>(i)]);
        const float n = 1.0f / std::sqrt(d * d + 1.0f);
        bands.mEdgeAbove.push_back({x - d * n * t, yi + n * t});
        bands.mEdgeBelow.push_back({x + d * n * t, yi - n * t});
        lowest = std::min(lowest, yi);
        highest = std::max(highest, yi);
        // A strip narrower than the envelope's segments gets only its two ends.
        if (segment > 0 && i % segment == segment - 1)
        {
            const int middle = i - segment / 2;
            const auto mx = static_cast<float>(middle);
            bands.mEnvelopeAbove.push_back({mx, highest + kEnvelopeOffset * h});
            bands.mEnvelopeBelow.push_back({mx, lowest - kEnvelopeOffset * h});
            bands.mEnvelopeCentre.push_back({mx, y(middle)});
            lowest = highest = yi;
        }
    }
    const auto last = static_cast<float>(width - 1);
    bands.mEnvelopeAbove.push_back({last, highest + kEnvelopeOffset * h});
    bands.mEnvelopeBelow.push_back({last, lowest - kEnvelopeOffset * h});
    bands.mEnvelopeCentre.push_back({last, (highest + lowest) / 2.0f});
    return bands;
}

void OpenGLOscilloscope::RenderInOpenGL()
{
    using namespace juce::gl;
    // Only the copy made on the message thread is read here.
    const Picture picture = CopyPicture();
    if (picture.mColumns.size() < 1 || picture.mHeight < 1)
        return;
    const Bands bands = BuildBands(picture);
    const juce::Colour colour(kBandColour);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glOrtho(0.0, picture.mWidth, 0.0, picture.mHeight, -kDepth, kDepth);
    glMatrixMode(GL_MODELVIEW);
    DrawBand(bands.mEnvelopeAbove, colour.withAlpha(kClear), bands.mEnvelopeCentre,
             colour.withAlpha(kEnvelopeAlpha));
    DrawBand(bands.mEnvelopeBelow, colour.withAlpha(kClear), bands.mEnvelopeCentre,
             colour.withAlpha(kEnvelopeAlpha));
    DrawBand(bands.mGlowAbove, colour.withAlpha(kClear), bands.mLine, colour.withAlpha(kGlowAlpha));
    DrawBand(bands.mGlowBelow, colour.withAlpha(kClear), bands.mLine, colour.withAlpha(kGlowAlpha));
    DrawBand(bands.mEdgeAbove, colour.withAlpha(kEdgeAlpha), bands.mLine, colour.withAlpha(kOpaque));
    DrawBand(bands.mEdgeBelow, colour.withAlpha(kEdgeAlpha), bands.mLine, colour.withAlpha(kOpaque));
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

} // namespace Quenmar::JuceQuenmarLib
