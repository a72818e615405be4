#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The button family's tags.
TagSpans ButtonTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
