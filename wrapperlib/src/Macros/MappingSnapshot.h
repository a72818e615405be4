#pragma once

// What the audio thread knows of the mappings: a read-only copy of the active
// slot tables, made on the message thread whenever a table, an entry's
// controls or a base value changes, and published whole. The audio thread
// never sees a table half-edited, never allocates and never waits for the
// message thread.
//
// The copy holds the values of the entries' controls (amount, minimum,
// envelope) as they were when it was made; source values come from the
// block's own value arrays, so a macro turned by the host in this block
// moves its targets in this block.

#include "wrapperlib/src/Params/ParamId.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The response curve of one entry, as values.
struct MappingEnvelopeValues
{
    static constexpr size_t kMaxPoints = 32;
    /// Points the envelope has (0: the response is the source value itself).
    uint32_t mPoints = 0;
    /// The step parameter's value: the fraction of the points in use.
    float mStep = 0.0f;
    std::array<float, kMaxPoints> mX{};
    std::array<float, kMaxPoints> mY{};
};

/// The response of one entry to its source value c: the envelope's
/// piecewise-linear curve (a staircase for a two-valued target), c itself
/// without active segments.
float MappingResponse(const MappingEnvelopeValues& envelope, float c, bool twoValued);

/// The contribution of one entry: response x amount, amount = (v - 0.5) x 2
/// for an amount parameter at v.
inline float MappingContribution(const MappingEnvelopeValues& envelope, float amountParamValue, float c,
                                 bool twoValued)
{
    return MappingResponse(envelope, c, twoValued) * (amountParamValue - 0.5f) * 2.0f;
}

struct MappingSnapshot
{
    static constexpr size_t kMaxTargetsPerSource = 108;
    static constexpr size_t kMaxContributions = 36;
    /// A mapped target that is itself a source drives its own targets; a
    /// chain (or a loop the user made) stops after this many steps.
    static constexpr int kMaxChainDepth = 8;

    /// One entry reaching a target.
    struct Record
    {
        ParamId mSource = kInvalidParamId;
        /// No amount parameter: a hardware control that sets the base itself.
        bool mDirect = false;
        /// The amount parameter's value (0.5 contributes nothing).
        float mAmountParamValue = 0.5f;
        bool mHasMin = false;
        /// The minimum parameter's value: the base when the block has none yet.
        float mMin = 0.0f;
        /// The source's value when the copy was made (when the block has none).
        float mSourceValue = 0.0f;
        MappingEnvelopeValues mEnvelope;
    };
    struct Target
    {
        ParamId mId = kInvalidParamId;
        bool mTwoValued = false;
        /// The target drives targets of its own.
        bool mMappable = false;
        /// Its value when the copy was made.
        float mCurrent = 0.0f;
        uint32_t mFirstRecord = 0;
        uint32_t mRecordCount = 0;
    };
    struct Source
    {
        ParamId mId = kInvalidParamId;
        uint32_t mFirstTarget = 0;
        uint32_t mTargetCount = 0;
        /// A control with one mapping (its target follows it directly).
        bool mSingle = false;
    };

    /// Sorted by id.
    std::vector<Source> mSources;
    std::vector<ParamId> mSourceTargets;
    /// Sorted by id.
    std::vector<Target> mTargets;
    std::vector<Record> mRecords;
    std::vector<std::pair<ParamId, float>> mBaseValues;

    const Source* FindSource(ParamId id) const;
    const Target* FindTarget(ParamId id) const;
    /// Sorts the indexes; the builder calls it once it has added everything.
    void Seal();
};

} // namespace Quenmar::WrapperLib
