#pragma once

// The macro-mapping manager as the engine host's audio path uses it: the
// values that mapped targets take when a source parameter changes, the
// parameter a parameter is mapped to, and the offset of a mapped target. The
// mapping system derives from it; this base has no mapping.
//
// Threads: the operations below run on the thread that runs a slot; they
// never block and allocate only when the caller's reserved scratch is too small.

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib
{

class ParamMappingMgr
{
public:
    using ValuePairs = std::vector<std::pair<ParamId, float>>;
    /// Per-target records the manager initialises on first use.
    struct TargetRecord
    {
        bool mInitialised = false;
        float mOffset = 0.0f;
    };
    using TargetRecords = std::unordered_map<ParamId, TargetRecord>;
    /// The audio thread's current values: per slot the VST and the internal table.
    struct ValueTables
    {
        const std::vector<float>* mVst[4] = {};
        const std::vector<float>* mInternal[4] = {};
    };

    virtual ~ParamMappingMgr() = default;

    /// Snapshots the base values into the scratch vector.
    virtual void PrepareBaseValues(ValuePairs& baseValues) { baseValues.clear(); }
    /// Fills result with the (target id, target value) pairs of the source's mappings.
    virtual void ComputeMappedValues(ParamId source, const ParamValue& value, const ValueTables& tables,
                                     ValuePairs& result, const ValuePairs& baseValues, TargetRecords& first,
                                     TargetRecords& second)
    {
        result.clear();
    }
    /// The parameter id is mapped to; none when there is none (or the current
    /// table index is 3 or more).
    virtual std::optional<ParamId> FindParamMapping(ParamId id) { return std::nullopt; }
    /// The offset added to a mapped parameter's value.
    virtual float GetMappingOffset(TargetRecord& record)
    {
        record.mInitialised = true;
        return record.mOffset;
    }
};

} // namespace Quenmar::WrapperLib
