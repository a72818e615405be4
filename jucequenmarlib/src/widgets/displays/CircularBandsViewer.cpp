#include "widgets/displays/CircularBandsViewer.h"

#include <algorithm>
#include <cmath>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "graphics/OpenGL/PixelSpaceGL.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;
using Gl = IFilterScreen;

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr float kTwoPi = static_cast<float>(2.0 * kPi);
const juce::Colour kDefaultCurveColour{0xFFFF0000u};
constexpr float kRimAlpha = 0.8f;
constexpr float kCentreAlpha = 0.1f;
constexpr int kCoverQuads = 40;
constexpr float kUnbounded = 1.0e9f;

std::vector<std::string> BandRoles(std::size_t bands)
{
    std::vector<std::string> roles;
    for (std::size_t i = 0; i < bands; ++i)
        roles.push_back("Band" + std::to_string(i));
    return roles;
}

juce::Colour WithAlpha(juce::Colour colour, float level)
{
    return colour.withAlpha(CircularBandsViewer::AlphaOf(level));
}

} // namespace

CircularBandsViewer::CircularBandsViewer(const std::string& name, std::size_t bands, juce::Colour colour,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         const std::vector<int>& ids, const std::vector<std::string>& titles)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList({BandRoles(bands), titles, ids, generator}, this), mCurveColour(colour)
{
    // The half step is taken in double precision, the band steps in single.
    const auto halfStep = static_cast<float>(kPi / static_cast<double>(bands));
    for (std::size_t i = 0; i < bands; ++i)
        mAngles.push_back(kTwoPi / static_cast<float>(bands) * static_cast<float>(i) + halfStep);
    mIsOpenGLRendered = true;
}

std::unique_ptr<DeclarativeUI::SmartComponent> CircularBandsViewer::Create(const rapidxml::xml_node<>& node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const float count = XMLUtils::GetAttributeWithMax<float>("nb-bands", &node, nullptr,
                                                             shared.GetDoubleConstants(), 0.0f, kUnbounded);
    const auto bands = count > 0.0f ? static_cast<std::size_t>(count) : 0;
    if (bands < kMinBands)
        QUENMAR_THROW(name + ": You must have at least 4 bands");
    juce::Colour colour = kDefaultCurveColour;
    if (const auto* attribute = XMLUtils::FindAttribute("curve-color", &node, nullptr))
        colour = AColour::ParseColour(shared, attribute->value());
    return std::make_unique<CircularBandsViewer>(name, bands, colour, shared.GetParamControllerGenerator(),
                                                 binding.ids, binding.titles);
}

void CircularBandsViewer::UpdateViewFromModel(int /*paramId*/)
{
    mDirty = true;
    RepaintRenderCache();
}

void CircularBandsViewer::LayoutChildren()
{
    UpdateViewFromModel(-1);
}

float CircularBandsViewer::EaseInOutCubic(float e)
{
    if (e < 0.5f)
        return 4.0f * e * e * e;
    const float f = 2.0f * e - 2.0f;
    return (e - 1.0f) * f * f + 1.0f;
}

std::uint8_t CircularBandsViewer::AlphaOf(float level)
{
    if (level <= 0.0f)
        return 0;
    if (level >= 1.0f)
        return 255;
    return static_cast<std::uint8_t>(std::lround(255.0f * level));
}

void CircularBandsViewer::RebuildBandsOutline()
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const float d = std::min(width, height);
    const juce::Point<float> centre(width / 2.0f, height / 2.0f);
    const float r0 = kInnerRadius * d;
    const float r1 = kOuterRadius * d;
    const std::size_t n = mAngles.size();
    const auto k = static_cast<float>(4.0 / 3.0 * std::tan(kPi / (2.0 * static_cast<double>(n))));
    const auto halfPi = static_cast<float>(kPi / 2.0);
    auto direction = [](float angle) { return juce::Point<float>(std::sin(angle), -std::cos(angle)); };

    std::vector<juce::Point<float>> anchors(n);
    std::vector<float> handles(n);
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float m = GetParameterController(GetParamList()[i]).GetValue();
        const float u = r0 + m * (r1 - r0);
        handles[i] = u * k;
        anchors[i] = centre + direction(mAngles[i]) * u;
        sum += m;
    }
    std::vector<Gl::BezierCurve> curves;
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::size_t j = (i + 1) % n;
        curves.push_back({anchors[i], anchors[i] + direction(mAngles[i] + halfPi) * handles[i],
                          anchors[j] + direction(mAngles[j] - halfPi) * handles[j], anchors[j]});
    }
    const float mean = sum / static_cast<float>(n) - 1.0f;
    mEnergy = mean * mean * mean + 1.0f;
    mOutline.clear();
    Gl::FlattenBezierCurves(curves, mOutline);
    Gl::BuildThickLineStrip(mOutline, mStrip, kOutlineWidth * GetRenderScale());
}

void CircularBandsViewer::RenderInOpenGL()
{
    if (FindRenderContext() == nullptr)
        return;
    if (mDirty)
    {
        RebuildBandsOutline();
        mDirty = false;
    }
    if (mStrip.empty())
        return;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const PixelSpaceGL pixels(width, height);

    const float radius = std::min(width, height) / 2.0f;
    const float eased = EaseInOutCubic(mEnergy);
    const juce::Point<float> centre(width / 2.0f, height / 2.0f);
    Gl::DrawStencilMaskedGL(
        reinterpret_cast<const float*>(mStrip.data()), static_cast<int>(mStrip.size()), 0, GL_TRIANGLE_FAN,
        [&]
        {
            Gl::DrawArcBandGL(kCoverQuads, centre, 0.0f, WithAlpha(mCurveColour, kCentreAlpha * eased),
                              radius, WithAlpha(mCurveColour, kRimAlpha * eased), 0.0f, kTwoPi);
        });
    Gl::SetColourGL(WithAlpha(mCurveColour, mEnergy));
    Gl::DrawPointsGL(mStrip, GL_TRIANGLE_STRIP);
}

} // namespace Quenmar::JuceQuenmarLib
