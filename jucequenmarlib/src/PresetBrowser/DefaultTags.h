#pragma once

#include "PresetBrowser/TagRecords.h"

#include <array>
#include <cstddef>

namespace Quenmar::JuceQuenmarLib
{

inline constexpr std::size_t kDefaultTagCount = 7;

/// The colour tags, the only tags of the system, in their menu order: the
/// names that exist, what a damaged tag file is reset to, and the colour
/// every tag file is given on each load. Each label is its name until the
/// user renames it.
extern const std::array<JsonData::Tag, kDefaultTagCount> kDefaultTags;

} // namespace Quenmar::JuceQuenmarLib
