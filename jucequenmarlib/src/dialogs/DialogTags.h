#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The editor's pop-ups' tags.
TagSpans DialogTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
