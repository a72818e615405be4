// The GUI's look-ups and assignments on the mapping manager: the selected
// macro, assigning to its first free entry, selector menus, the saved-mapping
// checks of a preset and the configuration's parameter links. An instrument
// of these tests' own, loaded in the main slot and in part 1.

#include "LookupFixture.h"
#include "UndoHistoryDouble.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ItemList.h"

#include "Preset/PresetData.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "log/CLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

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
    {
        Quenmar::Testing::SingletonLogCapture log;
        rig.mManager.AssignToSelectedMacro(static_cast<int32_t>(Rig::Id("Cutoff", 0)));
        EXPECT_EQ(log.Count("macro", "warning", "Cannot assign main parameter on a macro of a part."), 1);
    }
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

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

TEST(MappingLookup, ALinkSetsItsParameterOnlyWhileThatHoldsTheLinkedIfValue)
{
    struct Case
    {
        float mLinkedIf;
        float mModeBefore;
        float mModeAfter;
        float mDriveAfter; // the second link has no condition
    };
    const std::vector<Case> cases = {
        {0.5f, 0.5f, 0.9f, 0.3f},
        {0.5f, 0.4f, 0.4f, 0.3f},
        {0.5f, 0.50001f, 0.50001f, 0.3f},
        {-1.0f, 0.1f, 0.9f, 0.3f},
    };
    for (const Case& c : cases)
    {
        Rig rig;
        ParamMappingInstrumentData data;
        ParamLink link;
        link.mName = "Cutoff";
        link.mLinkedParam = "Mode";
        link.mLinkedIfValue = c.mLinkedIf;
        link.mLinkedValue = 0.9f;
        link.mLinkedParam2 = "Drive";
        link.mLinkedValue2 = 0.3f;
        data.mLinks.push_back(link);
        ParamLink other = link;
        other.mName = "Reso";
        other.mLinkedValue2 = 1.0f;
        data.mLinks.push_back(other);
        rig.mManager.SetInstrumentData(kLookupInstrument, data);
        rig.mParameters.mValues[Rig::Id("Mode")] = c.mModeBefore;
        rig.mParameters.mValues[Rig::Id("Drive")] = 0.0f;

        // Moving the hardware knob that drives the cutoff applies the cutoff's links.
        rig.mManager.AssignMapping(Rig::Id("HW_Knob1"), static_cast<int32_t>(Rig::Id("Cutoff")), -1);
        rig.mParameters.mValues[Rig::Id("Mode")] = c.mModeBefore;
        rig.mParameters.mValues[Rig::Id("Drive")] = 0.0f;
        rig.mManager.EditSingleMappingControl(OriginCode(ChangeOrigin::kHost), Rig::Id("HW_Knob1"),
                                              ParamValue(0.7f));
        EXPECT_FLOAT_EQ(rig.mParameters.mValues[Rig::Id("Mode")], c.mModeAfter)
            << c.mLinkedIf << " " << c.mModeBefore;
        EXPECT_FLOAT_EQ(rig.mParameters.mValues[Rig::Id("Drive")], c.mDriveAfter);
    }
}

TEST(MappingLookup, DisplayNamesFollowTheNameAndDisplayRules)
{
    Rig rig;
    ParamMappingInstrumentData data;
    data.mDisplays.push_back({"Drive", "Gain", "", 0});
    data.mNames.push_back({"Reso", "Macro1_Mapped3"});
    data.mNames.push_back({"Cutoff", "NoSuchParameter"});
    data.mDisplays.push_back({"Cutoff", "Brightness", "", 0});
    rig.mManager.SetInstrumentData(kLookupInstrument, data);
    const std::string text = "Resonance";
    rig.mParameters.mData[Rig::Id("Macro1_Mapped3")].assign(text.begin(), text.end());

    struct Case
    {
        const char* mParam;
        const char* mShown;
    };
    for (const Case& c : {Case{"Drive", "Gain"}, Case{"Reso", "Resonance"},
                          // A name rule without its text parameter skips the display rules.
                          Case{"Cutoff", "Cutoff"}, Case{"Mode", "Mode"}})
        EXPECT_EQ(rig.mManager.GetMappedParamDisplayName(static_cast<int32_t>(Rig::Id(c.mParam)), true),
                  c.mShown)
            << c.mParam;
    EXPECT_EQ(rig.mManager.GetMappedParamDisplayName(-1, true), "");
    // A control shows what it drives.
    rig.mManager.AssignMapping(Rig::Id("HW_Knob1"), static_cast<int32_t>(Rig::Id("Drive")), -1);
    EXPECT_EQ(rig.mManager.GetMappedParamDisplayName(static_cast<int32_t>(Rig::Id("HW_Knob1")), false),
              "Gain");
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

TEST(MappingLookup, UndoingAnAssignmentSelectsItsControlAgain)
{
    Rig rig;
    LambdaHistory history;
    rig.mManager.SetUndoSystem(&history);
    const ParamId knob = Rig::Id("HW_Knob1");
    rig.mManager.AssignMapping(knob, static_cast<int32_t>(Rig::Id("Drive")), -1);
    rig.mManager.AssignMapping(knob, static_cast<int32_t>(Rig::Id("Drive")), -1);
    ASSERT_EQ(history.mChanges.size(), 1u) << "the same target again is no change";
    EXPECT_EQ(history.mChanges[0].mName, "HW_Knob1 :  --> Drive");

    rig.mManager.SelectControlForAssignment(-1);
    history.Undo();
    int32_t target = -1;
    EXPECT_FALSE(rig.mManager.GetParamMapping(knob, target));
    EXPECT_EQ(rig.mManager.GetSelectedSource(), -1) << "nothing to assign from a control without target";
    history.Redo();
    ASSERT_TRUE(rig.mManager.GetParamMapping(knob, target));
    EXPECT_EQ(target, static_cast<int32_t>(Rig::Id("Drive")));
    EXPECT_EQ(rig.mManager.GetSelectedSource(), static_cast<int32_t>(Rig::Id("Drive")))
        << "the replay selected the control's target for assignment";
    EXPECT_EQ(history.mChanges.size(), 1u) << "replays record nothing";
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

TEST(MappingLookup, TheDumpDescribesAMappingChain)
{
    Rig rig;
    rig.mManager.AssignMapping(Rig::Id("HW_Knob1"), static_cast<int32_t>(Rig::Id("Macro1")), -1);
    std::ostringstream out;
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    rig.mManager.DumpParamMapping(Rig::Id("HW_Knob1"));
    rig.mManager.DumpParamMapping(Rig::Id("Cutoff"));
    std::cout.rdbuf(saved);
    EXPECT_EQ(out.str(), "ParamName: HW_Knob1 mappable : 1\n"
                         "Mapped: Macro1\n"
                         "Mapped - NbMapping: 3\n"
                         "Mapped - Mappable:1\n"
                         "MappedMapped: NONE\n"
                         "ParamName: Cutoff mappable : 0\n");
}

// The main slot's macro is made from the part's macro that the same
// hardware control drives.
TEST(MappingLookup, GeneratedMacrosTakeThePartMacroOnTheSameHardwareControl)
{
    Rig rig;
    rig.UseAnySlotMacros();
    // Local ids: the hardware family stores its targets within its slot.
    for (const uint32_t slot : {0u, 1u})
        rig.mParameters.SetData(Rig::Id("__HW_Mapped__0", slot), static_cast<int32_t>(Rig::Id("Macro1")));
    for (const uint32_t slot : {1u, 0u})
        rig.mManager.LoadCurrentSlot(4, slot);
    {
        Quenmar::Testing::SingletonLogCapture log;
        EXPECT_FALSE(rig.mManager.GenerateMacros(1, 1));
        EXPECT_EQ(log.LinesWith("Trying to generate macro at 1"), 1u);
    }
    EXPECT_EQ(rig.Entry(0), -1);
    EXPECT_TRUE(rig.mManager.GenerateMacros(1, std::nullopt));
    EXPECT_EQ(rig.Entry(0), static_cast<int32_t>(Rig::Id("Macro1", 1)));
    EXPECT_EQ(rig.mManager.GetCurrentSlot(), 0u);
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
