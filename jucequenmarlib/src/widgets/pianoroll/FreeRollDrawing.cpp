#include "widgets/pianoroll/FreeRollDrawing.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kBrightnessFloor = 0.6f;
/// The track-end line stays inside a track that fills the width.
constexpr float kLastLineInset = 2.0f;
} // namespace

void FreeRollColours::Read(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared)
{
    FreeRollDrawing::ReadColours(node, shared,
                                 {{"bg-dark", &bgDark},
                                  {"bg-light", &bgLight},
                                  {"col-inactive-color", &inactive},
                                  {"lines-color", &lines},
                                  {"notes-color", &notes},
                                  {"edited-note-color", &editedNote},
                                  {"track-length-color", &trackLength},
                                  {"playback-line-color", &playbackLine}});
}

void FreeRollDrawing::ReadColours(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared,
                                  std::initializer_list<std::pair<const char*, juce::Colour*>> entries)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    for (const auto& [name, colour] : entries)
        if (const auto* attribute = XMLUtils::FindAttribute(name, &node, style))
            *colour = AColour::ParseColour(shared, attribute->value());
}

juce::Colour FreeRollDrawing::VelocityColour(juce::Colour base, float saturationFloor, float v)
{
    const float saturation =
        std::min(1.0f, base.getSaturation() * (saturationFloor + (1.0f - saturationFloor) * v));
    const float brightness =
        std::min(1.0f, base.getBrightness() * (kBrightnessFloor + (1.0f - kBrightnessFloor) * v));
    return juce::Colour::fromHSV(base.getHue(), saturation, brightness, base.getFloatAlpha());
}

juce::Colour FreeRollDrawing::ShiftHue(juce::Colour colour, float shift)
{
    return colour.withHue(std::fmod(colour.getHue() + shift, 1.0f));
}

void FreeRollDrawing::PaintTrackEnd(juce::Graphics& g, float x, int width, int height, float scale,
                                    juce::Colour line, juce::Colour inactive)
{
    if (x == static_cast<float>(width))
        x -= kLastLineInset * scale;
    const int lineX = static_cast<int>(x);
    g.setColour(line);
    if (height > 0)
        g.fillRect(lineX, 0, 1, height);
    g.setColour(inactive);
    g.fillRect(lineX + 1, 0, std::max(0, width - lineX - 1), height);
}

void FreeRollDrawing::PaintPlaybackLine(juce::Graphics& g, float x, int height, juce::Colour colour)
{
    if (height <= 0)
        return;
    g.setColour(colour);
    g.fillRect(static_cast<int>(x), 0, 1, height);
}

} // namespace Quenmar::JuceQuenmarLib
