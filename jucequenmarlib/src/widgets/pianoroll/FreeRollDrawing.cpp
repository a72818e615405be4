#include "widgets/pianoroll/FreeRollDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
/// Repainted strips reach this far before a line and this wide (times the GUI scale).
constexpr float kStripLead = 2.0f;
constexpr float kStripWidth = 10.0f;
constexpr float kRunningThreshold = 0.5f;
/// The largest step count a lane or strip takes from its description.
constexpr double kMaxStepCount = 1.0e6;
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

double FreeRollDrawing::NumberAttribute(const char* name, const rapidxml::xml_node<>& node,
                                        const rapidxml::xml_node<>* style,
                                        const DeclarativeUI::SShared& shared, double fallback)
{
    const double value = XMLUtils::GetAttributeWithMax<double>(
        name, &node, style, shared.GetDoubleConstants(), fallback, std::numeric_limits<double>::max());
    return std::isnan(value) ? fallback : value;
}

float FreeRollDrawing::FloatAttribute(const char* name, const rapidxml::xml_node<>& node,
                                      const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                                      float current)
{
    const float value = XMLUtils::GetFloatAttributeWithMax(
        name, &node, style, current, shared.GetDoubleConstants(), std::numeric_limits<float>::max());
    return std::isnan(value) ? current : value;
}

std::uint32_t FreeRollDrawing::StepCountAttribute(const char* name, const rapidxml::xml_node<>& node,
                                                  const rapidxml::xml_node<>* style,
                                                  const DeclarativeUI::SShared& shared,
                                                  std::uint32_t fallback)
{
    const double steps = NumberAttribute(name, node, style, shared, fallback);
    return static_cast<std::uint32_t>(std::clamp(steps, 0.0, kMaxStepCount));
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

void FreeRollDrawing::TransportStrips::Repaint(float step, float width) const
{
    const float x = mPxPerStep * step - kStripLead * mScale;
    mView.repaint(
        juce::Rectangle<float>(x, 0.0f, width + kStripWidth * mScale, static_cast<float>(mView.getHeight()))
            .getSmallestIntegerContainer());
}

void FreeRollDrawing::TransportStrips::Running(bool& running, float value, float playPosition) const
{
    const bool now = value >= kRunningThreshold;
    if (now == running)
        return;
    running = now;
    Repaint(playPosition);
}

void FreeRollDrawing::TransportStrips::PlayPosition(float& position, float value,
                                                    std::uint32_t maxSteps) const
{
    const float now = value * static_cast<float>(maxSteps);
    if (now == position)
        return;
    Repaint(position);
    position = now;
    Repaint(position);
}

void FreeRollDrawing::TransportStrips::TrackLength(std::uint32_t& length, int discreteIndex) const
{
    const auto now = static_cast<std::uint32_t>(std::max(0, discreteIndex) + 1);
    if (now == length)
        return;
    const std::uint32_t old = length;
    length = now;
    const float changed = std::fabs(static_cast<float>(now) - static_cast<float>(old));
    Repaint(static_cast<float>(std::min(old, now)), mPxPerStep * changed);
}

} // namespace Quenmar::JuceQuenmarLib
