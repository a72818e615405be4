#pragma once

// A mapping manager over an instrument of these tests' own, loaded in every
// slot: four plain parameters, a macro of three entries (with minimums)
// and a hardware control, with "Macro Edited" of eight values. The
// parameters live in a front end double that stores values and data bytes.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ItemList.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::MacrosTest
{

inline constexpr uint32_t kLookupInstrument = 94;
inline constexpr size_t kMacroValues = 8;

struct Row
{
    const char* mName;
    bool mInternal;
    uint32_t mFlags;
    const char* mMappingParam;
    uint64_t mNbMapping;
    const char* mMappableParam;
    int32_t mMappingIndex;
};

// clang-format off
inline const std::vector<Row>& Rows()
{
    using namespace MappingFlags;
    static const std::vector<Row> rows = {
        {"Cutoff",          false, 0,                       "",               1, "",               -1},
        {"Reso",            false, 0,                       "",               1, "",               -1},
        {"Drive",           false, 0,                       "",               1, "",               -1},
        {"Mode",            false, 0,                       "",               1, "",               -1},
        {"Macro1",          false, kMappable,               "Macro1_Mapped1", 3, "",               -1},
        {"HW_Knob1",        false, kMappable,               "__HW_Mapped__0", 1, "",               -1},
        {"Macro1_Mapped1",  true,  kIsMappingParam,         "",               1, "Macro1_Mapped1", -1},
        {"Macro1_Mapped2",  true,  kIsMappingParam,         "",               1, "Macro1_Mapped2", -1},
        {"Macro1_Mapped3",  true,  kIsMappingParam,         "",               1, "Macro1_Mapped3", -1},
        {"Macro1_Amount1",  true,  kIsMappingAmountParam,   "",               1, "Macro1_Mapped",  0},
        {"Macro1_Amount2",  true,  kIsMappingAmountParam,   "",               1, "Macro1_Mapped",  1},
        {"Macro1_Amount3",  true,  kIsMappingAmountParam,   "",               1, "Macro1_Mapped",  2},
        {"Macro1_Min1",     true,  kIsMappingMinValueParam, "",               1, "Macro1_Mapped",  0},
        {"Macro1_Min2",     true,  kIsMappingMinValueParam, "",               1, "Macro1_Mapped",  1},
        {"Macro1_Min3",     true,  kIsMappingMinValueParam, "",               1, "Macro1_Mapped",  2},
        {"__HW_Mapped__0",  true,  kIsMappingParam,         "",               1, "",               -1},
        {"Macro Edited",    true,  0,                       "",               1, "",               -1},
        {"MapAssignModeOn", true,  0,                       "",               1, "",               -1},
        {"CurrentMapAssignTargetParamId", true, 0,          "",               1, "",               -1},
        {"MacroAssignedParamIdChanged",   true, 0,          "",               1, "",               -1},
    };
    return rows;
}
// clang-format on

inline void RegisterLookupInstrument()
{
    if (Contains(kLookupInstrument))
        return;
    AddInstrument(kLookupInstrument);
    InstrumentParamDesc* description = GetInstrumentParamDesc(kLookupInstrument);
    uint32_t vst = 0;
    uint32_t internal = 0;
    for (const Row& row : Rows())
    {
        ParamDescriptor d;
        d.mName = row.mName;
        d.mMappingFlags = row.mFlags;
        d.mMappingParam = row.mMappingParam;
        d.mNbMapping = row.mNbMapping;
        d.mMappableParam = row.mMappableParam;
        d.mMappingIndex = row.mMappingIndex;
        if (d.mName == "Macro Edited")
        {
            ItemList& items = d.CreateItemList(*description);
            for (size_t i = 0; i < kMacroValues; ++i)
                items.AddItem("Macro " + std::to_string(i + 1), static_cast<int32_t>(i));
        }
        description->AddDescriptor(d, row.mInternal ? (internal++ | kInternalParamBit) : vst++);
    }
}

class Parameters : public IParamManager
{
public:
    Parameters() { RegisterLookupInstrument(); }
    static ParamId Id(const std::string& name, uint32_t slot = 0)
    {
        const std::optional<uint32_t> index = GetParamIdFromName(kLookupInstrument, name);
        return index ? MakeParamId(slot, *index) : kInvalidParamId;
    }
    int RegisterController(ParamId, IParamListener*) override { return 100; }
    void UnregisterController(ParamId, IParamListener*) override {}
    const ParamDescriptor& GetDescriptor(ParamId id) const override
    {
        return GetInstrumentParamDesc(kLookupInstrument)->GetDescriptor(GetInSlotParamIdx(id));
    }
    ParamBytes GetParamData(ParamId id) const override
    {
        const auto found = mData.find(id);
        if (found == mData.end())
        {
            static const int32_t kUnmapped = -1;
            const bool mapping = (GetDescriptor(id).mMappingFlags & MappingFlags::kIsMappingParam) != 0;
            return mapping ? ParamBytes{reinterpret_cast<const uint8_t*>(&kUnmapped), sizeof(kUnmapped)}
                           : ParamBytes{nullptr, 0};
        }
        return {found->second.data(), found->second.size()};
    }
    float GetParamFloatValue(ParamId id) const override
    {
        const auto found = mValues.find(id);
        return found == mValues.end() ? 0.0f : found->second;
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
    uint32_t SlotInstrument(uint32_t slot) const override { return slot < 3 ? mSlotInstruments[slot] : 0; }
    void BeginEdit(int origin, ParamId id) override
    {
        mGestures.push_back("begin " + GetDescriptor(id).mName);
    }
    void EndEdit(int origin, ParamId id) override { mGestures.push_back("end " + GetDescriptor(id).mName); }

    std::map<ParamId, float> mValues;
    std::map<ParamId, std::vector<uint8_t>> mData;
    std::map<ParamId, std::string> mTitles;
    std::vector<std::pair<int, ParamId>> mWrites;
    std::vector<std::string> mGestures;
    /// The instruments the front end reports per slot (0: none, the table's own is used).
    std::array<uint32_t, 3> mSlotInstruments{};
};

/// Every slot holds the instrument; the configuration offers Cutoff, "-",
/// Reso (not selectable), Drive and Macro1 to the macro and the hardware family.
struct Rig
{
    Rig() : mManager(mParameters)
    {
        mManager.SetMappingConfig(Config(-1));
        mManager.Init(kLookupInstrument);
        LoadSlots();
        mManager.SetEnabled(true);
        mParameters.mValues[Id("CurrentMapAssignTargetParamId")] = -1.0f;
    }
    /// The configuration: the macro's targets in the slot given (-2 any), the hardware's in its own.
    static std::vector<MappingFamilyConfig> Config(int32_t macroSlot)
    {
        std::vector<MappingFamilyConfig> config;
        for (const char* name : {"Macro1_Mapped", "__HW_Mapped__"})
        {
            MappingFamilyConfig family;
            family.mName = name;
            family.mType = MappingType::Global;
            family.mSlotPrefixes = {"", "P1 ", "P2 "};
            family.mDestSlot = std::string(name) == "Macro1_Mapped" ? macroSlot : -1;
            family.mPages.resize(1);
            for (const auto& [target, selectable] : std::vector<std::pair<std::string, bool>>{
                     {"Cutoff", true}, {"-", true}, {"Reso", false}, {"Drive", true}, {"Macro1", true}})
            {
                DefaultParam destination;
                destination.mName = target;
                destination.mSelectable = selectable;
                family.mPages[0].push_back(destination);
            }
            config.push_back(family);
        }
        return config;
    }
    /// The macro's entries reach parameters of any slot from now on.
    void UseAnySlotMacros()
    {
        mManager.SetMappingConfig(Config(-2));
        LoadSlots();
    }
    void LoadSlots()
    {
        for (uint32_t slot : {0u, 1u, 2u})
        {
            mManager.InitializeSlot(slot, kLookupInstrument);
            mManager.CommitSlot(slot);
        }
    }
    static ParamId Id(const std::string& name, uint32_t slot = 0) { return Parameters::Id(name, slot); }
    int32_t Entry(size_t entry, uint32_t slot = 0) const
    {
        return mManager.GetMappedParamId(Id("Macro1_Mapped" + std::to_string(entry + 1), slot),
                                         static_cast<int32_t>(slot));
    }

    Parameters mParameters;
    ParamMappingMgr mManager;
};

} // namespace Quenmar::WrapperLib::MacrosTest
