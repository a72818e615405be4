#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The preset toolbar's multi-column browser's tag.
TagSpans ToolbarBrowserTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
