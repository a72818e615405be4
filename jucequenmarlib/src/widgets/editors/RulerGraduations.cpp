#include "widgets/editors/RulerGraduations.h"
#include "stlutils/NumberText.h"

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
    const std::string text = FormatFixed(static_cast<double>(maxValue) + kQuarter, kFixedDecimals);
    return static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String(text))));
}

constexpr int kCursorSize = 24;

juce::MouseCursor DraggingHandCursor()
{
    return juce::MouseCursor(DraggingHandImage(), kCursorSize / 2, kCursorSize / 2);
}

juce::Image DraggingHandImage()
{
    constexpr int kSize = kCursorSize;
    constexpr float kFingerWidth = 3.2f;
    juce::Image image(juce::Image::ARGB, kSize, kSize, true);
    {
        juce::Graphics g(image);
        juce::Path hand;
        // Four fingers over a palm, and the thumb on the left.
        for (int finger = 0; finger < 4; ++finger)
            hand.addRoundedRectangle(7.0f + finger * (kFingerWidth + 0.6f),
                                     3.0f + (finger % 3 == 0 ? 2.0f : 0.0f), kFingerWidth, 11.0f, 1.6f);
        hand.addRoundedRectangle(7.0f, 9.0f, 4 * (kFingerWidth + 0.6f) - 0.6f, 11.0f, 3.0f);
        hand.addRoundedRectangle(3.0f, 11.0f, 6.0f, 3.2f, 1.6f);
        g.setColour(juce::Colours::white);
        g.fillPath(hand);
        g.setColour(juce::Colours::black);
        g.strokePath(hand, juce::PathStrokeType(1.0f));
    }
    return image;
}

void DrawLabel(juce::Graphics& g, const std::string& text, juce::Rectangle<int> box)
{
    g.drawText(juce::String::fromUTF8(text.c_str()), box, juce::Justification::centred, true);
}

} // namespace Quenmar::JuceQuenmarLib::RulerGraduations
