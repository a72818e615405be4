#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The sound store's tags.
TagSpans SoundStoreTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
