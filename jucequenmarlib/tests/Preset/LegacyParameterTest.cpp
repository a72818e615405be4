#include "PresetTestSupport.h"

#include "Preset/Legacy/LegacyParamAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace PresetTest;
using LegacyConversion::ReadMappingNumber;
using LegacyConversion::WriteMappingNumber;

std::string Number(std::uint32_t value)
{
    std::string bytes;
    WriteMappingNumber(bytes, value);
    return bytes;
}

PresetData Preset(std::int32_t instrument, const std::string& version, bool factory = false)
{
    PresetData preset;
    preset.mId.mInstrumentId = instrument;
    preset.mId.mInstrumentVersion = version;
    preset.mId.mIsFactory = factory;
    preset.mId.mName = "Old";
    preset.mId.mPack = "Pack";
    return preset;
}

float VibratoRemap(float v)
{
    const float n = v > 0.5f ? (std::exp((2.0f * v - 1.0f) * -3.5f) - 1.0f) * 342.41077f
                             : (std::exp((1.0f - 2.0f * v) * -3.5f) - 1.0f) * -342.41077f;
    return std::log(332.07083f - n + 1.0f) * 0.15384616f;
}

TEST(LegacyParameters, AlgorithmGridMovesToThirtyFirsts)
{
    const struct
    {
        float mBefore;
        float mAfter;
    } cases[] = {{0.5f, 16 * 0.032258064f}, {0.032258064f, 0.032258064f}, {0.3f, 0.3f}};
    for (const auto& c : cases)
    {
        PresetData preset = Preset(25, "1.0.0");
        preset.mParams["Algorithm"] = c.mBefore;
        preset.ConvertLegacyParameters(0);
        EXPECT_FLOAT_EQ(preset.mParams["Algorithm"], c.mAfter) << c.mBefore;
    }
    PresetData without = Preset(25, "1.0.0");
    without.ConvertLegacyParameters(0);
    EXPECT_EQ(without.mParams.count("Algorithm"), 0u);
}

TEST(LegacyParameters, CompressorInstrumentByVersion)
{
    const struct
    {
        const char* mVersion;
        bool mGain;
        bool mVibrato;
    } cases[] = {{"0.90.1", true, true}, {"0.90.2", false, true}, {"0.90.6", false, false}};
    for (const auto& c : cases)
    {
        PresetData preset = Preset(51, c.mVersion);
        preset.mParams["FX1_Compressor_InputGain"] = 0.6f;
        preset.mParams["Vibrato_Depth"] = 0.7f;
        preset.ConvertLegacyParameters(0);
        EXPECT_FLOAT_EQ(preset.mParams["FX1_Compressor_InputGain"], c.mGain ? 0.7f : 0.6f) << c.mVersion;
        EXPECT_FLOAT_EQ(preset.mParams["Vibrato_Depth"], c.mVibrato ? VibratoRemap(0.7f) : 0.7f)
            << c.mVersion;
    }
}

// A part pass converts the part's own entries (slot prefix) and leaves the
// host's parameters of the same name alone.
TEST(LegacyParameters, PartPassRewritesThePartNotTheHost)
{
    PresetData host = Preset(60, "5.0.0");
    host.mId.mMode = 1;
    host.mChildren.resize(1);
    host.mChildren[0].mInstrumentId = 51;
    host.mChildren[0].mInstrumentVersion = "0.90.1";
    host.mParams["FX1_Compressor_InputGain"] = 0.6f;
    host.mParams["_Slot1_FX1_Compressor_InputGain"] = 0.6f;
    host.mParams["Algorithm"] = 0.5f;
    host.ConvertLegacyParameters(1);
    EXPECT_FLOAT_EQ(host.mParams["FX1_Compressor_InputGain"], 0.6f);
    EXPECT_FLOAT_EQ(host.mParams["_Slot1_FX1_Compressor_InputGain"], 0.7f);
    EXPECT_FLOAT_EQ(host.mParams["Algorithm"], 0.5f);
}

TEST(LegacyParameters, FactoryFixesOfAPartUseItsPrefix)
{
    PresetData host = Preset(60, "5.0.0", true);
    host.mId.mMode = 1;
    host.mChildren.resize(2);
    host.mChildren[1].mInstrumentId = 38;
    host.mParams["Chorus Upper"] = 0.0f;
    host.mParams["Organ Chorus Type"] = 0.4f;
    host.mParams["_Slot2_Chorus Upper"] = 0.0f;
    host.mParams["_Slot2_Organ Chorus Type"] = 0.4f;
    host.ConvertLegacyParameters(2);
    EXPECT_FLOAT_EQ(host.mParams["Organ Chorus Type"], 0.4f);
    EXPECT_FLOAT_EQ(host.mParams["_Slot2_Organ Chorus Type"], 0.0f);
}

TEST(LegacyParameters, HostMacroNamesMoveUnderTheReservedPrefix)
{
    for (const char* version : {"4.89.9", "4.90.0"})
    {
        PresetData preset = Preset(60, version);
        preset.mParams["Macro2"] = 0.3f;
        preset.mData["Macro2_Name"] = "Cutoff";
        preset.ConvertLegacyParameters(0);
        const bool old = std::string(version) == "4.89.9";
        EXPECT_EQ(preset.mParams.count("__Macro2"), old ? 1u : 0u) << version;
        EXPECT_EQ(preset.mParams.count("Macro2"), old ? 0u : 1u) << version;
        EXPECT_EQ(preset.mData.count("__Macro2_Name"), old ? 1u : 0u) << version;
    }
}

TEST(LegacyParameters, FactoryFilterFmSetsOnlyTheFirstFreeInput)
{
    PresetData preset = Preset(2, "1.0.0", true);
    preset.mParams["IN_FM2_FILTRE1"] = 0.0f;
    preset.mParams["IN_FM3_FILTRE1"] = 0.0f;
    preset.ConvertLegacyParameters(0);
    EXPECT_FLOAT_EQ(preset.mParams["IN_FM2_FILTRE1"], 95.0f / 159.0f);
    EXPECT_FLOAT_EQ(preset.mParams["IN_FM3_FILTRE1"], 0.0f);
    EXPECT_FLOAT_EQ(preset.mParams["AMOUNT_FM2_FILTRE1"], 0.5f);
}

TEST(LegacyParameters, ModulationSlotWithoutAFreeSlotStaysUnchanged)
{
    PresetData preset = Preset(3, "1.0.0", true);
    for (int i = 1; i <= 8; ++i)
        preset.mParams["MODULATION0" + std::to_string(i) + "_INPUT"] = 0.1f;
    const auto before = preset.mParams;
    preset.ConvertLegacyParameters(0);
    for (const auto& [name, value] : before)
        EXPECT_FLOAT_EQ(preset.mParams[name], value) << name;
    EXPECT_EQ(preset.mParams.count("MODULATION01_AMOUNT"), 0u);
}

TEST(LegacyParameters, OldUserMappingsAreRebased)
{
    const struct
    {
        bool mFactory;
        std::uint32_t mStored;
        std::uint32_t mExpected;
    } cases[] = {{false, 120, 0x80000000u + 12}, {false, 133, 133}, {true, 120, 120}};
    for (const auto& c : cases)
    {
        PresetData preset = Preset(11, "2.5.1", c.mFactory);
        preset.mData["__Mapped__3"] = Number(c.mStored);
        preset.ConvertLegacyParameters(0);
        EXPECT_EQ(ReadMappingNumber(preset.mData["__Mapped__3"]), c.mExpected) << c.mStored;
    }
}

TEST(LegacyParameters, MacroMappingsAreRetargetedAndShifted)
{
    PresetData shifted = Preset(68, "0.90.0");
    shifted.mData["Macro2_Mapped1"] = Number(135);
    shifted.mData["Macro2_Mapped2"] = Number(0xFFFFFFFFu);
    shifted.ConvertLegacyParameters(0);
    EXPECT_EQ(ReadMappingNumber(shifted.mData["Macro2_Mapped1"]), 138u);
    EXPECT_EQ(ReadMappingNumber(shifted.mData["Macro2_Mapped2"]), 0xFFFFFFFFu);

    PresetData retargeted = Preset(52, "1.1.1");
    retargeted.mData["Macro4_Mapped3"] = Number(0x80000000u + 10454);
    retargeted.ConvertLegacyParameters(0);
    EXPECT_EQ(ReadMappingNumber(retargeted.mData["Macro4_Mapped3"]), 0x80000000u + 32);

    PresetData shortValue = Preset(52, "1.1.1");
    shortValue.mData["Macro4_Mapped3"] = "ab";
    shortValue.ConvertLegacyParameters(0);
    EXPECT_EQ(shortValue.mData["Macro4_Mapped3"], "ab");
}

// The host's effect mix is raised once per preset, not once per pass.
TEST(LegacyParameters, HostEffectMixIsRaisedOnce)
{
    PresetData host = Preset(60, "5.4.2");
    host.mId.mMode = 1;
    host.mChildren.resize(2);
    for (PresetDataId& child : host.mChildren)
    {
        child.mInstrumentId = 5;
        child.mInstrumentVersion = "5.4.2";
    }
    host.mParams["FX1_SELECTOR"] = 9.5f / 13.0f;
    host.mParams["FX1_Dry_Wet"] = 0.3f;
    host.ApplyLegacyConversions();
    EXPECT_FLOAT_EQ(host.mParams["FX1_Dry_Wet"], 0.6f);
}

TEST(LegacyParameters, PartWithoutInstrumentIsSkipped)
{
    PresetData host = Preset(60, "5.0.0");
    host.mChildren.resize(1);
    host.mParams["_Slot1_Algorithm"] = 0.5f;
    host.ConvertLegacyParameters(1);
    EXPECT_EQ(host.mParams.size(), 1u);
}

// A file saved by an old version reads back converted when asked.
TEST(LegacyParameters, OldFileIsConvertedOnRead)
{
    TempFolder folder;
    PresetData old = Preset(51, "0.90.1");
    old.mId.mLegacyType = "Bass";
    old.mId.mLegacyTags = {"Short"};
    old.mParams["FX2_Compressor_InputGain"] = 0.9f;
    const boost::filesystem::path file = folder.Path() / "Old";
    ASSERT_TRUE(PresetData::WritePresetFile(file, old));

    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(file, read, PresetData::eReadConvert));
    EXPECT_FLOAT_EQ(read.mParams["FX2_Compressor_InputGain"], 1.0f);
    EXPECT_EQ(read.mId.mSubtype, "Plucked Bass");

    PresetData plain;
    ASSERT_TRUE(PresetData::ReadPresetFile(file, plain, 0));
    EXPECT_FLOAT_EQ(plain.mParams["FX2_Compressor_InputGain"], 0.9f);
}

TEST(PresetMacros, RemoveMacrosOfOneSlot)
{
    PresetData host = Preset(60, "5.0.0");
    host.mParams["_Slot2___Macro1"] = 0.1f;
    host.mData["_Slot2___HW_Mapped__19"] = Number(1);
    host.mData["_Slot1___HW_Mapped__19"] = Number(1);
    host.mParams["__Macro1"] = 0.2f;
    EXPECT_TRUE(host.RemoveMacrosParameters(2));
    EXPECT_EQ(host.mParams.count("_Slot2___Macro1"), 0u);
    EXPECT_EQ(host.mData.count("_Slot2___HW_Mapped__19"), 0u);
    EXPECT_EQ(host.mData.count("_Slot1___HW_Mapped__19"), 1u);
    EXPECT_EQ(host.mParams.count("__Macro1"), 1u);
    EXPECT_FALSE(host.RemoveMacrosParameters(0, 4));
    EXPECT_FALSE(Preset(5, "").RemoveMacrosParameters(0));
}

TEST(PresetMacros, NamesAndReservedKeys)
{
    PresetData preset = Preset(5, "");
    preset.mData["__Macro1_Name"] = "FILTER";
    preset.mData["__Macro2_Name"] = "fX";
    preset.mData["__Macro3_Name"] = "";
    preset.mData["a__STATE__RESERVED__b"] = "x";
    preset.mParams["p__STATE__RESERVED__"] = 1.0f;
    preset.NormalizeMacroNames();
    EXPECT_EQ(preset.mData["__Macro1_Name"], "Filter");
    EXPECT_EQ(preset.mData["__Macro2_Name"], "FX");
    EXPECT_EQ(preset.mData["__Macro3_Name"], "");
    EXPECT_TRUE(preset.RemoveReservedStateKeys());
    EXPECT_EQ(preset.mData.count("a__STATE__RESERVED__b"), 0u);
    EXPECT_EQ(preset.mParams.count("p__STATE__RESERVED__"), 1u);
    preset.SetDefaultMacroNames(3);
    EXPECT_EQ(preset.mData["__Macro4_Name"], "Movement");
    EXPECT_EQ(preset.mData["__Macro1_Name"], "Filter");
}

} // namespace
