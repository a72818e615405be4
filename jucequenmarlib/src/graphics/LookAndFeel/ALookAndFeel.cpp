#include "graphics/LookAndFeel/ALookAndFeel.h"

#include "graphics/AColour.h"
#include "graphics/LookAndFeel/LookAndFeelTables.h"

namespace Quenmar::JuceQuenmarLib
{

ALookAndFeel::ALookAndFeel() : ALookAndFeel(nullptr) {}

ALookAndFeel::ALookAndFeel(std::shared_ptr<LookAndFeelResources> resources)
    : BaseLookAndFeel(std::string(), std::move(resources))
{
}

// Nothing of the colour table or the font cache is ended here: other
// look-and-feels may still use them, and they go with their last user.
ALookAndFeel::~ALookAndFeel() = default;

bool ALookAndFeel::InitFromXML(const Node* node, const DeclarativeUI::SShared& shared)
{
    AColour& colours = GetResources().GetColours();
    BaseLookAndFeel::InitFromXML(node, shared,
                                 [&colours](const std::string& name, juce::Colour colour)
                                 { colours.SetColour(name, colour); });
    for (const LookAndFeelTables::CustomisableColour& entry : LookAndFeelTables::CustomisableColours())
    {
        const juce::Colour colour = colours.GetColour(entry.mName);
        for (const int id : entry.mColourIds)
            setColour(id, colour);
    }
    return true;
}

juce::Colour ALookAndFeel::GetColour(const std::string& name) const
{
    return GetResources().GetColours().GetColour(name);
}

void ALookAndFeel::InstallAsDefault()
{
    // Installing again would send every open editor's components a
    // look-and-feel change for nothing.
    ALookAndFeel& instance = GetInstance();
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &instance)
        juce::LookAndFeel::setDefaultLookAndFeel(&instance);
}

ALookAndFeel& ALookAndFeel::For(juce::Component& component)
{
    // A component's private look-and-feel is a plain copy: look past it to the
    // application look-and-feel of the editor above.
    for (juce::Component* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* found = dynamic_cast<ALookAndFeel*>(&c->getLookAndFeel()))
            return *found;
    return GetInstance();
}

} // namespace Quenmar::JuceQuenmarLib
