#pragma once

#include "DeclarativeUI/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The highlighted controls' tags.
TagSpans HighlightTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
