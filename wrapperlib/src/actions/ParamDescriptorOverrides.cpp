#include "wrapperlib/src/actions/ParamDescriptorOverrides.h"

namespace Quenmar::WrapperLib
{

const ParamDescriptor& ParamDescriptorOverrides::Get(ParamId id, uint32_t instrumentId,
                                                     const ParamDescriptor& shared) const
{
    auto it = mOverrides.find({instrumentId, id});
    return it != mOverrides.end() ? *it->second : shared;
}

ParamDescriptor& ParamDescriptorOverrides::Override(ParamId id, uint32_t instrumentId,
                                                    const ParamDescriptor& shared)
{
    std::unique_ptr<ParamDescriptor>& slot = mOverrides[{instrumentId, id}];
    if (!slot)
        slot = std::make_unique<ParamDescriptor>(shared);
    return *slot;
}

void ParamDescriptorOverrides::SetMapping(ParamId id, uint32_t instrumentId, const ParamDescriptor& shared,
                                          const MappingTools::RangedPotardMapping& mapping)
{
    Override(id, instrumentId, shared).mMapping = mapping;
}

void ParamDescriptorOverrides::SetUnit(ParamId id, uint32_t instrumentId, const ParamDescriptor& shared,
                                       const std::string& unit)
{
    Override(id, instrumentId, shared).mUnit = unit;
}

void ParamDescriptorOverrides::ClearSlot(uint32_t slot)
{
    for (auto it = mOverrides.begin(); it != mOverrides.end();)
        it = SlotOfParamId(it->first.second) == slot ? mOverrides.erase(it) : std::next(it);
}

} // namespace Quenmar::WrapperLib
