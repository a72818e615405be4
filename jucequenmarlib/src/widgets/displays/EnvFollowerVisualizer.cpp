#include "widgets/displays/EnvFollowerVisualizer.h"

#include <cmath>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "math/mapping/RangedPotardMapping.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;

namespace
{

constexpr const char* kAudioRole = "audio-in";
constexpr const char* kOutputRole = "env-follower-out";
constexpr const char* kThresholdRole = "threshold";
constexpr std::size_t kThresholdIndex = 2;
constexpr float kBarThicknessUnits = 2.0f;
/// Decibels to a linear amplitude: 10^(dB / 20).
constexpr float kDbToExponent = 0.05f;

} // namespace

EnvFollowerVisualizer::EnvFollowerVisualizer(const std::string& name,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             const std::vector<int>& ids,
                                             const std::vector<std::string>& titles)
    : StreamFeedbackTracer(name, 1, 1, kSecondsShown, generator, ids, titles,
                           {kAudioRole, kOutputRole, kThresholdRole})
{
    if (ThresholdId() == kNoParam)
        QUENMAR_THROW(name + ": missing parameter " + kThresholdRole);
    RegisterSlot<int>(kThresholdSlot,
                      std::function<void(int)>([this](int shown) { DisplayThreshold(shown); }));
}

std::unique_ptr<DeclarativeUI::SmartComponent> EnvFollowerVisualizer::Create(const rapidxml::xml_node<>& node,
                                                                             const std::string& name,
                                                                             DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto visualizer = std::make_unique<EnvFollowerVisualizer>(name, shared.GetParamControllerGenerator(),
                                                              binding.ids, binding.titles);
    visualizer->ReadXmlAttributes(node, shared);
    return visualizer;
}

void EnvFollowerVisualizer::ReadXmlAttributes(const rapidxml::xml_node<>& node,
                                              DeclarativeUI::SShared& shared)
{
    StreamFeedbackTracer::ReadXmlAttributes(node, shared);
    if (const auto* colour = XMLUtils::FindAttribute("threshold-color", &node, nullptr))
        mThresholdColour = AColour::ParseColour(shared, colour->value());
    mDisplayThreshold = XMLUtils::GetBoolAttribute(kThresholdSlot, &node, nullptr, mDisplayThreshold,
                                                   shared.GetDoubleConstants());
}

int EnvFollowerVisualizer::ThresholdId() const
{
    return GetParamList().at(kThresholdIndex);
}

void EnvFollowerVisualizer::UpdateViewFromModel(int paramId)
{
    if (paramId != ThresholdId())
    {
        StreamFeedbackTracer::UpdateViewFromModel(paramId);
        return;
    }
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    const float normalized = controller.GetValue();
    const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping();
    const float decibels = mapping != nullptr ? mapping->NormalizedToValue(normalized) : normalized;
    const float threshold = std::pow(10.0f, kDbToExponent * decibels);
    if (threshold != mThreshold && mDisplayThreshold)
        RepaintRenderCache();
    mThreshold = threshold;
}

void EnvFollowerVisualizer::DisplayThreshold(int shown)
{
    mDisplayThreshold = shown > 0;
    RepaintRenderCache();
}

float EnvFollowerVisualizer::ThresholdBarThickness() const
{
    return kBarThicknessUnits * GetRenderScale();
}

float EnvFollowerVisualizer::ThresholdBarY() const
{
    return (static_cast<float>(getHeight()) - ThresholdBarThickness()) * mThreshold;
}

void EnvFollowerVisualizer::DrawOverlay(float width, float /*height*/)
{
    if (!mDisplayThreshold)
        return;
    const float y = ThresholdBarY();
    const float s = ThresholdBarThickness();
    const juce::Colour c = mThresholdColour;
    glColor4f(c.getRed() / 255.0f, c.getGreen() / 255.0f, c.getBlue() / 255.0f, c.getAlpha() / 255.0f);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, y);
    glVertex2f(width, y);
    glVertex2f(width, y + s);
    glVertex2f(0.0f, y + s);
    glEnd();
}

} // namespace Quenmar::JuceQuenmarLib
