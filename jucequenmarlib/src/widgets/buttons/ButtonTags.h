#pragma once

#include "DeclarativeUI/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The button family's tags.
TagSpans ButtonTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
