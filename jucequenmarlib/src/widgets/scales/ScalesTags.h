#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tag of the scale editor.
TagSpans ScalesTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
