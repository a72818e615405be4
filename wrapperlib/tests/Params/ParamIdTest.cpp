#include "wrapperlib/src/Params/ParamId.h"

#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;

TEST(ParamIdTest, SlotIndexAndInternalBit)
{
    struct Case
    {
        ParamId id;
        bool internal;
        uint32_t slot;
        uint32_t inSlot;
    };
    for (const Case& c :
         {Case{0x80000005u, true, 0, 0x80000005u}, Case{2000003u, false, 2, 3},
          Case{2000003u | kInternalParamBit, true, 2, 3u | kInternalParamBit}, Case{0, false, 0, 0},
          Case{999999u, false, 0, 999999u}, Case{1000000u, false, 1, 0}})
    {
        EXPECT_EQ(IsInternalParamId(c.id), c.internal) << c.id;
        EXPECT_EQ(SlotOfParamId(c.id), c.slot) << c.id;
        EXPECT_EQ(GetInSlotParamIdx(c.id), c.inSlot) << c.id;
        EXPECT_EQ(MakeParamId(c.slot, c.inSlot), c.id) << c.id;
    }
    EXPECT_EQ(GetParamPosition(3u | kInternalParamBit), 3u);
}

TEST(ParamIdTest, MidiControllerHelperBlock)
{
    const uint32_t first = 500;
    EXPECT_FALSE(IsMidiCCHelperIndex(first, first - 1));
    EXPECT_TRUE(IsMidiCCHelperIndex(first, first));
    EXPECT_TRUE(IsMidiCCHelperIndex(first, first + 2079));
    EXPECT_FALSE(IsMidiCCHelperIndex(first, first + 2080));
    EXPECT_EQ(GetMidiCCHelperIndex(first, 0, 0), first);
    EXPECT_EQ(GetMidiCCHelperIndex(first, 2, kMidiCCPitchBend), first + 2 * 130 + 129);
    EXPECT_EQ(GetMidiCCHelperIndex(first, 15, kMidiCCPitchBend), first + 2079);
}

TEST(ParamIdTest, SlotNamePrefixes)
{
    EXPECT_EQ(GetSlotNamePrefixes(0), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(GetSlotNamePrefixes(2), std::make_pair(std::string("_Slot2_"), std::string("Part 2")));
}

TEST(ParamIdTest, ParseSlotParamName)
{
    struct Case
    {
        const char* text;
        uint32_t slot;
        const char* name;
    };
    for (const Case& c : {Case{"_Slot2_Cutoff", 2, "Cutoff"}, Case{"_Slot12_A_B", 12, "A_B"},
                          Case{"_Slot 1_Cutoff", 1, "Cutoff"}, Case{"_Slot2Cutoff", 0, "_Slot2Cutoff"},
                          Case{"_SlotX_Cutoff", 0, "_SlotX_Cutoff"}, Case{"_Slot2", 0, "_Slot2"},
                          Case{"_Slot_Cutoff", 0, "_Slot_Cutoff"}, Case{"Cutoff", 0, "Cutoff"},
                          Case{"_Slot99999999999_X", 0, "_Slot99999999999_X"}, Case{"_Slot2_", 2, ""}})
    {
        const auto [slot, name] = ParseSlotParamName(c.text);
        EXPECT_EQ(slot, c.slot) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
    }
    // A slot-qualified name round-trips.
    const std::string qualified = GetSlotNamePrefixes(1).first + "Osc1_Width";
    EXPECT_EQ(ParseSlotParamName(qualified), std::make_pair(1u, std::string("Osc1_Width")));
}
