// Single and host (multi) forms of a preset, variations and comparison.

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace PresetTest;

std::string Int32Bytes(std::int32_t value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

PresetData Single(const std::string& name)
{
    PresetData preset;
    preset.mId.mInstrumentId = 5;
    preset.mId.mName = name;
    preset.mId.mPack = "Pack";
    preset.mParams["Cutoff"] = 0.3f;
    preset.mData["__HW_Mapped__0"] = Int32Bytes(4);
    preset.mData["__HW_Mapped__1"] = Int32Bytes(-1);
    return preset;
}

TEST(PresetForms, SingleWrappedInASlotComesBackUnchanged)
{
    for (unsigned slot : {1u, 2u})
    {
        const PresetData original = Single("Bass");
        PresetData host = original;
        ASSERT_TRUE(host.ConvertPresetToCorvaneSlot(slot, 1));
        const std::string prefix = "_Slot" + std::to_string(slot) + "_";
        EXPECT_EQ(host.mId.mInstrumentId, 60);
        EXPECT_EQ(host.mParams.count(prefix + "Cutoff"), 1u) << slot;
        EXPECT_EQ(host.mData[prefix + "__HW_Mapped__0"], Int32Bytes(slot == 2 ? 24 : 4)) << slot;

        ASSERT_TRUE(host.ConvertCorvaneSlotToPluginSingle(slot, false)) << slot;
        EXPECT_EQ(host.mId.mName, "Bass");
        EXPECT_EQ(host.mId.mInstrumentId, 5);
        EXPECT_EQ(host.mParams, original.mParams) << slot;
        EXPECT_EQ(host.mData, original.mData) << slot;
    }
}

TEST(PresetForms, ExtractingASlotIsRefusedWhereItCannotWork)
{
    PresetData single = Single("Bass");
    PresetData hostSingle = single;
    ASSERT_TRUE(hostSingle.ConvertPresetToCorvaneSlot(1, 0));
    // The refusal of slot 0 is a plain notice; the others are located errors.
    const struct
    {
        const char* mLabel;
        PresetData mPreset;
        unsigned mSlot;
        int mLevel;
        const char* mMessage;
    } cases[] = {
        {"slot 0", hostSingle, 0, Quenmar::LogLevel::Info, "Cannot convert slot 0 (Not supported) - "},
        {"not a host preset", single, 1, Quenmar::LogLevel::Error, "Can convert ONLY corvane - "},
        {"second slot of a host single", hostSingle, 2, Quenmar::LogLevel::Error,
         "Cannot convert slot 2 as the current slot is a Single - "},
        {"slot beyond the parts",
         [&]
         {
             PresetData p = hostSingle;
             p.mChildren.resize(1);
             p.mId.mMode = 1;
             return p;
         }(),
         2, Quenmar::LogLevel::Error,
         "Trying to extract slot 2 to single when preset only has 1 children - "},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        PresetData preset = c.mPreset;
        EXPECT_FALSE(preset.ConvertCorvaneSlotToPluginSingle(c.mSlot, false)) << c.mLabel;
        EXPECT_TRUE(preset == c.mPreset) << c.mLabel;
        ASSERT_EQ(log.Count(), 1u) << c.mLabel;
        const LogCapture::Line line = log.Lines().front();
        EXPECT_EQ(line.mLevel, c.mLevel) << c.mLabel;
        const std::size_t at = line.mText.find(c.mMessage);
        ASSERT_NE(at, std::string::npos) << line.mText;
        EXPECT_EQ(at == 0, c.mLevel == Quenmar::LogLevel::Info) << line.mText;
        EXPECT_EQ(line.mText.substr(at + std::strlen(c.mMessage)), c.mPreset.mId.ToDebugString()) << c.mLabel;
    }
}

TEST(PresetForms, KeepingNameAndPackOfAHostSingle)
{
    PresetData host = Single("Inner");
    ASSERT_TRUE(host.ConvertPresetToCorvaneSlot(1, 0));
    host.mId.mName = "Outer";
    host.mId.mPack = "HostPack";
    PresetData kept = host;
    ASSERT_TRUE(kept.ConvertCorvaneSlotToPluginSingle(1, true));
    EXPECT_EQ(kept.mId.mName, "Outer");
    EXPECT_EQ(kept.mId.mPack, "HostPack");
    ASSERT_TRUE(host.ConvertCorvaneSlotToPluginSingle(1, false));
    EXPECT_EQ(host.mId.mName, "Inner");
}

TEST(PresetForms, VariationIndexFollowsItsParameter)
{
    const struct
    {
        float mValue;
        std::int32_t mIndex;
    } cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 1}, {1.0f, 1}};
    for (const auto& c : cases)
    {
        PresetData preset;
        preset.mId.mInstrumentId = 15; // Stereo, Mono
        preset.mParams["Variations"] = c.mValue;
        preset.mId.mVariationIdx = 1 - c.mIndex;
        EXPECT_FALSE(preset.IsVariationConsistent(0)) << c.mValue;
        EXPECT_TRUE(preset.FixVariationIndex(0)) << c.mValue;
        EXPECT_EQ(preset.mId.mVariationIdx, c.mIndex) << c.mValue;
        EXPECT_TRUE(preset.IsVariationConsistent(0)) << c.mValue;
    }
    PresetData missing;
    missing.mId.mInstrumentId = 15;
    EXPECT_FALSE(missing.UpdateVariationIndex());
}

TEST(PresetForms, ComparisonLooksAtIdentityValuesDataAndParts)
{
    const PresetData base = Single("Lead");
    const struct
    {
        const char* mLabel;
        void (*mChange)(PresetData&);
        bool mDiffers;
    } cases[] = {
        {"same", [](PresetData&) {}, false},
        {"value within tolerance", [](PresetData& p) { p.mParams["Cutoff"] += 5e-6f; }, false},
        {"value beyond tolerance", [](PresetData& p) { p.mParams["Cutoff"] += 1e-4f; }, true},
        {"extra parameter", [](PresetData& p) { p.mParams["Res"] = 0.0f; }, true},
        {"data", [](PresetData& p) { p.mData["__HW_Mapped__0"] = Int32Bytes(5); }, true},
        {"name", [](PresetData& p) { p.mId.mName = "Other"; }, true},
        {"part", [](PresetData& p) { p.mChildren.resize(1); }, true},
    };
    for (const auto& c : cases)
    {
        PresetData changed = base;
        c.mChange(changed);
        EXPECT_EQ(changed != base, c.mDiffers) << c.mLabel;
    }
}

} // namespace

namespace
{
TEST(PresetForms, ReplacingAndRemovingParts)
{
    PresetData host = Single("One");
    ASSERT_TRUE(host.ConvertPresetToCorvaneSlot(1, 1));
    host.mParams["HostLevel"] = 0.9f;
    PresetData second = Single("Two");
    second.mId.mInstrumentId = 7;
    second.mData["__HW_Mapped__0"] = Int32Bytes(3);
    ASSERT_TRUE(host.ReplaceCorvaneSlotWithPluginSingle(second, 2));
    EXPECT_EQ(host.mChildren.size(), 2u);
    EXPECT_EQ(host.mId.mInstrumentPart2, 7);
    EXPECT_EQ(host.mData["_Slot2___HW_Mapped__0"], Int32Bytes(3)); // copied unchanged
    EXPECT_FLOAT_EQ(host.mParams["HostLevel"], 0.9f);

    PresetData refused = host;
    EXPECT_FALSE(refused.ReplaceCorvaneSlotWithPluginSingle(host, 2)); // a host as source
    refused.mId.mMode = 0;
    EXPECT_FALSE(refused.ReplaceCorvaneSlotWithPluginSingle(second, 2));

    ASSERT_TRUE(host.RemoveSlot(2));
    EXPECT_EQ(host.mChildren.size(), 2u);
    EXPECT_EQ(host.mChildren[1].mName, "");
    EXPECT_EQ(host.mId.mInstrumentPart2, 0);
    EXPECT_EQ(host.mId.mInstrumentPart2VariationIdx, -1);
    EXPECT_EQ(host.mParams.count("_Slot2_Cutoff"), 0u);
    EXPECT_EQ(host.mParams.count("_Slot1_Cutoff"), 1u);
    EXPECT_FALSE(host.RemoveSlot(3));
    EXPECT_FALSE(Single("S").RemoveSlot(1));
}

TEST(PresetForms, EffectSelectorsFollowThePartInstrument)
{
    const struct
    {
        std::int32_t mPart;
        float mFirst;
        float mSecond;
    } cases[] = {{0, 0.0f, 0.0f},
                 {9, 0.5f, 4 * 0.083333336f},
                 {38, 1.0f / 3.0f, 7 * 0.083333336f},
                 {13, 5.0f / 12.0f, 4 * 0.083333336f},
                 {17, 5.0f / 12.0f, 6 * 0.083333336f},
                 {5, 5.0f / 12.0f, 7 * 0.083333336f}};
    for (const auto& c : cases)
    {
        PresetData host;
        host.mId.mInstrumentId = 60;
        host.mChildren.resize(1);
        host.mChildren[0].mInstrumentId = c.mPart;
        ASSERT_TRUE(host.ConvertFxSelectors());
        EXPECT_FLOAT_EQ(host.mParams["FX1_SELECTOR"], c.mFirst) << c.mPart;
        EXPECT_FLOAT_EQ(host.mParams["FX2_SELECTOR"], c.mSecond) << c.mPart;
    }
    PresetData empty;
    empty.mId.mInstrumentId = 60;
    EXPECT_FALSE(empty.ConvertFxSelectors());
    EXPECT_TRUE(empty.mParams.empty());
}
} // namespace

namespace
{
TEST(PresetForms, MetadataFixes)
{
    PresetDataId id;
    id.mInstrumentId = 5;
    id.mCharacteristics = {{"Characteristics", {"Analog", "Shiny", "Analog"}}, {"Moods", {"Shiny"}}};
    EXPECT_TRUE(id.FilterCharacteristics());
    EXPECT_EQ(id.mCharacteristics["Characteristics"], (std::vector<std::string>{"Analog", "Analog"}));
    EXPECT_EQ(id.mCharacteristics["Moods"], std::vector<std::string>{"Shiny"});

    constexpr std::int32_t kInstrument = 5;
    constexpr std::int32_t kEffect = 15;
    const struct
    {
        std::int32_t mInstrument;
        const char* mType;
        const char* mSubtype;
        bool mChanged;
        const char* mExpected;
    } cases[] = {{kInstrument, "Lead", "Sub Bass", true, "Bass"},
                 {kInstrument, "Bass", "Sub Bass", false, "Bass"},
                 {kInstrument, "Pad", "Nothing", false, "Pad"},
                 // A subtype two types list keeps the preset's own type.
                 {kEffect, "Delay", "Doubler", false, "Delay"},
                 {kEffect, "Pitch", "Doubler", false, "Pitch"},
                 {kEffect, "Reverb", "Doubler", true, "Delay"}};
    for (const auto& c : cases)
    {
        PresetDataId typed;
        typed.mInstrumentId = c.mInstrument;
        typed.mType = c.mType;
        typed.mSubtype = c.mSubtype;
        EXPECT_EQ(typed.UpdateTypeFromSubtype(), c.mChanged) << c.mSubtype;
        EXPECT_EQ(typed.mType, c.mExpected) << c.mSubtype;
    }
}
} // namespace
