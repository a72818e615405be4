#pragma once

#include "DeclarativeCore/TagRows.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The playlists' tags.
TagSpans UserPresetTags();

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
