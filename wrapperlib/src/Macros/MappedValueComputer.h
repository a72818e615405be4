#pragma once

// The audio thread's side of the mappings: the totals of every target a
// host-changed source reaches, computed from a published snapshot and the
// block's values. Nothing here allocates, locks, logs or throws: the output
// vectors are filled up to the capacity the caller reserved, and what does not
// fit is counted as dropped.

#include "wrapperlib/src/Macros/MappingSnapshot.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib
{

using MappingValuePairs = std::vector<std::pair<ParamId, float>>;

/// The block's current values: per slot the host-visible and the internal table.
struct MappingValueTables
{
    static constexpr size_t kSlots = 4;
    const std::vector<float>* mVst[kSlots] = {};
    const std::vector<float>* mInternal[kSlots] = {};
};

/// What one computation could not write (the caller reserved too little).
struct MappingComputeResult
{
    size_t mDropped = 0;
    /// A chain of mapped-to-mapped targets reached MappingSnapshot::kMaxChainDepth.
    bool mChainCut = false;
};

/// Copies the snapshot's base values into out (cleared first), up to its capacity.
size_t CopyMappingBaseValues(const MappingSnapshot& snapshot, MappingValuePairs& out);

/// Appends to out (target, total) for every target source reaches, and
/// (direct source, base) for the hardware controls of those targets; recurses
/// into targets that are sources themselves. baseValues is the block's copy:
/// a direct source's new value replaces its target's base there, and a target
/// without a base gets one.
MappingComputeResult ComputeMappedParamValues(const MappingSnapshot& snapshot, ParamId source, float value,
                                              const MappingValueTables& tables, MappingValuePairs& out,
                                              MappingValuePairs& baseValues);

} // namespace Quenmar::WrapperLib
