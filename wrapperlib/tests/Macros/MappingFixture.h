#pragma once

// The mapping tests' front end double and test instruments, and a mapping
// manager over a small instrument of the tests' own: two plain targets, a
// macro with two entries (amount, minimum and maximum each) and two hardware
// controls with direct entries.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ItemList.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::MacrosTest
{

constexpr uint32_t kInstrument = 93;

/// One parameter of a test instrument's description.
struct ParamRow
{
    const char* mName;
    bool mInternal;
    uint32_t mFlags;
    const char* mMappingParam;
    uint64_t mNbMapping;
    const char* mMappableParam;
    int32_t mMappingIndex;
    float mDefault = 0.0f;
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

/// The value strings of a "MIDI Controller" row: the controller models.
inline constexpr const char* kControllerNames[] = {"Generic", "Pad Deck", "Fader Deck"};

/// The value strings of rows of other names (two-valued switches...), by row name.
using RowValueStrings = std::map<std::string, std::vector<std::string>>;

/// Everything a registration puts in an instrument's description, as text.
inline std::string RowsSignature(const std::vector<ParamRow>& rows, size_t macroValues,
                                 const RowValueStrings& valueStrings)
{
    std::string text = std::to_string(macroValues);
    for (const ParamRow& row : rows)
        text += std::string("|") + row.mName + ',' + std::to_string(row.mInternal) + ',' +
                std::to_string(row.mFlags) + ',' + row.mMappingParam + ',' + std::to_string(row.mNbMapping) +
                ',' + row.mMappableParam + ',' + std::to_string(row.mMappingIndex) + ',' +
                std::to_string(row.mDefault);
    for (const auto& [name, strings] : valueStrings)
        for (const std::string& value : strings)
            text += "|" + name + '=' + value;
    return text;
}

/// Registers a test instrument once per program (descriptions are
/// process-wide and never removed); a "Macro Edited" row gets macroValues
/// value strings. A second registration of the id must bring the same rows:
/// with other rows, the cases that run later in the program would read the
/// first registrant's description, so that fails the case at once.
inline void RegisterRows(uint32_t instrument, const std::vector<ParamRow>& rows, size_t macroValues = 0,
                         const RowValueStrings& valueStrings = {})
{
    static std::map<uint32_t, std::string> registered;
    const std::string signature = RowsSignature(rows, macroValues, valueStrings);
    if (const auto found = registered.find(instrument); found != registered.end())
    {
        if (found->second != signature)
            ADD_FAILURE() << "test instrument " << instrument
                          << " is already registered with other rows: give each fixture an id of its own";
        return;
    }
    registered.emplace(instrument, signature);
    if (Contains(instrument))
    {
        ADD_FAILURE() << "test instrument " << instrument << " is already described outside RegisterRows";
        return;
    }
    AddInstrument(instrument);
    InstrumentParamDesc* description = GetInstrumentParamDesc(instrument);
    uint32_t vst = 0;
    uint32_t internal = 0;
    for (const ParamRow& row : rows)
    {
        ParamDescriptor d;
        d.mName = row.mName;
        d.mMappingFlags = row.mFlags;
        d.mMappingParam = row.mMappingParam;
        d.mNbMapping = row.mNbMapping;
        d.mMappableParam = row.mMappableParam;
        d.mMappingIndex = row.mMappingIndex;
        d.mDefaultValue = ParamValue(row.mDefault);
        if (d.mName == "MIDI Controller")
        {
            ItemList& items = d.CreateItemList(*description);
            for (const char* controller : kControllerNames)
                items.AddItem(controller, static_cast<int32_t>(items.Size()));
        }
        if (const auto strings = valueStrings.find(d.mName); strings != valueStrings.end())
        {
            ItemList& items = d.CreateItemList(*description);
            for (const std::string& text : strings->second)
                items.AddItem(text, static_cast<int32_t>(items.Size()));
        }
        if (d.mName == "Macro Edited" && macroValues > 0)
        {
            ItemList& items = d.CreateItemList(*description);
            for (size_t i = 0; i < macroValues; ++i)
                items.AddItem("Macro " + std::to_string(i + 1), static_cast<int32_t>(i));
        }
        description->AddDescriptor(d, row.mInternal ? (internal++ | kInternalParamBit) : vst++);
    }
}

/// The front end double over a test instrument: values and data bytes (a
/// mapping parameter without data reads unmapped), titles, host gestures and
/// a record of the writes. It notifies nobody.
class FrontEndDouble : public IParamManager
{
public:
    FrontEndDouble(uint32_t instrument, const std::vector<ParamRow>& rows, float missingValue)
        : mInstrument(instrument), mMissingValue(missingValue)
    {
        for (const ParamRow& row : rows)
            if ((row.mFlags & MappingFlags::kIsMappingParam) == 0 && row.mDefault != 0.0f)
                mValues[IdIn(instrument, row.mName)] = row.mDefault;
    }

    static ParamId IdIn(uint32_t instrument, const std::string& name, uint32_t slot = 0)
    {
        const std::optional<uint32_t> index = GetParamIdFromName(instrument, name);
        return index ? MakeParamId(slot, *index) : kInvalidParamId;
    }

    int RegisterController(ParamId, IParamListener*) override { return 100; }
    void UnregisterController(ParamId, IParamListener*) override {}
    const ParamDescriptor& GetDescriptor(ParamId id) const override
    {
        return GetInstrumentParamDesc(mInstrument)->GetDescriptor(GetInSlotParamIdx(id));
    }
    ParamBytes GetParamData(ParamId id) const override
    {
        const auto found = mData.find(id);
        if (found != mData.end())
            return {found->second.data(), found->second.size()};
        static const int32_t kUnmapped = -1;
        const bool mapping = (GetDescriptor(id).mMappingFlags & MappingFlags::kIsMappingParam) != 0;
        return mapping ? ParamBytes{reinterpret_cast<const uint8_t*>(&kUnmapped), sizeof(kUnmapped)}
                       : ParamBytes{nullptr, 0};
    }
    float GetParamFloatValue(ParamId id) const override
    {
        const auto found = mValues.find(id);
        if (found != mValues.end())
            return found->second;
        const bool known = id != kInvalidParamId && !GetDescriptor(id).mName.empty();
        return known ? 0.0f : mMissingValue;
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
    std::string GetParamValueText(ParamId id) const override
    {
        const auto found = mValueTexts.find(id);
        return found != mValueTexts.end() ? found->second : std::string();
    }
    void SetParamTitle(ParamId id, const std::string& title) override { mTitles[id] = title; }
    uint32_t SlotInstrument(uint32_t slot) const override { return slot < 3 ? mSlotInstruments[slot] : 0; }
    void BeginEdit(int, ParamId id) override { mGestures.push_back("begin " + GetDescriptor(id).mName); }
    void EndEdit(int, ParamId id) override { mGestures.push_back("end " + GetDescriptor(id).mName); }
    void ShowCurrentPartOnHardware() override { ++mPartsShownOnHardware; }

    void SetData(ParamId id, int32_t stored)
    {
        std::vector<uint8_t>& bytes = mData[id];
        bytes.resize(sizeof(stored));
        std::memcpy(bytes.data(), &stored, sizeof(stored));
    }

    std::map<ParamId, float> mValues;
    std::map<ParamId, std::vector<uint8_t>> mData;
    std::map<ParamId, std::string> mTitles;
    /// What GetParamValueText answers (empty for the others).
    std::map<ParamId, std::string> mValueTexts;
    std::vector<std::pair<int, ParamId>> mWrites;
    std::vector<std::string> mGestures;
    /// How often the current part was shown on the hardware controller.
    int mPartsShownOnHardware = 0;
    /// The instruments the front end reports per slot (0: none, the table's own is used).
    std::array<uint32_t, 3> mSlotInstruments{};

private:
    uint32_t mInstrument;
    /// What an unknown id reads.
    float mMissingValue;
};

/// The front end double over the small instrument.
class FakeFrontEnd : public FrontEndDouble
{
public:
    FakeFrontEnd()
        : FrontEndDouble((RegisterRows(kInstrument, InstrumentRows()), kInstrument), InstrumentRows(), -1.0f)
    {
    }
    static ParamId Id(const std::string& name) { return IdIn(kInstrument, name); }
    void Set(const std::string& name, float value) { mValues[Id(name)] = value; }
    float Get(const std::string& name) const { return GetParamFloatValue(Id(name)); }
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
