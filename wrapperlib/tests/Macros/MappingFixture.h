#pragma once

// A mapping manager over a small instrument of the tests' own: two plain
// targets, a macro with two entries (amount, minimum and maximum each) and
// two hardware controls with direct entries. The parameters live in a front
// end double that stores values and data bytes and notifies nobody.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::MacrosTest
{

constexpr uint32_t kInstrument = 93;

struct ParamRow
{
    const char* mName;
    bool mInternal;
    uint32_t mFlags;
    const char* mMappingParam;
    uint64_t mNbMapping;
    const char* mMappableParam;
    int32_t mMappingIndex;
    float mDefault;
};

// clang-format off
inline const std::vector<ParamRow>& InstrumentRows()
{
    using namespace MappingFlags;
    static const std::vector<ParamRow> rows = {
        // name              internal flags                       mapping_param     nb  mappable_param    index default
        {"Cutoff",           false, 0,                            "",               1,  "",               -1,   0.2f},
        {"Reso",             false, 0,                            "",               1,  "",               -1,   0.4f},
        {"Macro1",           false, kMappable,                    "Macro1_Mapped1", 2,  "",               -1,   0.0f},
        {"HW_Knob1",         false, kMappable,                    "__HW_Mapped__0", 1,  "",               -1,   0.4f},
        {"HW_Knob2",         false, kMappable,                    "__HW_Mapped__1", 1,  "",               -1,   0.4f},
        {"Macro1_Mapped1",   true,  kIsMappingParam,              "",               1,  "Macro1_Mapped1", -1,   0.0f},
        {"Macro1_Mapped2",   true,  kIsMappingParam,              "",               1,  "Macro1_Mapped2", -1,   0.0f},
        {"Macro1_Amount1",   true,  kIsMappingAmountParam,        "",               1,  "Macro1_Mapped",  0,    1.0f},
        {"Macro1_Amount2",   true,  kIsMappingAmountParam,        "",               1,  "Macro1_Mapped",  1,    1.0f},
        {"Macro1_Min1",      true,  kIsMappingMinValueParam,      "",               1,  "Macro1_Mapped",  0,    0.0f},
        {"Macro1_Min2",      true,  kIsMappingMinValueParam,      "",               1,  "Macro1_Mapped",  1,    0.0f},
        {"Macro1_Max1",      true,  kIsMappingMaxValueParam,      "",               1,  "Macro1_Mapped",  0,    1.0f},
        {"Macro1_Max2",      true,  kIsMappingMaxValueParam,      "",               1,  "Macro1_Mapped",  1,    1.0f},
        {"__HW_Mapped__0",   true,  kIsMappingParam,              "",               1,  "",               -1,   0.0f},
        {"__HW_Mapped__1",   true,  kIsMappingParam,              "",               1,  "",               -1,   0.0f},
        {"MapAssignModeOn",  true,  0,                            "",               1,  "",               -1,   0.0f},
        {"CurrentMapAssignTargetParamId", true, 0,                "",               1,  "",               -1,   0.0f},
        {"MacroAssignedParamIdChanged",   true, 0,                "",               1,  "",               -1,   0.0f},
    };
    return rows;
}
// clang-format on

/// Registers the instrument once per program (descriptions are process-wide).
inline void RegisterInstrument()
{
    if (Contains(kInstrument))
        return;
    AddInstrument(kInstrument);
    InstrumentParamDesc* description = GetInstrumentParamDesc(kInstrument);
    uint32_t vst = 0;
    uint32_t internal = 0;
    for (const ParamRow& row : InstrumentRows())
    {
        ParamDescriptor d;
        d.mName = row.mName;
        d.mMappingFlags = row.mFlags;
        d.mMappingParam = row.mMappingParam;
        d.mNbMapping = row.mNbMapping;
        d.mMappableParam = row.mMappableParam;
        d.mMappingIndex = row.mMappingIndex;
        d.mDefaultValue = ParamValue(row.mDefault);
        description->AddDescriptor(d, row.mInternal ? (internal++ | kInternalParamBit) : vst++);
    }
}

/// The front end double: values, data bytes and a record of the writes.
class FakeFrontEnd : public IParamManager
{
public:
    FakeFrontEnd()
    {
        RegisterInstrument();
        for (const ParamRow& row : InstrumentRows())
        {
            const ParamId id = Id(row.mName);
            if ((row.mFlags & MappingFlags::kIsMappingParam) != 0)
                SetData(id, -1);
            else
                mValues[id] = row.mDefault;
        }
    }

    static ParamId Id(const std::string& name)
    {
        const std::optional<uint32_t> index = GetParamIdFromName(kInstrument, name);
        return index ? static_cast<ParamId>(*index) : kInvalidParamId;
    }

    int RegisterController(ParamId, IParamListener*) override { return 100; }
    void UnregisterController(ParamId, IParamListener*) override {}
    const ParamDescriptor& GetDescriptor(ParamId id) const override
    {
        return GetInstrumentParamDesc(kInstrument)->GetDescriptor(GetInSlotParamIdx(id));
    }
    ParamBytes GetParamData(ParamId id) const override
    {
        const auto found = mData.find(id);
        return found == mData.end() ? ParamBytes{nullptr, 0}
                                    : ParamBytes{found->second.data(), found->second.size()};
    }
    float GetParamFloatValue(ParamId id) const override
    {
        const auto found = mValues.find(id);
        return found == mValues.end() ? -1.0f : found->second;
    }
    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override
    {
        mWrites.push_back({origin, id});
        if (value.IsFloat())
        {
            mValues[id] = value.GetFloat();
            return true;
        }
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        value.GetData(bytes, length);
        mData[id].assign(bytes, bytes + length);
        return true;
    }
    void SetParamTitle(ParamId id, const std::string& title) override { mTitles[id] = title; }

    void SetData(ParamId id, int32_t stored)
    {
        std::vector<uint8_t>& bytes = mData[id];
        bytes.resize(sizeof(stored));
        std::memcpy(bytes.data(), &stored, sizeof(stored));
    }
    void Set(const std::string& name, float value) { mValues[Id(name)] = value; }
    float Get(const std::string& name) const { return GetParamFloatValue(Id(name)); }

    std::map<ParamId, float> mValues;
    std::map<ParamId, std::vector<uint8_t>> mData;
    std::map<ParamId, std::string> mTitles;
    std::vector<std::pair<int, ParamId>> mWrites;
};

/// A manager with slot 0 built, committed and enabled.
struct MappingRig
{
    MappingRig() : mManager(mFrontEnd)
    {
        mManager.Init(kInstrument);
        mManager.InitializeSlot(0, kInstrument);
        mManager.CommitSlot(0);
        mManager.SetEnabled(true);
    }
    /// Stores a target in a mapping parameter, as a preset would, and reads the mappings again.
    void Map(const std::string& mappingParam, const std::string& target)
    {
        mFrontEnd.SetData(FakeFrontEnd::Id(mappingParam),
                          target.empty() ? -1 : static_cast<int32_t>(FakeFrontEnd::Id(target)));
        mManager.LoadSlotMappings(0);
    }
    static ParamId Id(const std::string& name) { return FakeFrontEnd::Id(name); }

    FakeFrontEnd mFrontEnd;
    ParamMappingMgr mManager;
};

} // namespace Quenmar::WrapperLib::MacrosTest
