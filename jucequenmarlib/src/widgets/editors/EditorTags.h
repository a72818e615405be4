#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The small editors' tags (curves, rulers, rolls, sequencers) and the file path formatter action.
TagSpans EditorTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
