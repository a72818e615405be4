#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The function editor's and the rhythmic pattern editor's tags.
TagSpans FunctionTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
