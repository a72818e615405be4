#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The panel displays' tags.
TagSpans DisplayTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
