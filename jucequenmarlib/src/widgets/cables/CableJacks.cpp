#include "widgets/cables/CableJacks.h"

#include <algorithm>
#include <cstdlib>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/ColourFromHexString.h"
#include "math/ArithmeticExpression.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kParamAttribute = "param";
constexpr const char* kNoneIndex = "none-index";
constexpr const char* kBypassIndex = "bypass-index";
constexpr const char* kOutTarget = "out-target";
constexpr const char* kCableColour = "cable-color";
constexpr const char* kStackMax = "stack-max";
constexpr const char* kHighlightColour = "highlight-color";
constexpr const char* kSetHighlightColourSlot = "SetHighlightColor";
constexpr juce::uint8 kHighlightAlpha = 153;
constexpr float kInputHighlightHue = 0.0f;
constexpr float kOutputHighlightHue = 0.36f;
constexpr float kRingThickness = 0.08f;
constexpr float kRingRadius = 0.33333334f;
constexpr float kEmphasisWhite = 0.4f;
constexpr float kEmphasisThickness = 1.5f;

std::string Text(const rapidxml::xml_attribute<>& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

juce::Colour HighlightDefault(float hue)
{
    return juce::Colour::fromHSV(hue, 1.0f, 1.0f, 1.0f).withAlpha(kHighlightAlpha);
}

void ReadHighlightColour(JackHighlight& highlight, const Node& node, const Node* style,
                         const DeclarativeUI::SShared& registry)
{
    if (const auto* attribute = XMLUtils::FindAttribute(kHighlightColour, &node, style))
        highlight.colour = juce::Colour(registry.ReadColour(Text(*attribute)));
}

template <class Jack> void RegisterHighlightSlot(Jack& jack)
{
    jack.template RegisterSlot<const std::string&>(
        kSetHighlightColourSlot, std::function<void(const std::string&)>(
                                     [&jack](const std::string& text)
                                     {
                                         jack.GetHighlight().colour = ColourFromHexString(text);
                                         jack.repaint();
                                     }));
}

int InputParamId(const Node& node, const std::string& name, DeclarativeUI::SShared& registry,
                 bool firstOfList)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, registry, kParamAttribute);
    if (firstOfList && !binding.ids.empty())
        return binding.ids.front();
    return binding.id;
}

} // namespace

void JackHighlight::Paint(juce::Graphics& g, int width, int height) const
{
    if (!shown)
        return;
    const float size = static_cast<float>(std::min(width, height));
    float thickness = kRingThickness * size;
    juce::Colour ring = colour;
    if (emphasised)
    {
        ring = colour.interpolatedWith(juce::Colours::white, kEmphasisWhite);
        thickness *= kEmphasisThickness;
    }
    const float radius = size * kRingRadius;
    g.setColour(ring);
    g.drawEllipse(static_cast<float>(width / 2) - radius, static_cast<float>(height / 2) - radius,
                  2.0f * radius, 2.0f * radius, thickness);
}

void CableInput::ReadIndexes(const Node& node, const Node* style)
{
    if (const auto* attribute = XMLUtils::FindAttribute(kNoneIndex, &node, style))
        mNoneIndex = std::atoi(Text(*attribute).c_str());
    if (const auto* attribute = XMLUtils::FindAttribute(kBypassIndex, &node, style))
        mBypassIndex = std::atoi(Text(*attribute).c_str());
}

std::unique_ptr<DeclarativeUI::SmartComponent> CableInput::Create(const Node& node, const std::string& name,
                                                                  DeclarativeUI::SShared& registry)
{
    const Node* style = registry.GetPredefinedStyleNode(&node);
    auto jack = std::make_unique<CableInput>(name, InputParamId(node, name, registry, false));
    jack->ReadIndexes(node, style);
    return jack;
}

void CableOutput::ReadCableColour(const Node& node, const Node* style, const DeclarativeUI::SShared& registry)
{
    if (const auto* attribute = XMLUtils::FindAttribute(kCableColour, &node, style))
        mCableColour = juce::Colour(registry.ReadColour(Text(*attribute)));
}

std::unique_ptr<DeclarativeUI::SmartComponent> CableOutput::Create(const Node& node, const std::string& name,
                                                                   DeclarativeUI::SShared& registry)
{
    const Node* style = registry.GetPredefinedStyleNode(&node);
    auto jack =
        std::make_unique<CableOutput>(name, registry.GetRequiredAttributeValue(kOutTarget, &node, name));
    jack->ReadCableColour(node, style, registry);
    return jack;
}

StackableCableInput::StackableCableInput(const std::string& name, int paramId) : CableInput(name, paramId)
{
    mHighlight.colour = HighlightDefault(kInputHighlightHue);
}

std::int32_t StackableCableInput::AddCable()
{
    mFree = false;
    return 0;
}

void StackableCableInput::PaintBackground(juce::Graphics& g)
{
    mHighlight.Paint(g, getWidth(), getHeight());
}

std::unique_ptr<DeclarativeUI::SmartComponent>
StackableCableInput::Create(const Node& node, const std::string& name, DeclarativeUI::SShared& registry)
{
    const Node* style = registry.GetPredefinedStyleNode(&node);
    auto jack = std::make_unique<StackableCableInput>(name, InputParamId(node, name, registry, true));
    RegisterHighlightSlot(*jack);
    jack->ReadIndexes(node, style);
    ReadHighlightColour(jack->mHighlight, node, style, registry);
    return jack;
}

StackableCableOutput::StackableCableOutput(const std::string& name, std::string outTarget, int stackMax)
    : CableOutput(name, std::move(outTarget)), mStackMax(stackMax)
{
    mHighlight.colour = HighlightDefault(kOutputHighlightHue);
}

void StackableCableOutput::PaintBackground(juce::Graphics& g)
{
    mHighlight.Paint(g, getWidth(), getHeight());
}

std::unique_ptr<DeclarativeUI::SmartComponent>
StackableCableOutput::Create(const Node& node, const std::string& name, DeclarativeUI::SShared& registry)
{
    const Node* style = registry.GetPredefinedStyleNode(&node);
    std::string target = registry.GetRequiredAttributeValue(kOutTarget, &node, name);
    int stackMax = 1;
    if (const auto* attribute = XMLUtils::FindAttribute(kStackMax, &node, style))
        stackMax =
            static_cast<int>(ArithmeticExpression::Evaluate(Text(*attribute), registry.GetDoubleConstants()));
    auto jack = std::make_unique<StackableCableOutput>(name, std::move(target), stackMax);
    RegisterHighlightSlot(*jack);
    jack->ReadCableColour(node, style, registry);
    ReadHighlightColour(jack->mHighlight, node, style, registry);
    return jack;
}

} // namespace Quenmar::JuceQuenmarLib
