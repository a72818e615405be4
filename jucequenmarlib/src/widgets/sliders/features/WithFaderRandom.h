#pragma once

#include <string>
#include <vector>

#include "widgets/sliders/features/WithFader.h"

namespace Quenmar::JuceQuenmarLib
{

/// A fader whose value is randomised around where it stands: the random
/// range ("rand-amount"), the generated deviation ("deviation", -1..1 as
/// 0..1) and a lock ("rand-lock") come from titled parameters; drawn as a
/// band around the value and a second handle at the generated value.
class WithFaderRandom : public WithFader
{
public:
    /// The generated handle's alpha when "rand-fader-color" is not given.
    static constexpr juce::uint8 kGeneratedAlpha = 76;

    /// No rows of its own (nor WithFader's).
    static void AddToAttributeTable(AttributeTable& /*table*/) {}
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void PaintBackground(juce::Graphics& g);
    void UpdateViewFromModel(int paramId);

    /// The inverse distribution function of the triangular distribution
    /// on [low, high] with its peak at 0.
    static float TriangularOffset(float u, float low, float high);
    /// The value the engine generates from the current one, before any
    /// step snapping; alwaysScale multiplies the offset by the amount even
    /// without "scaled-rand-amount".
    float UnsnappedGeneratedValue(bool alwaysScale) const;
    /// The generated value snapped to the main parameter's steps.
    float GeneratedValue() const;

    int amountIndex = -1;
    int deviationIndex = -1;
    int lockIndex = -1;
    float amount = 0.0f;
    float deviation = 0.0f;
    bool locked = false;
    bool triangleRandom = false;
    bool showRandomBackground = true;
    bool scaledRandAmount = true;
    juce::Colour randColour{0u};
    juce::Colour randFaderColour{0u};

protected:
    int IdAt(int index) const;
};

/// The random fader with a tooltip naming the generated and the initial
/// value, an optional octave display, per-step colours and an off look.
class WithFaderRandomAndTooltip : public WithFaderRandom
{
public:
    static constexpr juce::uint8 kBlockAlpha = 51;

    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void PaintBackground(juce::Graphics& g);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);

    /// The tooltip text for the generated value (empty when it is the value).
    std::string GeneratedText() const;
    juce::Colour ColourForValue(float value) const;

    bool isOctave = false;
    bool off = false;
    std::vector<juce::Colour> discreteColours;
    juce::Colour offColour{DeclarativeUI::SmartComponent::kUnsetColour};
};

} // namespace Quenmar::JuceQuenmarLib
