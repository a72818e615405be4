#pragma once

#include "DeclarativeUI/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The editor's pop-ups' tags.
TagSpans DialogTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
