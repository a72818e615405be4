#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The sample widgets' tags.
TagSpans SampleWidgetTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
