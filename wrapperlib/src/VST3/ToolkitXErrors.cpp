// Reaches the toolkit's own X connection, as the GUI's X helpers do.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "wrapperlib/src/VST3/ToolkitXErrors.h"

#include "XErrorHandling.h"

namespace Quenmar::WrapperLib
{

namespace
{
void KeepErrorsOf(juce::XWindowSystem* system)
{
    if (system != nullptr)
        Platform::KeepXErrorsOnConnection(system->getDisplay());
}
} // namespace

void ToolkitXErrors::KeepIfConnected()
{
    KeepErrorsOf(juce::XWindowSystem::getInstanceWithoutCreating());
}

void ToolkitXErrors::Keep()
{
    KeepErrorsOf(juce::XWindowSystem::getInstance());
}

} // namespace Quenmar::WrapperLib
