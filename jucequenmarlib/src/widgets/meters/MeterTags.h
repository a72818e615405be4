#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The level meters' tags: the meters, the clip indicator and the peak text.
TagSpans MeterTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
