#include "wrapperlib/src/Macros/LegacyMappingFlags.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include <algorithm>
#include <iterator>

namespace Quenmar::WrapperLib
{

namespace
{
/// Versions before this numbered 60,000 ids per slot.
constexpr const char* kMillionIdsVersion = "5.2.0";
/// Versions before this named the macros of some instruments by internal index.
constexpr const char* kMacroParamsVersion = "5.8.5";
/// The instruments whose four macros were internal parameters 142 to 145.
constexpr int32_t kOldMacroInstruments[] = {71, 77, 78, 82, 84, 86, 96, 101};
constexpr uint32_t kOldMacroFirstIndex = 142;
/// The instrument whose four macros were parameters 1180 to 1183.
constexpr int32_t kOldPartMacroInstrument = 22;
constexpr uint32_t kOldPartMacroFirstIndex = 1180;
constexpr uint32_t kMacros = 4;

bool HasOldMacros(int32_t instrument)
{
    return std::find(std::begin(kOldMacroInstruments), std::end(kOldMacroInstruments), instrument) !=
           std::end(kOldMacroInstruments);
}

bool IsEitherPart(const std::array<int32_t, 2>& parts, bool (*test)(int32_t))
{
    return test(parts[0]) || test(parts[1]);
}

std::optional<uint32_t> OffsetFrom(uint32_t index, uint32_t first)
{
    if (index < first || index >= first + kMacros)
        return std::nullopt;
    return index - first;
}
} // namespace

LegacyMappingFlags DeriveLegacyMappingFlags(const std::optional<std::string>& presetVersion,
                                            const std::array<int32_t, 2>& partInstruments)
{
    LegacyMappingFlags flags;
    if (!presetVersion)
        return flags;
    flags.mOldIds = IsVersionBelow(*presetVersion, kMillionIdsVersion);
    flags.mOldMacros =
        IsVersionBelow(*presetVersion, kMacroParamsVersion) && IsEitherPart(partInstruments, HasOldMacros);
    flags.mOldPartMacros = flags.mOldIds && IsEitherPart(partInstruments, [](int32_t row)
                                                         { return row == kOldPartMacroInstrument; });
    return flags;
}

std::optional<uint32_t> LegacyPartMacroOffset(const LegacyMappingFlags& flags, int32_t partInstrument,
                                              ParamId target)
{
    const uint32_t inSlot = GetInSlotParamIdx(target);
    const uint32_t index = inSlot & ~kInternalParamBit;
    if (flags.mOldPartMacros && partInstrument == kOldPartMacroInstrument)
        return OffsetFrom(index, kOldPartMacroFirstIndex);
    if (flags.mOldMacros && HasOldMacros(partInstrument) && (inSlot & kInternalParamBit) != 0)
        return OffsetFrom(index, kOldMacroFirstIndex);
    return std::nullopt;
}

} // namespace Quenmar::WrapperLib
