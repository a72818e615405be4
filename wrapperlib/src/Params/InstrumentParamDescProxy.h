#pragma once

#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamId.h"

#include <cstdint>

namespace Quenmar::WrapperLib
{

/// One plug-in instance's view of the shared descriptions: turns a parameter
/// id into its descriptor, checking the slot against the instance's slot
/// count. Any thread (reads only).
class InstrumentParamDescProxy
{
public:
    explicit InstrumentParamDescProxy(uint32_t slotNb = 1) : mSlotNb(slotNb) {}

    void SetSlotNb(uint32_t slotNb) { mSlotNb = slotNb; }
    uint32_t GetSlotNb() const { return mSlotNb; }

    /// instrumentId is the instrument of the slot the id belongs to.
    const ParamDescriptor& GetDescriptor(ParamId id, uint32_t instrumentId) const;
    /// Always writes the slot; false (after a log) when it is beyond the slot count.
    bool GetSlotIdFromParamId(ParamId id, uint32_t& outSlot) const;

private:
    uint32_t mSlotNb;
    ParamDescriptor mDefaultDescriptor;
};

} // namespace Quenmar::WrapperLib
