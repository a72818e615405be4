#include "widgets/editors/RulerGraduations.h"

#include <cmath>
#include <cstdio>

namespace Quenmar::JuceQuenmarLib::RulerGraduations
{

namespace
{
constexpr double kQuarter = 0.25;
/// Labels longer than this are cut (the widest value of a ruler fits).
constexpr std::size_t kMaxLabelCharacters = 15;
} // namespace

const std::vector<float>& DefaultSteps()
{
    static const std::vector<float> steps{0.125f, 0.25f, 0.5f,   1.0f,   5.0f,
                                          10.0f,  20.0f, 100.0f, 500.0f, 1000.0f};
    return steps;
}

std::string LabelText(double value)
{
    const char* format = "%.3f";
    if (value == std::trunc(value))
        format = "%.f";
    else if (std::fmod(value, kQuarter) == 0.0)
        format = "%.2f";
    char text[kMaxLabelCharacters + 1];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int LabelWidth(float maxValue, const juce::Font& font)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(maxValue) + kQuarter);
    return static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String(text))));
}

void DrawLabel(juce::Graphics& g, const std::string& text, juce::Rectangle<int> box)
{
    g.drawText(juce::String::fromUTF8(text.c_str()), box, juce::Justification::centred, true);
}

} // namespace Quenmar::JuceQuenmarLib::RulerGraduations
