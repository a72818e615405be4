#pragma once

#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamId.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quenmar::MappingTools
{
class TablePotardMapping;
}

namespace Quenmar::WrapperLib
{

/// The parameter descriptions of one instrument: the host-visible ("VST") and
/// internal descriptor lists and the indexes built from them. Filled once per
/// process while the description file is read; read-only afterwards, from any
/// thread. Index arguments are in-slot indexes: bit 31 selects the internal list.
class InstrumentParamDesc
{
public:
    /// Value classes of the transmitted-parameter lists.
    enum ValueClass : size_t
    {
        kVstValues = 0,
        kInternalFloatValues = 1,
        kInternalDataValues = 2,
        kValueClassCount = 3,
    };
    using IndexedDescriptor = std::pair<uint32_t, const ParamDescriptor*>;
    /// Entry 0 answers the controller on every channel, entries 1-16 per channel.
    using MidiControllerEntries = std::vector<std::optional<uint32_t>>;

    InstrumentParamDesc();
    ~InstrumentParamDesc();
    InstrumentParamDesc(const InstrumentParamDesc&) = delete;
    InstrumentParamDesc& operator=(const InstrumentParamDesc&) = delete;

    /// The descriptor, or the all-defaults descriptor after logging when out of range.
    const ParamDescriptor& GetDescriptor(uint32_t index) const;
    /// The descriptor to change, or null when out of range (no log).
    ParamDescriptor* FindMutableDescriptor(uint32_t index);
    /// The same for parameters that must exist: out of range throws CException.
    const ParamDescriptor& GetDescriptorForQuenmarMandatoryParameter(uint32_t index) const;

    /// Appends a copy of the descriptor to the VST list, or to the internal list
    /// when index has bit 31 set, and files it in the indexes.
    void AddDescriptor(const ParamDescriptor& descriptor, uint32_t index);
    void AddParamName(const std::string& name, uint32_t index);
    std::optional<uint32_t> GetParamIdFromName(const std::string& name) const;
    ItemList& AddItemList();

    void RegisterMidiControllerParam(const std::string& name, uint32_t controller);
    void RegisterChannelControllerParam(const std::string& name, int channel, uint32_t controller);
    uint32_t GetFirstMIDICCHelperVstIndex() const;
    /// Whether the helper block was recorded (the check above, without its log).
    bool HasFirstMIDICCHelperVstIndex() const { return mFirstMIDIHelper != ~0u; }
    void SetFirstMIDICCHelperVstIndex(uint32_t index) { mFirstMIDIHelper = index; }
    bool SetDescriptorPlugInsBinding(uint32_t index, std::optional<uint32_t> preProcessorParamId,
                                     int32_t processorParamId);
    bool SetShouldBeSentToEngine(uint32_t index);

    /// Adds a custom table mapping under name; a name used twice throws CException.
    void AddCustomMapping(const std::string& name, std::unique_ptr<MappingTools::TablePotardMapping> mapping);
    const MappingTools::TablePotardMapping* FindCustomMapping(const std::string& name) const;

    void Reserve(size_t vstCount, size_t internalCount);

    const std::deque<ParamDescriptor>& GetVstParamDescriptors() const { return mVstParamDescriptors; }
    const std::deque<ParamDescriptor>& GetInternalParamDescriptors() const
    {
        return mInternalParamDescriptors;
    }
    const std::map<uint32_t, MidiControllerEntries>& GetMidiControllerParams() const
    {
        return mMidiControllerParams;
    }
    const std::map<std::pair<int, uint32_t>, uint32_t>& GetChannelControllerParams() const
    {
        return mChannelControllerParams;
    }
    const std::map<int32_t, uint32_t>& GetProcessorParamBindings() const { return mProcessorParamBindings; }
    const std::vector<IndexedDescriptor>& GetMappingRoleParams() const { return mMappingRoleParams; }
    const std::vector<IndexedDescriptor>& GetPrefFileParams() const { return mPrefFileParams; }
    const std::vector<const ParamDescriptor*>& GetVersionedMappingParams() const
    {
        return mVersionedMappingParams;
    }
    const std::vector<uint32_t>& GetStateOnlyParams() const { return mStateOnlyParams; }
    const std::vector<uint32_t>& GetUnsavedParams() const { return mUnsavedParams; }
    const std::vector<uint32_t>& GetOptimizedLoadParams() const { return mOptimizedLoadParams; }
    const std::vector<IndexedDescriptor>& GetEngineListenerParams() const { return mEngineListenerParams; }
    const std::vector<IndexedDescriptor>& GetTransmittedStateParams(ValueClass c) const
    {
        return mTransmittedStateParams[c];
    }
    const std::vector<IndexedDescriptor>& GetTransmittedPresetParams(ValueClass c) const
    {
        return mTransmittedPresetParams[c];
    }
    const std::set<uint32_t>& GetStreamParams() const { return mStreamParams; }
    size_t GetItemListCount() const { return mItemLists.size(); }
    const ParamDescriptor& GetDefaultDescriptor() const { return mDefaultDescriptor; }

    const std::string& GetGeneratedVersion() const { return mGeneratedVersion; }
    void SetGeneratedVersion(const std::string& version) { mGeneratedVersion = version; }
    const std::array<uint8_t, 3>& GetVersion() const { return mVersion; }
    void SetVersion(uint8_t major, uint8_t minor, uint8_t bugfix) { mVersion = {major, minor, bugfix}; }

private:
    std::deque<ParamDescriptor> mVstParamDescriptors;
    std::deque<ParamDescriptor> mInternalParamDescriptors;
    std::map<uint32_t, MidiControllerEntries> mMidiControllerParams;
    std::map<std::pair<int, uint32_t>, uint32_t> mChannelControllerParams;
    std::vector<std::unique_ptr<ItemList>> mItemLists;
    std::unordered_map<std::string, std::unique_ptr<MappingTools::TablePotardMapping>> mCustomMappings;
    std::string mGeneratedVersion;
    ParamDescriptor mDefaultDescriptor;
    uint32_t mFirstMIDIHelper = ~0u;
    std::array<uint8_t, 3> mVersion{};
    std::unordered_map<std::string, uint32_t> mParamIndexByName;
    std::map<int32_t, uint32_t> mProcessorParamBindings;
    std::vector<IndexedDescriptor> mMappingRoleParams;
    std::vector<IndexedDescriptor> mPrefFileParams;
    std::vector<const ParamDescriptor*> mVersionedMappingParams;
    std::vector<uint32_t> mStateOnlyParams;
    std::vector<uint32_t> mUnsavedParams;
    std::vector<uint32_t> mOptimizedLoadParams;
    std::vector<IndexedDescriptor> mEngineListenerParams;
    std::array<std::vector<IndexedDescriptor>, kValueClassCount> mTransmittedStateParams;
    std::array<std::vector<IndexedDescriptor>, kValueClassCount> mTransmittedPresetParams;
    std::set<uint32_t> mStreamParams;
};

} // namespace Quenmar::WrapperLib
