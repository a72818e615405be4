#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The tags of the widgets that reach outside the editor: the web view and
/// the file navigator.
TagSpans ExternalTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
