#pragma once

// A small front end for the parameter-action tests: real parameter objects
// and notifier over descriptions built in code, with every write, gesture and
// display change recorded.

#include "DeclarativeCore/SShared.h"
#include "Preset/NoInstrumentPresetManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionFileParsingHelper.h"
#include "wrapperlib/src/actions/ParamDescriptorOverrides.h"

#include "basictools/tests/TestFolders.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

/// The descriptions of one test instrument, under an id no other test uses.
class TestInstrument
{
public:
    TestInstrument() : mId(NextId()), mDesc(InstrumentParamDescArray::GetInstance().AddInstrument(mId)) {}

    uint32_t GetId() const { return mId; }
    InstrumentParamDesc& GetDesc() { return mDesc; }

    /// A continuous parameter (internal unless vst).
    uint32_t AddFloat(const std::string& name, float defaultValue = 0.0f, bool vst = false)
    {
        ParamDescriptor d;
        d.mName = name;
        d.mDisplayName = name;
        d.mDefaultValue = ParamValue(defaultValue);
        d.mResetValue = defaultValue;
        return Add(d, vst);
    }
    /// A continuous parameter shown from minimum to maximum.
    uint32_t AddMapped(const std::string& name, float minimum, float maximum, float defaultValue = 0.5f)
    {
        ParamDescriptor d;
        d.mName = name;
        d.mDisplayName = name;
        d.mDefaultValue = ParamValue(defaultValue);
        d.mMapping.SetRange(minimum, maximum);
        return Add(d, false);
    }
    uint32_t AddDiscrete(const std::string& name, const std::vector<std::string>& items,
                         float defaultValue = 0.0f, bool vst = false)
    {
        ParamDescriptor d;
        d.mName = name;
        d.mDisplayName = name;
        d.mIsDiscrete = 1;
        d.mDefaultValue = ParamValue(defaultValue);
        ItemList& list = d.CreateItemList(mDesc);
        for (size_t i = 0; i < items.size(); ++i)
            list.AddItem(items[i], static_cast<int32_t>(i));
        return Add(d, vst);
    }
    uint32_t AddData(const std::string& name, size_t length)
    {
        ParamDescriptor d;
        d.mName = name;
        d.mDisplayName = name;
        std::vector<uint8_t> zeros(length, 0);
        d.mDefaultValue = ParamValue(zeros.data(), zeros.size());
        return Add(d, false);
    }
    /// Adds a descriptor as it is.
    uint32_t Add(ParamDescriptor d, bool vst)
    {
        const uint32_t index =
            vst ? static_cast<uint32_t>(mDesc.GetVstParamDescriptors().size())
                : static_cast<uint32_t>(mDesc.GetInternalParamDescriptors().size()) | kInternalParamBit;
        mDesc.AddDescriptor(d, index);
        return index;
    }
    ParamDescriptor& Mutable(uint32_t index) { return *mDesc.FindMutableDescriptor(index); }

private:
    static uint32_t NextId()
    {
        static std::atomic<uint32_t> sNext{5000};
        return sNext++;
    }

    uint32_t mId;
    InstrumentParamDesc& mDesc;
};

struct WriteRecord
{
    int origin;
    ParamId id;
    ParamValue value;
};

/// The front end of the tests.
class FakeFrontEnd : public IParamManager
{
public:
    FakeFrontEnd() { mSlotInstruments.fill(0); }
    ~FakeFrontEnd() override { mNotifier.Clear(); }

    /// Assigns an instrument to a slot and creates its parameter objects.
    void SetSlotInstrument(uint32_t slot, TestInstrument& instrument)
    {
        SetSlotInstrument(slot, instrument.GetId());
    }
    void SetSlotInstrument(uint32_t slot, uint32_t instrumentId)
    {
        mSlotInstruments[slot] = instrumentId;
        const InstrumentParamDesc& desc = InstrumentParamDescArray::GetInstance().Find(instrumentId);
        for (uint32_t i = 0; i < desc.GetVstParamDescriptors().size(); ++i)
            CreateParam(slot, i, desc.GetVstParamDescriptors()[i]);
        for (uint32_t i = 0; i < desc.GetInternalParamDescriptors().size(); ++i)
            CreateParam(slot, i | kInternalParamBit, desc.GetInternalParamDescriptors()[i]);
    }

    // ---- IParamManager ---------------------------------------------------------
    int RegisterController(ParamId id, IParamListener* listener) override
    {
        if (id != kInvalidParamId)
            mNotifier.AddListener(listener, id, false);
        return mNextOrigin++;
    }
    void UnregisterController(ParamId id, IParamListener* listener) override
    {
        if (id != kInvalidParamId && mParams.count(id) != 0)
            mNotifier.RemoveListener(id, listener);
    }
    const ParamInterface& AddParamListener(ParamId id, IParamListener* listener, bool pending) override
    {
        const ParamInterface& param = GetParamInterface(id);
        mNotifier.AddListener(listener, id, pending);
        return param;
    }
    void BeginEdit(int origin, ParamId id) override { mGestures.push_back("begin " + std::to_string(id)); }
    void EndEdit(int origin, ParamId id) override { mGestures.push_back("end " + std::to_string(id)); }
    const ParamDescriptor& GetDescriptor(ParamId id) const override
    {
        static const ParamDescriptor kDefault;
        const uint32_t slot = SlotOfParamId(id);
        if (id == kInvalidParamId || slot >= mSlotInstruments.size())
            return kDefault;
        const InstrumentParamDesc* desc = GetInstrumentParamDesc(mSlotInstruments[slot]);
        if (desc == nullptr || mParams.count(id) == 0)
            return kDefault;
        return mOverrides.Get(id, mSlotInstruments[slot], desc->GetDescriptor(GetInSlotParamIdx(id)));
    }
    std::optional<ParamId> GetMandatoryParamId(uint32_t index, uint32_t slot) const override
    {
        static const std::map<uint32_t, std::string> kNames = {
            {5, "MIDI Channel"}, {16, "PolyLimiter"}, {17, "PolyBudget"}, {18, "PolyMaxAllowedCPU"}};
        auto name = kNames.find(index);
        if (name == kNames.end() || slot >= mSlotInstruments.size())
            return std::nullopt;
        return GetSlotParamIdFromName(mSlotInstruments[slot], slot, name->second);
    }
    ParamBytes GetParamData(ParamId id) const override
    {
        auto it = mParams.find(id);
        if (it == mParams.end() || it->second->GetValue().IsFloat())
            return {nullptr, 0};
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        it->second->GetValue().GetData(bytes, length);
        return {bytes, length};
    }
    float GetParamFloatValue(ParamId id) const override
    {
        auto it = mParams.find(id);
        if (it == mParams.end() || !it->second->GetValue().IsFloat())
            return -1.0f;
        return it->second->GetValue().GetFloat();
    }
    const ParamInterface& GetParamInterface(ParamId id) const override
    {
        auto it = mParams.find(id);
        if (it == mParams.end())
            throw std::out_of_range("ParamInterface " + std::to_string(id) + " not found");
        return *it->second;
    }
    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override
    {
        mWrites.push_back({origin, id, value});
        auto it = mParams.find(id);
        if (it == mParams.end() || it->second->GetValue() == value)
            return false;
        ParamValue copy(value);
        return it->second->SetValue(std::move(copy), origin, NotifyMode::Always);
    }
    void SetParamDefaultValue(ParamId id, float normalized) override
    {
        if (auto it = mParams.find(id); it != mParams.end())
            it->second->SetDefaultValue(normalized);
    }
    void SetParamMapping(ParamId id, const MappingTools::RangedPotardMapping& mapping) override
    {
        const uint32_t slot = SlotOfParamId(id);
        if (mParams.count(id) == 0)
            return;
        const InstrumentParamDesc* desc = GetInstrumentParamDesc(mSlotInstruments[slot]);
        mOverrides.SetMapping(id, mSlotInstruments[slot], desc->GetDescriptor(GetInSlotParamIdx(id)),
                              mapping);
    }
    void SetParamUnit(ParamId id, const std::string& unit) override
    {
        const uint32_t slot = SlotOfParamId(id);
        auto it = mParams.find(id);
        if (it == mParams.end())
            return;
        it->second->SetUnits(unit);
        const InstrumentParamDesc* desc = GetInstrumentParamDesc(mSlotInstruments[slot]);
        mOverrides.SetUnit(id, mSlotInstruments[slot], desc->GetDescriptor(GetInSlotParamIdx(id)), unit);
    }
    void SetParamTitle(ParamId id, const std::string& title) override
    {
        auto it = mParams.find(id);
        if (it == mParams.end())
            return;
        it->second->SetTitle(title.empty() ? GetDescriptor(id).mDisplayName : title);
    }
    FrontEndState GetFrontEndState() const override { return mState; }
    uint32_t SlotInstrument(uint32_t slot) const override
    {
        return slot < mSlotInstruments.size() ? mSlotInstruments[slot] : 0;
    }
    std::string GetInstrumentName(uint32_t instrumentId, bool) const override
    {
        auto it = mInstrumentNames.find(instrumentId);
        return it != mInstrumentNames.end() ? it->second : std::string();
    }
    JuceQuenmarLib::IPresetManager* GetFrontEndPresetManager() const override
    {
        return mHasPresetManager ? &mPresets : nullptr;
    }
    void ReportPresetParamChanged(ParamId id, uint32_t slot) override { mPresetReports.push_back(id); }

    // ---- Test controls -----------------------------------------------------------
    /// A user edit (origin 13 unless given): stores and notifies.
    bool Edit(ParamId id, const ParamValue& value, int origin = kUserOrigin)
    {
        return SetParamValue(origin, id, value);
    }
    /// What the preset manager does on a load: values applied with origin 4
    /// while the preset-applying state is on, then the listeners hear of the
    /// new preset.
    void LoadPreset(const std::vector<std::pair<ParamId, float>>& values)
    {
        mState.applyingPreset = true;
        for (const auto& [id, value] : values)
            SetParamValue(4, id, ParamValue(value));
        mPresets.NotifyCurrentPresetChanged();
        mState.applyingPreset = false;
    }
    float Value(ParamId id) const { return GetParamFloatValue(id); }
    BaseParameter& Param(ParamId id) { return *mParams.at(id); }
    /// The writes to id, in order.
    std::vector<WriteRecord> WritesTo(ParamId id) const
    {
        std::vector<WriteRecord> found;
        for (const WriteRecord& write : mWrites)
            if (write.id == id)
                found.push_back(write);
        return found;
    }

    static constexpr int kUserOrigin = 0;

    ParameterNotifier mNotifier;
    FrontEndState mState;
    std::vector<WriteRecord> mWrites;
    std::vector<std::string> mGestures;
    std::vector<ParamId> mPresetReports;
    /// A preset manager that lets a test see who listens to it.
    struct Presets : JuceQuenmarLib::NoInstrumentPresetManager
    {
        std::size_t ListenerCount() const { return mListeners.size(); }
    };
    mutable Presets mPresets;
    std::map<uint32_t, std::string> mInstrumentNames;
    bool mHasPresetManager = true;
    ParamDescriptorOverrides mOverrides;
    std::array<uint32_t, 3> mSlotInstruments;

private:
    void CreateParam(uint32_t slot, uint32_t index, const ParamDescriptor& descriptor)
    {
        const ParamId id = MakeParamId(slot, index);
        mParams[id] = std::make_unique<InternalParam>(id, descriptor, &mNotifier);
    }

    std::map<ParamId, std::unique_ptr<InternalParam>> mParams;
    int mNextOrigin = 13;
};

/// A parsed XML text that stays alive with its tree.
class XmlFixture
{
public:
    explicit XmlFixture(const std::string& xml) : mText(xml)
    {
        xml_tools::ParseText(mDocument, mText, false, "<test>");
    }
    ActionNode& Root() { return *mDocument.first_node(); }

private:
    std::string mText;
    xml_tools::Document mDocument;
};

/// A registry for one element, with double and string constants.
inline ActionRegistry MakeRegistry(uint32_t slot = 0, int syntaxVersion = 1)
{
    ActionRegistry registry;
    registry.SetSlotIndex(slot);
    registry.SetSyntaxVersion(syntaxVersion);
    return registry;
}

/// Resolves names in one slot of the front end.
inline ParamIdResolver ResolverOf(const FakeFrontEnd& frontEnd, uint32_t slot = 0)
{
    return [&frontEnd, slot](const std::string& name)
    { return GetSlotParamIdFromName(frontEnd.SlotInstrument(slot), slot, name).value_or(kInvalidParamId); };
}

/// A folder of fixture files, removed with the object.
using Quenmar::Testing::TempFolder;

/// The message of the exception f throws ("" when it throws nothing).
template <class F> std::string ThrownText(F&& f)
{
    try
    {
        f();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return {};
}

} // namespace Quenmar::WrapperLib::Testing
