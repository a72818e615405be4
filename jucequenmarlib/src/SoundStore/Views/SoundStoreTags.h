#pragma once

#include "DeclarativeUI/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The sound store's tags.
TagSpans SoundStoreTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
