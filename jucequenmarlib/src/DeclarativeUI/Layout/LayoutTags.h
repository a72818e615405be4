#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The widget base's own tags and those of the layout features (flex container, mouse groups, overlay, signal
/// dispatcher).
TagSpans LayoutTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
