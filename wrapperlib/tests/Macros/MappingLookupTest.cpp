// The GUI's look-ups and assignments on the mapping manager: the selected
// macro, assigning to its first free entry, selector menus, the saved-mapping
// checks of a preset and the configuration's parameter links. An instrument
// of these tests' own, loaded in the main slot and in part 1.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ItemList.h"

#include "Preset/PresetData.h"
#include "log/CLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

constexpr uint32_t kLookupInstrument = 94;
constexpr size_t kMacroValues = 8;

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
const std::vector<Row>& Rows()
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
        {"__HW_Mapped__0",  true,  kIsMappingParam,         "",               1, "",               -1},
        {"Macro Edited",    true,  0,                       "",               1, "",               -1},
        {"MapAssignModeOn", true,  0,                       "",               1, "",               -1},
        {"CurrentMapAssignTargetParamId", true, 0,          "",               1, "",               -1},
        {"MacroAssignedParamIdChanged",   true, 0,          "",               1, "",               -1},
    };
    return rows;
}
// clang-format on

void RegisterLookupInstrument()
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

    std::map<ParamId, float> mValues;
    std::map<ParamId, std::vector<uint8_t>> mData;
    std::map<ParamId, std::string> mTitles;
    std::vector<std::pair<int, ParamId>> mWrites;
};

/// The main slot and part 1 hold the instrument; a configuration offers
/// Cutoff, "-", Reso (not selectable), Drive and HW_Knob1 to the hardware family.
struct Rig
{
    Rig() : mManager(mParameters)
    {
        std::vector<MappingFamilyConfig> config;
        for (const char* name : {"Macro1_Mapped", "__HW_Mapped__"})
        {
            MappingFamilyConfig family;
            family.mName = name;
            family.mType = MappingType::Global;
            family.mSlotPrefixes = {"", "P1 ", "P2 "};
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
        mManager.SetMappingConfig(config);
        mManager.Init(kLookupInstrument);
        for (uint32_t slot : {0u, 1u})
        {
            mManager.InitializeSlot(slot, kLookupInstrument);
            mManager.CommitSlot(slot);
        }
        mManager.SetEnabled(true);
        mParameters.mValues[Id("CurrentMapAssignTargetParamId")] = -1.0f;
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

TEST(MappingLookup, TheSelectedMacroFollowsMacroEdited)
{
    Rig rig;
    struct Case
    {
        float mValue;
        int mMacro;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{0.124f, 0}, Case{0.125f, 1}, Case{0.99f, 7}, Case{1.0f, 7}})
    {
        rig.mParameters.mValues[Rig::Id("Macro Edited")] = c.mValue;
        EXPECT_EQ(rig.mManager.GetSelectedMacro(), c.mMacro) << c.mValue;
    }
    rig.mManager.SelectMacro(7);
    EXPECT_FLOAT_EQ(rig.mParameters.mValues[Rig::Id("Macro Edited")], 1.0f);
    rig.mManager.SelectMacro(2);
    EXPECT_FLOAT_EQ(rig.mParameters.mValues[Rig::Id("Macro Edited")], 2.0f / 7.0f);
    EXPECT_EQ(rig.mManager.GetSelectedMacro(), 2);
    // A parameter of one value selects the first macro; the maths has no place for 1 / 0.
    ParamDescriptor single;
    EXPECT_EQ(single.GetItemList().Size(), 0u);
}

TEST(MappingLookup, PointingAtAParameterFillsTheFirstPlaceOfTheFreeRunThatEndsTheMacro)
{
    struct Case
    {
        const char* mWhat;
        std::vector<const char*> mBefore; // targets of entries 1..3, "" unassigned
        const char* mPointed;
        std::vector<const char*> mAfter;
    };
    const std::vector<Case> cases = {
        {"entries 1 and 2 taken: entry 3", {"Cutoff", "Reso", ""}, "Drive", {"Cutoff", "Reso", "Drive"}},
        {"all free: entry 1", {"", "", ""}, "Drive", {"Drive", "", ""}},
        {"the last taken: nothing, though entry 1 is free", {"", "", "Reso"}, "Drive", {"", "", "Reso"}},
        {"a hole before the free run stays a hole", {"Cutoff", "", ""}, "Drive", {"Cutoff", "Drive", ""}},
        {"a parameter already on the macro stays where it is",
         {"Cutoff", "", ""},
         "Cutoff",
         {"Cutoff", "", ""}},
    };
    for (const Case& c : cases)
    {
        Rig rig;
        const ParamId macro = Rig::Id("Macro1");
        for (size_t i = 0; i < c.mBefore.size(); ++i)
            if (*c.mBefore[i] != '\0')
                rig.mManager.AssignMapping(macro, static_cast<int32_t>(Rig::Id(c.mBefore[i])),
                                           static_cast<int>(i));
        rig.mManager.AssignToSelectedMacro(static_cast<int32_t>(Rig::Id(c.mPointed)));
        for (size_t i = 0; i < c.mAfter.size(); ++i)
        {
            const int32_t expected = *c.mAfter[i] == '\0' ? -1 : static_cast<int32_t>(Rig::Id(c.mAfter[i]));
            EXPECT_EQ(rig.Entry(i), expected) << c.mWhat << ", entry " << i + 1;
        }
        EXPECT_EQ(rig.mManager.GetCurrentMapAssignTarget(),
                  std::string(c.mWhat).find("nothing") == std::string::npos
                      ? static_cast<int32_t>(Rig::Id(c.mPointed))
                      : -1)
            << c.mWhat;
    }
}

TEST(MappingLookup, APartsMacroRefusesAMainSlotParameter)
{
    Rig rig;
    rig.mManager.ChangeControllerTab(0, 1);
    rig.mManager.AssignToSelectedMacro(static_cast<int32_t>(Rig::Id("Cutoff", 0)));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rig.Entry(i, 1), -1);
    // Its own part's parameter is welcome.
    rig.mManager.AssignToSelectedMacro(static_cast<int32_t>(Rig::Id("Cutoff", 1)));
    EXPECT_EQ(rig.Entry(0, 1), static_cast<int32_t>(Rig::Id("Cutoff", 1)));
    EXPECT_EQ(rig.Entry(0, 0), -1) << "the main slot's macro is untouched";
}

TEST(MappingLookup, ATargetBelongsToOneMacroEntry)
{
    Rig rig;
    const ParamId macro = Rig::Id("Macro1");
    const int32_t cutoff = static_cast<int32_t>(Rig::Id("Cutoff"));
    rig.mManager.AssignMapping(macro, cutoff, 0);
    rig.mManager.AssignMapping(macro, cutoff, 2);
    EXPECT_EQ(rig.Entry(0), -1) << "the first entry gave the target up";
    EXPECT_EQ(rig.Entry(2), cutoff);
    rig.mManager.AssignMapping(macro, cutoff, -1);
    EXPECT_EQ(rig.Entry(2), cutoff) << "a macro has no single entry";
    EXPECT_FALSE(rig.mManager.IsParamMappedToMacro(macro)) << "a macro drives plain parameters";
}

TEST(MappingLookup, SelectorMenusNeverOfferDashOrUnselectableOrMacroDestinations)
{
    Rig rig;
    const std::vector<ParamMappingMgr::SelectableTarget> items =
        rig.mManager.GetSelectableTargets("HW_Knob1", true);
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.mName + "=" + item.mLabel + "/" + std::to_string(item.mTag));
    EXPECT_EQ(names, (std::vector<std::string>{"Cutoff=Cutoff/0", "Drive=Drive/0"}));
    EXPECT_TRUE(rig.mManager.GetSelectableTargets("Cutoff", true).empty()) << "not a control";
    EXPECT_TRUE(rig.mManager.GetSelectableTargets("Nothing", true).empty());

    // Choosing in the menu assigns; a name that is no parameter clears the entry.
    EXPECT_TRUE(rig.mManager.AssignFromSelector("HW_Knob1", "Drive", -1, 0));
    int32_t target = -1;
    ASSERT_TRUE(rig.mManager.GetParamMapping(Rig::Id("HW_Knob1"), target));
    EXPECT_EQ(target, static_cast<int32_t>(Rig::Id("Drive")));
    EXPECT_EQ(rig.mManager.GetMappedParamDisplayName(static_cast<int32_t>(Rig::Id("HW_Knob1")), false),
              "Drive");
    EXPECT_EQ(rig.mParameters.mTitles[Rig::Id("HW_Knob1")], "Drive")
        << "the control's title shows its target";
    EXPECT_TRUE(rig.mManager.IsDirectControl(Rig::Id("HW_Knob1")));
    EXPECT_FALSE(rig.mManager.AssignFromSelector("HW_Knob1", "-", -1, 0));
    EXPECT_FALSE(rig.mManager.GetParamMapping(Rig::Id("HW_Knob1"), target));

    // A control mapped to the macro reports the macro and is no direct control.
    EXPECT_TRUE(rig.mManager.AssignFromSelector("HW_Knob1", "Macro1", -1, 0));
    EXPECT_TRUE(rig.mManager.IsParamMappedToMacro(Rig::Id("HW_Knob1")));
    EXPECT_FALSE(rig.mManager.IsDirectControl(Rig::Id("HW_Knob1")));
    int macro = 0;
    ASSERT_TRUE(rig.mManager.GetMacroNumber(Rig::Id("HW_Knob1"), macro));
    EXPECT_EQ(macro, 1);
}

TEST(MappingLookup, APresetHasSavedMappingsOnlyWhenAValueSaysSo)
{
    using JuceQuenmarLib::PresetData;
    auto target = [](int32_t id)
    {
        std::string bytes(sizeof(id), '\0');
        std::memcpy(bytes.data(), &id, sizeof(id));
        return bytes;
    };
    PresetData unmapped;
    unmapped.mParams["_Slot1___Macro1"] = 0.0f;
    for (int macro = 1; macro <= 4; macro += 3)
        for (int entry = 1; entry <= 32; entry += 31)
            unmapped.mData["_Slot1_Macro" + std::to_string(macro) + "_Mapped" + std::to_string(entry)] =
                target(-1);
    EXPECT_FALSE(ParamMappingMgr::PresetHasSavedMacroMappings(unmapped, 1));

    PresetData moved = unmapped;
    moved.mParams["_Slot1___Macro1"] = 0.1f;
    EXPECT_TRUE(ParamMappingMgr::PresetHasSavedMacroMappings(moved, 1));
    EXPECT_FALSE(ParamMappingMgr::PresetHasSavedMacroMappings(moved, 2)) << "another slot's values";

    PresetData mappedLast = unmapped;
    mappedLast.mData["_Slot1_Macro4_Mapped32"] = target(12);
    EXPECT_TRUE(ParamMappingMgr::PresetHasSavedMacroMappings(mappedLast, 1));
    PresetData mainSlot;
    mainSlot.mData["Macro2_Mapped3"] = target(0);
    EXPECT_TRUE(ParamMappingMgr::PresetHasSavedMacroMappings(mainSlot, 0));

    PresetData hardware;
    hardware.mData["_Slot2___HW_Mapped__19"] = target(7);
    hardware.mData["__HW_Mapped__0"] = target(7);
    EXPECT_TRUE(ParamMappingMgr::PresetHasSavedHardwareMappings(hardware, 2));
    EXPECT_FALSE(ParamMappingMgr::PresetHasSavedHardwareMappings(hardware, 1));
    EXPECT_FALSE(ParamMappingMgr::PresetHasSavedHardwareMappings(hardware, 0)) << "the main slot has none";
    PresetData shortValue;
    shortValue.mData["_Slot1___HW_Mapped__0"] = "ab";
    EXPECT_FALSE(ParamMappingMgr::PresetHasSavedHardwareMappings(shortValue, 1))
        << "too short to hold a target";
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
