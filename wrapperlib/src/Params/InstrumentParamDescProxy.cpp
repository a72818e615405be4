#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamsLog.h"

namespace Quenmar::WrapperLib
{

const ParamDescriptor& InstrumentParamDescProxy::GetDescriptor(ParamId id, uint32_t instrumentId) const
{
    const uint32_t slot = SlotOfParamId(id);
    if (slot >= mSlotNb)
    {
        ParamsLog::Log("internal", ParamsLog::kError,
                       "out of range param id " + std::to_string(id) +
                           ". Deduced slot id :" + std::to_string(slot));
        return mDefaultDescriptor;
    }
    const InstrumentParamDesc* desc = InstrumentParamDescArray::GetInstance().FindOrNull(instrumentId);
    if (desc == nullptr)
        return mDefaultDescriptor;
    return desc->GetDescriptor(GetInSlotParamIdx(id));
}

bool InstrumentParamDescProxy::GetSlotIdFromParamId(ParamId id, uint32_t& outSlot) const
{
    outSlot = SlotOfParamId(id);
    if (outSlot < mSlotNb)
        return true;
    PARAMS_LOG_AT("internal", ParamsLog::kError,
                  "out of range slot id " + ParamsLog::Detail("outSlotId", std::to_string(outSlot)) +
                      ParamsLog::Detail("mSlotNb", std::to_string(mSlotNb)));
    return false;
}

} // namespace Quenmar::WrapperLib
