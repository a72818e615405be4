#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The scrolling and zooming containers' tags.
TagSpans ViewportTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
