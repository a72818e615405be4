#include "DeclarativeCore/MidiLearnOverlay.h"

#include "Midi/MidiAssignable.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{
constexpr float kOutlineInset = 1.0f;
constexpr float kOutlineCorner = 1.0f;
constexpr float kOutlineThickness = 2.0f;
} // namespace

bool PaintMidiLearnOverlay(const MidiAssignable& handle, juce::Graphics& g, int width, int height)
{
    if (!handle.ShowsOverlay())
        return false;
    if (handle.ShowsOutline())
    {
        g.setColour(juce::Colours::black);
        g.drawRoundedRectangle(kOutlineInset, kOutlineInset, static_cast<float>(width) - 2 * kOutlineInset,
                               static_cast<float>(height) - 2 * kOutlineInset, kOutlineCorner,
                               kOutlineThickness);
    }
    g.setColour(juce::Colour(handle.GetOverlayColour()));
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
