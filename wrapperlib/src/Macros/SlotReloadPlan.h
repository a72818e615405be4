#pragma once

// Which slots a reload of the mappings visits after a preset load, and what
// the reload does around them: the slot left current, whether the main slot's
// macros are made from the parts' afterwards.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Quenmar::WrapperLib
{

/// What the current preset says about its parts.
struct SlotReloadInput
{
    /// A preset of the multi-instrument host (catalogue rows 1 and 60).
    bool mMulti = false;
    /// Whether parts 1 and 2 hold a preset.
    std::array<bool, 2> mPartFilled{};
    /// The part the reload was asked for (1 or 2); 0 = none.
    uint32_t mRequestedPart = 0;
};

struct SlotReloadPlan
{
    /// The slots to load, in order.
    std::vector<uint32_t> mSlots;
    /// The slot that becomes current before the loads; none keeps the current one.
    std::optional<uint32_t> mCurrentSlot;
    /// The requested part holds no preset.
    bool mPartEmpty = false;
    /// The main slot's macros are made from the parts' once the slots are loaded.
    bool mGenerateMacros = false;
};

/// The reload's plan for a preset: a single preset loads the main slot; a
/// multi preset with both parts, or with a part requested, loads both parts
/// then the main slot (only the other part when the requested one is empty);
/// a multi preset with one part and no request loads that part alone.
SlotReloadPlan PlanSlotReload(const SlotReloadInput& input);

} // namespace Quenmar::WrapperLib
