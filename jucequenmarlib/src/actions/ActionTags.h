#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The non-visual actions' tags.
TagSpans ActionTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
