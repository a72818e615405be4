#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The free piano roll's tags: the roll, its velocity lane and its range strip.
TagSpans PianoRollTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
