#include "widgets/buttons/ButtonLearnOverlay.h"

#include "DeclarativeCore/ShownOnScreen.h"
#include "Midi/IMidiAssignmentManager.h"

namespace Quenmar::JuceQuenmarLib::ButtonLearnOverlay
{

namespace
{
constexpr float kSelectedOutlineThickness = 2.0f;
}

bool Paint(const MidiAssignable& assignable, int paramId, juce::Graphics& g, const juce::Component& control)
{
    const IMidiAssignmentManager* manager = assignable.GetManager();
    if (manager == nullptr || !manager->IsMidiLearnActive() || !assignable.IsAssignable() ||
        !DeclarativeUI::IsShownOnScreen(control))
        return false;
    if (manager->GetMidiLearnParamId() == paramId)
    {
        g.setColour(juce::Colours::black);
        g.drawRect(control.getLocalBounds().toFloat(), kSelectedOutlineThickness);
    }
    g.setColour(kLearnColour);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::ButtonLearnOverlay
