#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The general-purpose widgets' tags.
TagSpans WidgetTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
