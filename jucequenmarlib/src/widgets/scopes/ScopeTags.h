#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The scopes' and small shape editors' tags.
TagSpans ScopeTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
