#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tags of the panels over the editor: top-level panels, windows, bars, corners, dialogs and the
/// expression action.
TagSpans PanelTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
