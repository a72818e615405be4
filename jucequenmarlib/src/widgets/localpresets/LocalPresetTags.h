#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The local presets' widgets' tags.
TagSpans LocalPresetTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
