#pragma once

#include "math/mapping/RangedPotardMapping.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Quenmar::WrapperLib
{

/// One plug-in instance's own changes to how parameters are shown (value
/// mapping, unit), kept apart from the process-wide descriptions that every
/// instance shares: a mode switch in one instance must not change the
/// display of another. The front end answers GetDescriptor through it.
/// Message thread only (the audio thread reads the shared descriptions).
class ParamDescriptorOverrides
{
public:
    /// The overridden copy of id's descriptor in that instrument, else shared.
    const ParamDescriptor& Get(ParamId id, uint32_t instrumentId, const ParamDescriptor& shared) const;

    void SetMapping(ParamId id, uint32_t instrumentId, const ParamDescriptor& shared,
                    const MappingTools::RangedPotardMapping& mapping);
    void SetUnit(ParamId id, uint32_t instrumentId, const ParamDescriptor& shared, const std::string& unit);

    /// Forgets the overrides of a slot (its instrument changed).
    void ClearSlot(uint32_t slot);
    void Clear() { mOverrides.clear(); }
    size_t Size() const { return mOverrides.size(); }

private:
    using Key = std::pair<uint32_t, ParamId>;
    ParamDescriptor& Override(ParamId id, uint32_t instrumentId, const ParamDescriptor& shared);

    /// Copies keep their address while they live: callers may hold the reference Get gave.
    std::map<Key, std::unique_ptr<ParamDescriptor>> mOverrides;
};

} // namespace Quenmar::WrapperLib
