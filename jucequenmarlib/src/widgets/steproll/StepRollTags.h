#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The step piano roll and the piano ruler.
TagSpans StepRollTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
