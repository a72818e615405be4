#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The lists' tags: the selectable list over child items.
TagSpans ListTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
