#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tutorials' tags: the focus overlay, the list and the text display.
TagSpans TutorialViewTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
