#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The on-screen keyboards' and selectors' tags.
TagSpans KeyboardTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
