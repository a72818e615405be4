#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The sample memories of "sharedcomponents": no tag rows, one shared-object maker.
TagSpans SampleMemoryTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
