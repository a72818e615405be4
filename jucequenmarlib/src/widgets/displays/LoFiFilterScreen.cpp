#include "widgets/displays/LoFiFilterScreen.h"

#include <algorithm>
#include <cmath>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "graphics/OpenGL/PixelSpaceGL.h"
#include "graphics/ScaledAlpha.h"
#include "math/mapping/RangedPotardMapping.h"
#include "Utils/Guarded.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;

namespace
{

constexpr float kAlphaMappingOrder = 4.0f;
constexpr float kUnbounded = 3.4028235e38f;
/// A filter cut-off is placed up to four octaves either side of Nyquist.
constexpr float kOffsetOctaves = 4.0f;
constexpr float kSwitchThreshold = 0.5f;
/// The pass band sits at 90 % of the height; the bottom is -6 dB of power.
constexpr float kPassBandHeight = 0.9f;
constexpr float kLevelScale = 1.6666667f;
constexpr float kFillTopAlpha = 0.2f;
constexpr float kFillFadeEnd = 0.15f;
constexpr float kHighlightedAlpha = 1.0f;
constexpr float kBackgroundPreFilterAlpha = 0.25f;
constexpr float kBackgroundPostFilterAlpha = 0.5f;
const juce::Colour kDefaultNyquistColour{0xFFFFFFFFu};
const juce::Colour kDefaultFilterCurveColour{0xFF0000FFu};

const char* const kStreamNames[] = {"audio-input", "audio-output"};
const char* const kControlNames[LoFiFilterScreen::kControlCount] = {
    "freq", "freq-cont", "jitter", "pre-filter-on", "pre-filter-freq", "post-filter-on", "post-filter-freq"};

int FindParam(const DeclarativeUI::ParametersAttributes& binding, const char* name)
{
    for (std::size_t i = 0; i < binding.titles.size() && i < binding.ids.size(); ++i)
        if (binding.titles[i] == name)
            return binding.ids[i];
    QUENMAR_THROW(std::string(name) + " param not defined");
}

/// The value in the parameter's own units: its index when discrete, else through its mapping.
float OwnUnits(const DeclarativeUI::IParameterController& controller)
{
    if (controller.IsDiscrete())
        return static_cast<float>(controller.GetDiscreteIndex());
    const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping();
    return mapping != nullptr ? mapping->NormalizedToValue(controller.GetValue()) : controller.GetValue();
}

float ScaledAlpha(juce::Colour colour, float scale)
{
    return static_cast<float>(ScaleAlpha(colour, scale).getAlpha());
}

} // namespace

LoFiFilterScreen::LoFiFilterScreen(const std::string& name,
                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& streamIds,
                                   const std::array<int, kControlCount>& controlIds)
    : Spectrum(name, generator, streamIds, kAlphaMappingOrder), ISmartComponentListener(name),
      mControlIds(controlIds)
{
    mNyquistColour.mNormal = kDefaultNyquistColour;
    mFilterCurveColour.mNormal = kDefaultFilterCurveColour;
    Init(std::vector<int>(controlIds.begin(), controlIds.end()));
    RegisterSlot<const std::string&>("SetDisplayMode",
                                     std::function<void(const std::string&)>(
                                         [this](const std::string& text) {
                                             Guarded(getName().toStdString() + " SetDisplayMode",
                                                     [&] { SetDisplayMode(text, Clock::now()); });
                                         }));
}

LoFiFilterScreen::~LoFiFilterScreen() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> LoFiFilterScreen::Create(const rapidxml::xml_node<>& node,
                                                                        const std::string& name,
                                                                        DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> streams;
    for (const char* stream : kStreamNames)
        streams.push_back(FindParam(binding, stream));
    std::array<int, kControlCount> controls{};
    for (std::size_t i = 0; i < kControlCount; ++i)
        controls[i] = FindParam(binding, kControlNames[i]);
    auto screen =
        std::make_unique<LoFiFilterScreen>(name, shared.GetParamControllerGenerator(), streams, controls);
    screen->ReadXmlAttributes(node, shared, streams.size());
    return screen;
}

void LoFiFilterScreen::ReadXmlAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                                         std::size_t streamCount)
{
    Spectrum::ReadXmlAttributes(node, shared, streamCount);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    mNyquistColour.InitFromXML("nyquist-color", &node, style, shared, this);
    mNyquistThickness = XMLUtils::GetAttributeWithMax<float>("nyquist-thickness", &node, style, constants,
                                                             mNyquistThickness, kUnbounded);
    mFilterCurveColour.InitFromXML("filter-curve-color", &node, style, shared, this);
    mFilterCurveThickness = XMLUtils::GetAttributeWithMax<float>(
        "filter-curve-thickness", &node, style, constants, mFilterCurveThickness, kUnbounded);
}

// ---- Parameters ------------------------------------------------------------------------------------

void LoFiFilterScreen::UpdateAfterChildrenLoading()
{
    Spectrum::UpdateAfterChildrenLoading();
    for (const Control control : {kPreFilterOn, kPostFilterOn, kPreFilterFreq, kPostFilterFreq, kFreq})
        UpdateViewFromModel(mControlIds[control]);
}

void LoFiFilterScreen::OnSwitchChanged(Control control, bool& on, bool& dirty)
{
    const bool now = GetParameterController(mControlIds[control]).GetValue() > kSwitchThreshold;
    if (now == on)
        return;
    on = now;
    dirty = now;
    RepaintRenderCache();
}

void LoFiFilterScreen::OnOffsetChanged(Control control, float& offset, bool on, bool& dirty)
{
    const float v = GetParameterController(mControlIds[control]).GetValue();
    const float now = (v * 2.0f - 1.0f) * kOffsetOctaves;
    if (now == offset)
        return;
    dirty = on;
    offset = now;
}

void LoFiFilterScreen::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    if (paramId == mControlIds[kPreFilterOn])
        OnSwitchChanged(kPreFilterOn, mPreFilterOn, mPreFilterDirty);
    else if (paramId == mControlIds[kPostFilterOn])
        OnSwitchChanged(kPostFilterOn, mPostFilterOn, mPostFilterDirty);
    else if (paramId == mControlIds[kPreFilterFreq])
        OnOffsetChanged(kPreFilterFreq, mPreFilterOffset, mPreFilterOn, mPreFilterDirty);
    else if (paramId == mControlIds[kPostFilterFreq])
        OnOffsetChanged(kPostFilterFreq, mPostFilterOffset, mPostFilterOn, mPostFilterDirty);
    else if (paramId == mControlIds[kFreq])
    {
        mNyquist = OwnUnits(GetParameterController(paramId)) * 0.5f;
        mPreFilterDirty = mPreFilterOn;
        mPostFilterDirty = mPostFilterOn;
    }
    else
        Spectrum::UpdateViewFromModel(paramId);
    if (mPreFilterDirty || mPostFilterDirty)
        RepaintRenderCache();
}

void LoFiFilterScreen::LayoutChildren()
{
    Spectrum::LayoutChildren();
    mPreFilterDirty = mPreFilterOn;
    mPostFilterDirty = mPostFilterOn;
}

// ---- Display mode and timer ------------------------------------------------------------------------

void LoFiFilterScreen::SetDisplayMode(const std::string& text, Clock::time_point now)
{
    if (text == "pre-filter")
        mDisplayMode = kPreFilterHighlighted;
    else if (text == "post-filter")
        mDisplayMode = kPostFilterHighlighted;
    else if (text == "idle")
    {
        mIdlePending = true;
        mIdleTime = now;
        return;
    }
    else
        return;
    RepaintRenderCache();
}

void LoFiFilterScreen::CheckIdle(Clock::time_point now)
{
    if (!mIdlePending || now - mIdleTime < kIdleDelay)
        return;
    mIdlePending = false;
    mDisplayMode = kIdle;
    RepaintRenderCache();
}

void LoFiFilterScreen::timerCallback()
{
    if (!mShowNyquistBar && !GetBinEdges().empty())
        mShowNyquistBar = true;
    CheckIdle(Clock::now());
    Spectrum::timerCallback();
}

// ---- Curves ----------------------------------------------------------------------------------------

float LoFiFilterScreen::FilterCurveLevel(float f, float fc)
{
    const double c4 = std::pow(static_cast<double>(fc), 4.0);
    const double e4 = std::pow(static_cast<double>(f), 4.0);
    return static_cast<float>(kPassBandHeight * (kLevelScale * std::log10(c4 / (e4 + c4)) + 1.0));
}

void LoFiFilterScreen::BuildFilterCurve(Points& strip, float offset, Points* fill) const
{
    const float fc = std::clamp(std::exp2(offset) * mNyquist, GetMinFrequency(), GetMaxFrequency());
    const auto height = static_cast<float>(getHeight());
    const std::vector<float>& edges = GetBinEdges();
    Points points;
    points.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
        points.emplace_back(static_cast<float>(i), height * FilterCurveLevel(edges[i], fc));
    IFilterScreen::BuildThickLineStrip(points, strip, GetRenderScale() * mFilterCurveThickness);
    if (fill == nullptr)
        return;
    *fill = points;
    fill->emplace_back(static_cast<float>(getWidth()), 0.0f);
    fill->emplace_back(0.0f, 0.0f);
    fill->emplace_back(0.0f, points.empty() ? 0.0f : points.front().y);
}

void LoFiFilterScreen::RebuildDirtyCurves()
{
    if (mPreFilterDirty)
    {
        BuildFilterCurve(mPreFilterStrip, mPreFilterOffset, nullptr);
        mPreFilterDirty = false;
    }
    if (mPostFilterDirty)
    {
        BuildFilterCurve(mPostFilterStrip, mPostFilterOffset, &mPostFilterFill);
        mPostFilterDirty = false;
    }
}

// ---- Drawing ---------------------------------------------------------------------------------------

void LoFiFilterScreen::DrawPreFilter(juce::Colour colour) const
{
    if (!mPreFilterOn)
        return;
    const float scale = mDisplayMode == kPreFilterHighlighted ? kHighlightedAlpha : kBackgroundPreFilterAlpha;
    IFilterScreen::SetColourGL(colour, ScaledAlpha(colour, scale));
    IFilterScreen::DrawPointsGL(mPreFilterStrip, GL_TRIANGLE_STRIP);
}

void LoFiFilterScreen::DrawPostFilter(juce::Colour colour, float height) const
{
    if (!mPostFilterOn)
        return;
    const auto width = static_cast<float>(getWidth());
    const float top = std::trunc(static_cast<float>(colour.getAlpha()) * kFillTopAlpha);
    IFilterScreen::DrawInsidePolygonGL(mPostFilterFill,
                                       [&]
                                       {
                                           glBegin(GL_QUADS);
                                           IFilterScreen::SetColourGL(colour, top);
                                           glVertex2f(0.0f, height);
                                           glVertex2f(width, height);
                                           IFilterScreen::SetColourGL(colour, 0.0f);
                                           glVertex2f(width, kFillFadeEnd * height);
                                           glVertex2f(0.0f, kFillFadeEnd * height);
                                           glEnd();
                                       });
    const bool behind = mDisplayMode == kPreFilterHighlighted && mPreFilterOn;
    IFilterScreen::SetColourGL(colour,
                               ScaledAlpha(colour, behind ? kBackgroundPostFilterAlpha : kHighlightedAlpha));
    IFilterScreen::DrawPointsGL(mPostFilterStrip, GL_TRIANGLE_STRIP);
}

void LoFiFilterScreen::RenderInOpenGL()
{
    Guarded(getName().toStdString() + " RenderInOpenGL", [this] { DrawOverlay(); });
}

void LoFiFilterScreen::DrawOverlay()
{
    RebuildDirtyCurves();
    Spectrum::RenderInOpenGL();
    if (FindRenderContext() == nullptr)
        return;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const PixelSpaceGL pixels(width, height, GL_STENCIL_BUFFER_BIT);
    // The hover look also shows while hover is forced on (a slot, the tutorials).
    const bool hovered = IsHighlighted();
    const juce::Colour curve = mFilterCurveColour.GetColourToDraw(hovered);
    if (mDisplayMode == kPreFilterHighlighted)
    {
        DrawPostFilter(curve, height);
        DrawPreFilter(curve);
    }
    else
    {
        DrawPreFilter(curve);
        DrawPostFilter(curve, height);
    }
    if (mShowNyquistBar)
    {
        const float w = GetRenderScale() * mNyquistThickness;
        const float x = FrequencyToPosition(mNyquist);
        IFilterScreen::DrawRectangleGL({x - w / 2.0f, 0.0f, w, height},
                                       mNyquistColour.GetColourToDraw(hovered));
    }
}

// ---- Mouse -----------------------------------------------------------------------------------------

void LoFiFilterScreen::mouseDown(const juce::MouseEvent& event)
{
    Spectrum::mouseDown(event);
    const juce::Point<int> position = event.getMouseDownPosition();
    mDrag.Press(position.x, position.y);
    event.source.enableUnboundedMouseMovement(true);
}

void LoFiFilterScreen::mouseDrag(const juce::MouseEvent& event)
{
    const std::optional<AxisLockedDrag::Step> step = mDrag.Move(event.getPosition().x, event.getPosition().y);
    if (!step)
        return;
    const int id = mControlIds[step->horizontal ? kFreqCont : kJitter];
    Guarded(getName().toStdString() + " drag",
            [&]
            {
                DeclarativeUI::IParameterController& controller = GetParameterController(id);
                controller.SetValue(std::clamp(controller.GetValue() + step->change, 0.0f, 1.0f), true);
            });
}

void LoFiFilterScreen::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    mDrag.Release();
    RestoreMouseCursorPosition(this, event);
}

} // namespace Quenmar::JuceQuenmarLib
