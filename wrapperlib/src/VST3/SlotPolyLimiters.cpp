#include "wrapperlib/src/VST3/SlotPolyLimiters.h"

#include "Preset/PresetManager.h"
#include "wrapperlib/src/actions/PolyLimiter.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr int32_t kMultiPresetMode = 1;
constexpr unsigned kLimiterSingleMode = 0;
constexpr unsigned kLimiterMultiMode = 1;

/// The mode of a slot's part of the preset: slot 0 is the preset itself, slot n its part n.
int32_t PartMode(const JuceQuenmarLib::PresetData& preset, size_t slot)
{
    if (slot > 0 && slot <= preset.mChildren.size())
        return preset.mChildren[slot - 1].mMode;
    return preset.mId.mMode;
}
} // namespace

void ApplySlotPolyLimiters(EngineSwapControl::SlotBank& slots, const JuceQuenmarLib::PresetManager* presets)
{
    for (size_t slot = 0; slot < slots.size(); ++slot)
    {
        PolyLimiter* limiter = slots[slot].mActionSet.mPolyLimiter.get();
        if (limiter == nullptr)
            continue;
        const bool multi =
            presets != nullptr && PartMode(presets->GetCurrentPreset(), slot) == kMultiPresetMode;
        const unsigned mode = multi ? kLimiterMultiMode : kLimiterSingleMode;
        // A limiter that already runs for this instrument and mode keeps its values: writing
        // them again would send the engine changes that are none (a restored state, say).
        if (limiter->GetCurrentInstrument() == slots[slot].mInstrumentId && limiter->GetCurrentMode() == mode)
            continue;
        limiter->ApplyInstrument(slots[slot].mInstrumentId, mode);
    }
}

} // namespace Quenmar::WrapperLib
