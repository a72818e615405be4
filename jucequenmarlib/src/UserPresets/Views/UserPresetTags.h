#pragma once

#include "DeclarativeUI/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The playlists' and tags list's tags.
TagSpans UserPresetTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
