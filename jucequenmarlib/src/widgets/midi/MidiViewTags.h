#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The MIDI assignment views' tags.
TagSpans MidiViewTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
