#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The free piano roll's tags (the roll, its velocity lane and its range strip) and the
/// multipoint envelope editors with regeneration and drawing.
TagSpans PianoRollTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
