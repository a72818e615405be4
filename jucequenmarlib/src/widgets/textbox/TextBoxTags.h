#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The text boxes' tags.
TagSpans TextBoxTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
