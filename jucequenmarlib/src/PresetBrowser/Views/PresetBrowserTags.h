#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The preset browser views' tags.
TagSpans PresetBrowserTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
