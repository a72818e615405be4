#pragma once

namespace Quenmar::JuceQuenmarLib::Debug
{

/// Gives the debug window its widget editor: the window is built with the
/// basic UI builder for its own GUI and the instrument's component
/// previewer for its previews, and a component selected in the debug window
/// is shown in its advanced panel. Fills the debug controller's hooks when
/// they are empty, so once per process. Message thread only.
void ConnectWidgetEditor();

} // namespace Quenmar::JuceQuenmarLib::Debug
