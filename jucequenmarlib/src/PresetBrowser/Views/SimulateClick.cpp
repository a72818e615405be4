#include "PresetBrowser/Views/SimulateClick.h"

#include "widgets/buttons/ButtonBase.h"

namespace Quenmar::JuceQuenmarLib
{

void SimulateClick(ButtonBase* button)
{
    // A shortcut opens a panel: one that is open already stays open.
    if (button == nullptr || button->GetToggleState())
        return;
    button->SimulateClick();
}

} // namespace Quenmar::JuceQuenmarLib
