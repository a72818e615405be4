#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The envelope editors' tags.
TagSpans EnvelopeTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
