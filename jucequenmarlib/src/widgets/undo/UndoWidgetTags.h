#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tags of the widgets that drive the undo history.
TagSpans UndoWidgetTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
