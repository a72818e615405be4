#include "PresetBrowser/PlaylistViews/TagColourIcon.h"

#include "graphics/AColour.h"
#include "graphics/GraphicsLog.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kIconSize = 100;
constexpr float kRingInset = 15.0f;
constexpr float kRingDiameter = 70.0f;
constexpr float kRingThickness = 10.0f;

} // namespace

juce::Colour ReadTagColour(const std::string& colour)
{
    if (const std::optional<juce::Colour> parsed = AColour::ParseHexOrNamedColour(colour))
        return *parsed;
    GRAPHICS_LOG_LOCATED(LogLevel::Error, "Attribute color malformed ", colour,
                         ": the tag is drawn in the default colour");
    return kDefaultTagColour;
}

juce::Image MakeTagColourIcon(const std::string& colour, bool filled)
{
    juce::Image icon(juce::Image::ARGB, kIconSize, kIconSize, true);
    juce::Graphics graphics(icon);
    graphics.setColour(ReadTagColour(colour));
    if (filled)
        graphics.fillEllipse(0.0f, 0.0f, static_cast<float>(kIconSize), static_cast<float>(kIconSize));
    else
        graphics.drawEllipse(kRingInset, kRingInset, kRingDiameter, kRingDiameter, kRingThickness);
    return icon;
}

} // namespace Quenmar::JuceQuenmarLib
