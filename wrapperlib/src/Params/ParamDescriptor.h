#pragma once

#include "math/mapping/RangedPotardMapping.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib
{

class InstrumentParamDesc;

/// Version of a description file or of a versioned mapping: major, minor, bugfix.
using DescriptionVersion = std::array<int, 3>;

/// Bits of ParamDescriptor::mFlags.
namespace ParamFlags
{
enum : uint32_t
{
    kSavedInState = 1u << 0,
    kSavedInPreset = 1u << 1,
    kSavedInPrefFile = 1u << 2,
    kNotSetModified = 1u << 3,
    kIgnoreOnLoad = 1u << 4,
    /// Edits of the parameter are never recorded for undo.
    kNotUndoable = 1u << 5,
    kAudioSampleObject = 1u << 6,
    kAudioSamplePath = 1u << 7,
    /// The same bit as read by the controller: the value goes to the host
    /// and the engine even before initialisation ends and while terminating.
    kAlwaysTransmitted = kAudioSamplePath,
    kResetOnLoad = 1u << 8,
    kVariableSize = 1u << 9,
    kOptimizeSave = 1u << 10,
    kOptimizeLoad = 1u << 11,
    kHideOnMono = 1u << 12,
    kHistoryIgnoreFromUI = 1u << 13,
    kHistoryIgnoreFromProcessor = 1u << 14,
    kSavedInPresetIfUserChangeMacro = 1u << 15,
    kMidiAssignable = 1u << 16,
    kRealTimeMidi = 1u << 17,
    kParamTransferTarget = 1u << 18,
    /// Data holding a text of at most the default's length, kept at its own length (not a fixed-size block).
    kTextData = 1u << 19,
    kDefault = kSavedInState | kSavedInPreset | kMidiAssignable,
};
} // namespace ParamFlags

/// Bits of ParamDescriptor::mMappingFlags (macro mapping roles).
namespace MappingFlags
{
enum : uint32_t
{
    kMappable = 1u << 0,
    kMapAssignable = 1u << 1,
    kIsMappingParam = 1u << 2,
    kIsMappingAmountParam = 1u << 3,
    kIsMappingAmountEnvParam = 1u << 4,
    kIsMappingBaseValueParam = 1u << 5,
    kIsMappingTotalValueParam = 1u << 6,
    kIsMappingMinValueParam = 1u << 7,
    kIsMappingMaxValueParam = 1u << 8,
    kIsMacroNameParam = 1u << 9,
};
} // namespace MappingFlags

/// The flags word the host sees, plus two values of the plug-in's own.
namespace VstFlags
{
enum : uint32_t
{
    kCanAutomate = 1u,
    kReadOnly = 2u,
    kMidiCCHelper = 1024u,
    kMeterValue = 2048u,
    kProgramChange = 0x8000u,
    kBypass = 0x10000u,
};
} // namespace VstFlags

/// Where a parameter's value goes.
enum class Transmission : uint32_t
{
    Processor = 0,
    PreProcessor = 1,
    Shared = 2,
    NotTransmitted = 3,
};

/// Everything the description file says about one parameter. Written while
/// the description is read (and when engine ids are bound), then read-only,
/// from any thread.
struct ParamDescriptor
{
    using Mapping = MappingTools::RangedPotardMapping;

    std::string mMidiPrefixName;
    uint32_t mMappingFlags = 0;
    std::string mMappingParam;
    uint64_t mNbMapping = 1;
    int32_t mMappedSlot = -1;
    int32_t mMappingIndex = -1;
    std::string mMappableParam;
    int32_t mCompanionParamId = -1;
    uint8_t mIsDiscrete = 0;
    uint8_t mIsMidiChannelParam = 0;
    float mRpnScaleFactor = 1.0f;
    /// Owned by the instrument's descriptions; null for a continuous parameter.
    const ItemList* mItemList = nullptr;
    std::vector<std::pair<DescriptionVersion, Mapping>> mVersionedMappings;
    std::vector<std::pair<DescriptionVersion, const ItemList*>> mVersionedItemLists;
    ParamValue mDefaultValue{0.5f};
    uint8_t mResetable = 0;
    float mResetValue = 0.5f;
    uint32_t mVstFlags = VstFlags::kCanAutomate;
    std::string mName;
    std::string mDisplayName;
    std::string mShortDisplayName;
    std::string mUnit;
    std::string mTextDesc;
    std::string mParentGroupName;
    std::string mGroupName;
    /// Host normalized value to shown value; always rising, as hosts expect.
    Mapping mMapping;
    /// The description's mapping falls: the engine (and the panel's knob) runs against the shown
    /// value, so the engine is sent 1 - the parameter's value and its values come back the same way.
    uint8_t mEngineFlipped = 0;
    int32_t mSingleId = -1;
    uint32_t mFlags = ParamFlags::kDefault;
    uint8_t mEngineListener = 0;
    uint8_t mCanLoseMessageFromProcessor = 0;
    uint8_t mHasStream = 0;
    int32_t mStreamIndex = -1;
    int32_t mProcessorIndex = -1;
    std::string mProcessorParamName;
    int32_t mProcessorParamId = -1;
    std::optional<uint32_t> mPreProcessorParamId;
    Transmission mTransmission = Transmission::Processor;
    uint8_t mSendToPreproDuringTransition = 0;
    uint8_t mTriggerTransition = 0;
    uint8_t mUpdatePresetChangeFromEngine = 0;

    /// The item list, or a shared empty one.
    const ItemList& GetItemList() const;
    /// Gives the descriptor a new empty list owned by the instrument's descriptions.
    ItemList& CreateItemList(InstrumentParamDesc& owner);

    bool HasFlag(uint32_t flag) const { return (mFlags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }
    bool IsTransmitted() const { return mTransmission != Transmission::NotTransmitted; }
    /// A change of the parameter can make the preset differ from its file: the
    /// value is kept somewhere and the description does not opt out of the mark.
    bool CanMarkPresetModified() const
    {
        return HasFlag(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset |
                       ParamFlags::kSavedInPrefFile) &&
               !HasFlag(ParamFlags::kNotSetModified);
    }
    /// The float of the default value (0 for a data parameter, without a log).
    float GetDefaultFloat() const { return mDefaultValue.IsFloat() ? mDefaultValue.GetFloat() : 0.0f; }
};

} // namespace Quenmar::WrapperLib
