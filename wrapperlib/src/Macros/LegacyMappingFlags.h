#pragma once

// Which conversions the main slot's mappings of an older multi preset need:
// targets numbered with 60,000 ids per slot, and targets that named a part's
// macros by the indices those instruments used before they had "__Macro1".

#include "wrapperlib/src/Params/ParamId.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Quenmar::WrapperLib
{

struct LegacyMappingFlags
{
    /// Targets below 180,000 are renumbered to 1,000,000 ids per slot.
    bool mOldIds = false;
    /// Targets of the parts' macros by their old internal indices.
    bool mOldMacros = false;
    /// Targets of the parts' macros by their old indices, for the instrument that numbered them apart.
    bool mOldPartMacros = false;
};

/// The flags of a multi preset's main slot. `presetVersion` is the version
/// text the preset was saved with (empty when it recorded none), and none for
/// a preset that needs no conversion (a single one, or a multi converted from
/// a single); `partInstruments` are the catalogue rows of parts 1 and 2 (0 = empty).
LegacyMappingFlags DeriveLegacyMappingFlags(const std::optional<std::string>& presetVersion,
                                            const std::array<int32_t, 2>& partInstruments);

/// Which of a part's four macros (0..3 after its "__Macro1") an old target
/// of the main slot named, given the flags and the catalogue row of the
/// target's part; none when the target is not an old macro target.
std::optional<uint32_t> LegacyPartMacroOffset(const LegacyMappingFlags& flags, int32_t partInstrument,
                                              ParamId target);

} // namespace Quenmar::WrapperLib
