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
        limiter->ApplyInstrument(slots[slot].mInstrumentId, multi ? kLimiterMultiMode : kLimiterSingleMode);
    }
}

} // namespace Quenmar::WrapperLib
