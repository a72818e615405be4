#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The patch cables' tags (jacks, cables, managers, stomps and pedals).
TagSpans CableTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
