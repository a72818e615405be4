#include "wrapperlib/src/VST3/MidiControllerParamIds.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

namespace Quenmar::WrapperLib
{

void FillMidiControllerParamIds(int32_t instrumentId, int32_t slot, MidiControllerParamTable& table)
{
    if (slot < 0 || slot >= static_cast<int32_t>(table.size()))
        return;
    auto& block = table[static_cast<size_t>(slot)];
    for (size_t kind = 0; kind < ReservedParams::kControllerKindCount; ++kind)
    {
        for (size_t variant = 0; variant < ReservedParams::kControllerVariantCount; ++variant)
        {
            const auto index =
                instrumentId < 0 ? std::nullopt
                                 : GetParamIdFromName(static_cast<uint32_t>(instrumentId),
                                                      ReservedParams::GetControllerParamName(kind, variant));
            block[kind * ReservedParams::kControllerVariantCount + variant] =
                index ? std::optional<int32_t>(
                            static_cast<int32_t>(MakeParamId(static_cast<uint32_t>(slot), *index)))
                      : std::nullopt;
        }
    }
}

} // namespace Quenmar::WrapperLib
