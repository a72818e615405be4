#pragma once

// The mapping table of one processor slot, as the mapping manager builds it
// from the parameter descriptions of the slot's instrument: its macros, its
// mappable controls and its mapping families with their entries.

#include "wrapperlib/src/Macros/ParamMappingInstrumentData.h"
#include "wrapperlib/src/Params/ParamId.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quenmar::WrapperLib
{

class IMappingSelector;

/// Kind of a mapping family.
enum class MappingType : int
{
    Global = 0,
    Instrument = 1,
    /// Entries count only when their source belongs to the current slot.
    Slot = 2,
    /// The built-in families "__Mapped__" and "__HW_Mapped__".
    BuiltIn = 3,
};

/// A family of the mapping configuration: its destinations, one list per page.
struct MappingFamily
{
    /// Pages of an instrument family: one per catalogue instrument id.
    static constexpr size_t kInstrumentPages = 105;

    std::string mName;
    MappingType mType = MappingType::Instrument;
    /// The slot the family's targets live in: -1 the slot being built, -2 any (full ids stored).
    int32_t mDestSlot = -1;
    std::vector<std::vector<DefaultParam>> mPages;
    bool mDefaultMapping = true;
    std::array<std::string, 3> mSlotPrefixes;
    /// The repetition of the enclosing block (global families), the macro
    /// index (macro families), -1 otherwise.
    int32_t mBlockIndex = -1;
};
using MappingFamilyConfig = MappingFamily;

/// The envelope of one mapping entry: a step parameter, then up to 32 point
/// abscissae and 32 ordinates.
struct MappingEnvelopeParams
{
    static constexpr size_t kMaxPoints = 32;
    ParamId mStepParam = kInvalidParamId;
    std::array<ParamId, kMaxPoints> mXParams{};
    std::array<ParamId, kMaxPoints> mYParams{};
    /// Parameters collected so far (step included).
    size_t mAssigned = 0;
    size_t mPoints = 0;

    bool IsFull() const { return mAssigned >= 2 * mPoints + 1; }
};

/// The entries of one family, as parallel lists (one place per entry).
struct FamilyMappings
{
    std::vector<ParamId> mMappingParams;
    /// The resolved target of each entry; kInvalidParamId when unmapped.
    std::vector<ParamId> mTargets;
    std::vector<ParamId> mSources;
    std::vector<ParamId> mAmounts;
    std::vector<ParamId> mBaseValueParams;
    std::vector<ParamId> mTotalValueParams;
    std::vector<ParamId> mMinParams;
    std::vector<ParamId> mMaxParams;
    std::vector<MappingEnvelopeParams> mEnvelopes;
    size_t mPoints = 0;
    MappingType mType = MappingType::Instrument;
    int32_t mDestSlot = -1;
    /// Names of mapped targets that are not among the configured destinations.
    std::set<std::string> mExtraNames;
};

/// A control that mapping entries take their value from (a macro knob, a
/// hardware control, any "mappable" parameter).
struct MappableControl
{
    /// The family it drives: its mappable name without the trailing number.
    std::string mFamily;
    /// The descriptor's mapping name ("mapping_param"), number included.
    std::string mMappableName;
    std::string mParamName;
    uint64_t mNbMapping = 1;
    /// The slot its targets live in; -1 the loading slot.
    int32_t mSlot = -1;
};

/// Where a mapping parameter sits: its family and entry.
struct MappingParamLocation
{
    std::string mFamily;
    size_t mEntry = 0;
    uint32_t mSlot = 0;
};

struct SlotMappingTable
{
    /// 0, 1 or 2; 3 until the manager numbers it.
    uint32_t mSlot = 3;
    uint32_t mInstrument = 0;
    std::map<std::string, FamilyMappings> mFamilies;
    /// The slot's macros (mappable with more than one mapping), in description order.
    std::vector<ParamId> mMacroParams;
    /// The macro-name parameter of each macro; kInvalidParamId where none.
    std::vector<ParamId> mMacroNameParams;
    std::vector<std::string> mMacroNames;
    std::unordered_map<ParamId, MappableControl> mMappableIndex;
    /// The order the controls were indexed in (look-ups walk it).
    std::vector<ParamId> mMappableOrder;
    /// Targets the manager follows for this slot.
    std::set<ParamId> mListened;
    std::unordered_map<ParamId, MappingParamLocation> mMappingParamIndex;
    /// The widgets showing each mappable control (a list per indexed control).
    std::unordered_map<ParamId, std::vector<IMappingSelector*>> mSelectors;

    void Clear()
    {
        mInstrument = 0;
        mFamilies.clear();
        mMacroParams.clear();
        mMacroNameParams.clear();
        mMacroNames.clear();
        mMappableIndex.clear();
        mMappableOrder.clear();
        mListened.clear();
        mMappingParamIndex.clear();
        mSelectors.clear();
    }
};

} // namespace Quenmar::WrapperLib
