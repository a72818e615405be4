#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// Draws a value that the sound engine reports back through the parameter
/// titled "feedback": a plain parameter's value as a marker or span, or a
/// rolling history of float or byte samples read from a data parameter,
/// drawn from its minimum to its maximum with the (smoothed) mean. An
/// "assigned" parameter can switch the display, and the slider, off.
class WithFeedback : public SliderFeature
{
public:
    static constexpr float kByteScale = 1.0f / 255.0f;
    static constexpr juce::uint32 kDefaultColour = 0xffff0000u;

    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void PaintBackground(juce::Graphics& g);
    void UpdateViewFromModel(int paramId);
    void SetShown(bool shown);
    static int ParseDataType(const std::string& text, const std::string& name);
    void PaintValue(juce::Graphics& g, float x);
    /// The samples of the data window at present.
    std::vector<float> ReadWindow() const;
    /// The record of the history: minimum, maximum, mean and their ages.
    SpanRecord ComputeRecord() const;

    bool reverse = false;
    bool hideMainParam = false;
    std::uint32_t smoothWindow = 0;
    bool overModulation = false;
    int dataType = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t effectiveOffset = 0;
    std::uint64_t dataSize = 0;
    std::uint64_t historySize = 0;
    juce::Colour colour{kDefaultColour};
    bool hideSliderIfNotAssigned = false;
    bool shown = true;
    bool displaySpan = false;
    bool smoothSpan = false;
    int feedbackIndex = -1;
    int assignedIndex = -1;
    SpanRecord record;
    std::deque<float> history;
    bool useAssignParamAsData = false;
    std::uint64_t assignedDataIndex = 0;

private:
    int IdAt(int index) const;
    float ZeroPoint() const;
};

} // namespace Quenmar::JuceQuenmarLib
