// Assigning targets to mapping entries: the target keeps its value, a target
// belongs to one macro entry only, and every assignment can be undone.

#include "MappingFixture.h"

#include "UndoHistoryDouble.h"

#include <gtest/gtest.h>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

std::string Entries(MappingRig& rig)
{
    std::string text;
    for (const char* entry : {"Macro1_Mapped1", "Macro1_Mapped2", "__HW_Mapped__0"})
    {
        const int32_t target = rig.mManager.GetMappedParamId(MappingRig::Id(entry), -2);
        text += std::string(entry) + "=" +
                (target == -1 ? std::string("-")
                              : rig.mFrontEnd.GetDescriptor(static_cast<ParamId>(target)).mName) +
                " ";
    }
    return text;
}

TEST(MappingAssign, AssignmentsKeepTheSoundMoveBetweenEntriesAndUndo)
{
    MappingRig rig;
    LambdaHistory history;
    rig.mManager.SetUndoSystem(&history);
    const ParamId macro = MappingRig::Id("Macro1");

    rig.mManager.AssignMapping(macro, static_cast<int32_t>(MappingRig::Id("Cutoff")), 0);
    EXPECT_EQ(Entries(rig), "Macro1_Mapped1=Cutoff Macro1_Mapped2=- __HW_Mapped__0=- ");
    // The cutoff keeps its value: the knob goes where the full range gives it.
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Cutoff"), 0.2f);
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Macro1"), 0.2f);
    ASSERT_EQ(history.mChanges.size(), 1u);
    EXPECT_EQ(history.mChanges[0].mName, "Macro1 :  --> Cutoff");

    // The same target on the other entry leaves the first one.
    rig.mManager.AssignMapping(macro, static_cast<int32_t>(MappingRig::Id("Cutoff")), 1);
    EXPECT_EQ(Entries(rig), "Macro1_Mapped1=- Macro1_Mapped2=Cutoff __HW_Mapped__0=- ");

    // A hardware control's single entry.
    rig.mManager.AssignMapping(MappingRig::Id("HW_Knob1"), static_cast<int32_t>(MappingRig::Id("Reso")), -1);
    EXPECT_EQ(Entries(rig), "Macro1_Mapped1=- Macro1_Mapped2=Cutoff __HW_Mapped__0=Reso ");
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("Reso"), 0.4f);

    while (history.CanUndo())
        history.Undo();
    EXPECT_EQ(Entries(rig), "Macro1_Mapped1=- Macro1_Mapped2=- __HW_Mapped__0=- ");
    while (history.CanRedo())
        history.Redo();
    EXPECT_EQ(Entries(rig), "Macro1_Mapped1=- Macro1_Mapped2=Cutoff __HW_Mapped__0=Reso ");
    // Undo and redo recorded nothing of their own.
    EXPECT_EQ(history.mChanges.size(), 4u);

    // The audio thread sees the last assignment.
    MappingValuePairs out;
    MappingValuePairs bases;
    out.reserve(8);
    bases.reserve(8);
    rig.mManager.ComputeMappedValues(macro, ParamValue(1.0f), MappingValueTables{}, out, bases);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, MappingRig::Id("Cutoff"));
    EXPECT_EQ(rig.mManager.FindParamMapping(MappingRig::Id("HW_Knob1")), MappingRig::Id("Reso"));

    // A macro has no "only entry"; an entry past the last does nothing.
    rig.mManager.AssignMapping(macro, static_cast<int32_t>(MappingRig::Id("Reso")), -1);
    rig.mManager.AssignMapping(macro, static_cast<int32_t>(MappingRig::Id("Reso")), 2);
    EXPECT_EQ(Entries(rig), "Macro1_Mapped1=- Macro1_Mapped2=Cutoff __HW_Mapped__0=Reso ");
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

TEST(MappingAssign, LeavingAssignModeTwiceLeavesTheSameStateAsOnce)
{
    // A new slot record is outside the slots and empty.
    const SlotMappingTable fresh;
    EXPECT_EQ(fresh.mSlot, 3u);
    EXPECT_EQ(fresh.mInstrument, 0u);
    EXPECT_TRUE(fresh.mFamilies.empty());

    MappingRig rig;
    EXPECT_FALSE(rig.mManager.IsMacroMapped(0));
    rig.mManager.AssignMapping(MappingRig::Id("Macro1"), static_cast<int32_t>(MappingRig::Id("Reso")), 1);
    EXPECT_TRUE(rig.mManager.IsMacroMapped(0));
    EXPECT_FALSE(rig.mManager.IsMacroMapped(1));

    rig.mManager.SetMappingActive(true);
    rig.mManager.SetCurrentMapAssignTarget(static_cast<int32_t>(MappingRig::Id("Reso")));
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("MapAssignModeOn"), 1.0f);
    EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("CurrentMapAssignTargetParamId"),
                    static_cast<float>(MappingRig::Id("Reso")));
    for (int time = 0; time < 2; ++time)
    {
        rig.mManager.SetMappingActive(false);
        rig.mManager.SetCurrentMapAssignTarget(-1);
        rig.mManager.NotifyMacroAssignedParamIdChanged(-1, false);
        EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("MapAssignModeOn"), 0.0f);
        EXPECT_FLOAT_EQ(rig.mFrontEnd.Get("CurrentMapAssignTargetParamId"), -1.0f);
        const std::vector<uint8_t>& bytes =
            rig.mFrontEnd.mData[MappingRig::Id("MacroAssignedParamIdChanged")];
        ASSERT_EQ(bytes.size(), 8u);
        int32_t words[2] = {0, 0};
        std::memcpy(words, bytes.data(), sizeof(words));
        EXPECT_EQ(words[0], -1);
        EXPECT_EQ(words[1], 0);
    }
}

// Macros whose entries reach internal parameters: only the macros the GUI's
// macro selector offers count, and only a target with the internal top bit.
TEST(MappingAssign, AMacroMappedToAnInternalParameterIsReportedOnlyForTheSelectorsMacros)
{
    // Instrument numbers no other test of this program registers.
    constexpr uint32_t kSelectorInstrument = 120;
    const struct
    {
        const char* what;
        size_t selectorValues; // 0: no "Macro Edited"
        int32_t stored;        // what the macro's second entry holds
        bool expected;
    } cases[] = {
        {"nothing mapped", 1, -1, false},
        {"a host parameter", 1, static_cast<int32_t>(FakeFrontEnd::Id("Cutoff")), false},
        {"an internal parameter", 1, static_cast<int32_t>(0x80000005u), true},
        {"an internal parameter, no selector", 0, static_cast<int32_t>(0x80000005u), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const uint32_t instrument = kSelectorInstrument + static_cast<uint32_t>(i);
        std::vector<ParamRow> rows = InstrumentRows();
        if (c.selectorValues > 0)
            rows.push_back({"Macro Edited", true, 0, "", 1, "", -1});
        RegisterRows(instrument, rows, c.selectorValues);
        FrontEndDouble frontEnd(instrument, rows, -1.0f);
        frontEnd.mSlotInstruments[0] = instrument;
        ParamMappingMgr manager(frontEnd);
        manager.Init(instrument);
        manager.InitializeSlot(0, instrument);
        manager.CommitSlot(0);
        manager.SetEnabled(true);
        frontEnd.SetData(FrontEndDouble::IdIn(instrument, "Macro1_Mapped2"), c.stored);
        EXPECT_EQ(manager.HasMacroMappedToInternalParam(), c.expected);
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
