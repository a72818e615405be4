#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tags of the builder's own widgets and actions.
TagSpans BuilderTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
