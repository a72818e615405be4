#pragma once

#include "DeclarativeUI/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The panel displays' tags.
TagSpans DisplayTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
