#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tags of the draggable slots and their container.
TagSpans SlotTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
