#include "wrapperlib/src/Macros/SlotReloadPlan.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr uint32_t kMainSlot = 0;
constexpr uint32_t kFirstPart = 1;
constexpr uint32_t kSecondPart = 2;

bool IsPart(uint32_t part)
{
    return part == kFirstPart || part == kSecondPart;
}
} // namespace

SlotReloadPlan PlanSlotReload(const SlotReloadInput& input)
{
    SlotReloadPlan plan;
    const uint32_t requested = input.mRequestedPart;
    plan.mPartEmpty = IsPart(requested) && !input.mPartFilled[requested - 1];
    const bool generateOnRequest = requested != 0 && !plan.mPartEmpty;
    if (!input.mMulti)
    {
        plan.mSlots = {kMainSlot};
        plan.mCurrentSlot = kMainSlot;
        plan.mGenerateMacros = generateOnRequest;
        return plan;
    }
    const bool bothFilled = input.mPartFilled[0] && input.mPartFilled[1];
    if (bothFilled || requested != 0)
    {
        if (plan.mPartEmpty)
        {
            const uint32_t other = requested == kFirstPart ? kSecondPart : kFirstPart;
            plan.mSlots = {other};
            plan.mCurrentSlot = other;
            return plan;
        }
        plan.mSlots = {kFirstPart, kSecondPart, kMainSlot};
        if (bothFilled)
        {
            plan.mCurrentSlot = kMainSlot;
            plan.mGenerateMacros = generateOnRequest;
        }
        return plan;
    }
    const uint32_t only = input.mPartFilled[0] ? kFirstPart : kSecondPart;
    plan.mSlots = {only};
    plan.mCurrentSlot = only;
    return plan;
}

} // namespace Quenmar::WrapperLib
