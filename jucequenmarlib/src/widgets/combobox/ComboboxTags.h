#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The combo boxes' tags.
TagSpans ComboboxTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
