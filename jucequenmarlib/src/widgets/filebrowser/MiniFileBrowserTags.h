#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tag of the mini file browser.
TagSpans MiniFileBrowserTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
