#pragma once

#include "Preset/PresetData.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The checks and conversions a preset file goes through between being read
/// and being applied: what this build may not load is refused, with a log
/// line naming why, and a host playlist preset becomes the single it holds.
/// Any thread: they touch only the preset and the read-only catalogue.
namespace PresetLoadChecks
{

/// The major version of an instrument version text: the number before its
/// first ".", as strtol reads it (leading blanks and a sign allowed, what
/// follows the digits ignored). None when the text has no digits there or
/// the number does not fit 32 bits.
std::optional<std::int32_t> ParseMajorVersion(const std::string& versionText);

/// Whether this build can read a preset of the instrument's major version:
/// a newer major version, or a version text that cannot be parsed, is
/// refused (logged). An empty text, or one without ".", passes.
bool IsMajorVersionLoadable(const PresetDataId& id);

/// A playlist preset of the host saved around one single, loaded into the
/// single product `loadingInstrument`, becomes that single (logged as a
/// warning). False (logged) when the single is of another instrument; true
/// when it converted or nothing was to convert.
bool ConvertHostPlaylistPreset(PresetData& preset, std::int32_t loadingInstrument);

/// Whether the preset's own instrument, or one of its parts', is in the set.
bool IncludesInstrumentOf(const PresetData& preset, const std::set<std::int32_t>& instruments);

/// Whether the preset includes an instrument of the forbidden set; a
/// refusal is logged with the table names of all the preset's instruments.
bool RefusesForbiddenInstrument(const PresetData& preset, const std::set<std::int32_t>& forbidden);

} // namespace PresetLoadChecks

} // namespace Quenmar::JuceQuenmarLib
