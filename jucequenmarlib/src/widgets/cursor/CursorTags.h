#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tag of the parameter cursor.
TagSpans CursorTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
