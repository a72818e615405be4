#include "DeclarativeCore/ShownOnScreen.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

bool IsShownOnScreen(const juce::Component& component)
{
    const juce::Component* outermost = &component;
    for (const juce::Component* c = &component; c != nullptr; c = c->getParentComponent())
    {
        if (!c->isVisible())
            return false;
        outermost = c;
    }
    return outermost->isOnDesktop();
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
