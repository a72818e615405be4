#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The colours of the lane that the free piano roll and its velocity lane
/// share, with the same attribute words.
struct FreeRollColours
{
    juce::Colour bgDark{0xFF4C4C4Cu};
    juce::Colour bgLight{0xFF545454u};
    juce::Colour inactive{0xFF404040u};
    juce::Colour lines{0xFF404040u};
    juce::Colour notes{0xFF202020u};
    juce::Colour editedNote{0xFFFFFFFFu};
    juce::Colour trackLength{0xFFFFFFFFu};
    juce::Colour playbackLine{0xFFFF4040u};

    /// Reads the colours the element or its style gives; the others stay.
    void Read(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared);
};

/// What the free piano roll and its followers draw alike.
namespace FreeRollDrawing
{
/// Reads each named colour the element or its predefined style gives.
void ReadColours(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared,
                 std::initializer_list<std::pair<const char*, juce::Colour*>> entries);
/// A number of the element or its style, evaluated with the build's GUI
/// constants; the fallback when absent or not a number.
double NumberAttribute(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                       const DeclarativeUI::SShared& shared, double fallback);
/// A size of the look, read as NumberAttribute; above the largest float the build fails.
float FloatAttribute(const char* name, const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                     const DeclarativeUI::SShared& shared, float current);
/// A step count read as NumberAttribute, kept within 0 to 10^6.
std::uint32_t StepCountAttribute(const char* name, const rapidxml::xml_node<>& node,
                                 const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                                 std::uint32_t fallback);
/// The note colour at velocity fraction v: saturation times (floor + (1 - floor) v),
/// brightness times (0.6 + 0.4 v), both at most 1.
juce::Colour VelocityColour(juce::Colour base, float saturationFloor, float v);
juce::Colour ShiftHue(juce::Colour colour, float shift);
/// The line at the track length and the inactive area beyond it.
void PaintTrackEnd(juce::Graphics& g, float x, int width, int height, float scale, juce::Colour line,
                   juce::Colour inactive);
void PaintPlaybackLine(juce::Graphics& g, float x, int height, juce::Colour colour);

/// How a free roll and its velocity lane follow their transport parameters:
/// each change is stored and repaints only the strips it touches.
class TransportStrips
{
public:
    TransportStrips(juce::Component& view, float pxPerStep, float scale)
        : mView(view), mPxPerStep(pxPerStep), mScale(scale)
    {
    }
    /// Repaints from step × pxPerStep − 2 × scale, width + 10 × scale wide, over the full height.
    void Repaint(float step, float width = 0.0f) const;
    /// "IsRunning" (normalised value): a new state repaints the playback line.
    void Running(bool& running, float value, float playPosition) const;
    /// "CurentPosition" (normalised value): a move repaints the old and the new line.
    void PlayPosition(float& position, float value, std::uint32_t maxSteps) const;
    /// "TrackLength" (discrete index): a new length repaints the band between the two ends.
    void TrackLength(std::uint32_t& length, int discreteIndex) const;

private:
    juce::Component& mView;
    float mPxPerStep;
    float mScale;
};
} // namespace FreeRollDrawing

} // namespace Quenmar::JuceQuenmarLib
