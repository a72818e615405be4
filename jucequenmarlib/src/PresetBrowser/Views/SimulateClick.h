#pragma once

namespace Quenmar::JuceQuenmarLib
{

class ButtonBase;

/// Clicks a button from code (the editor's keyboard shortcuts open the
/// browser and its panels this way): a press and a release without a mouse.
/// A null button, or one that is on already, is left alone.
void SimulateClick(ButtonBase* button);

} // namespace Quenmar::JuceQuenmarLib
