#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tag rows of the multi-column browsers' widgets.
TagSpans MCBWidgetTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
