#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The modulation editors', drag sources' and drop targets' tags.
TagSpans ModulationTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
