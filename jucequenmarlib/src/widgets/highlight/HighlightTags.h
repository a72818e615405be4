#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The highlighted controls' tags.
TagSpans HighlightTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
