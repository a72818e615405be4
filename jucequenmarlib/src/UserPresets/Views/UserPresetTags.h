#pragma once

#include "DeclarativeUI/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The playlists' tags.
TagSpans UserPresetTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
