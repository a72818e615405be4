#include "PresetTestSupport.h"

#include "Preset/Validation/InstrumentCheckers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
using namespace PresetTest;

struct Result
{
    std::vector<std::string> mWarnings;
    std::vector<std::string> mFailures;
    std::map<int, std::size_t> mTypes;
    bool mModified = false;
    PresetData mPreset;
};

Result Check(PresetData preset, bool modified = false)
{
    ValidationReport errors;
    ValidationReport warnings;
    Result result;
    result.mModified = modified;
    CheckInstrumentPreset(errors, warnings, preset, result.mModified);
    for (const auto& [type, issues] : warnings.GetIssues())
    {
        result.mTypes[type] += issues.size();
        for (const ValidationIssue& issue : issues)
            result.mWarnings.push_back(issue.mMessage);
    }
    for (const auto& [type, issues] : errors.GetIssues())
    {
        result.mTypes[type] += issues.size();
        for (const ValidationIssue& issue : issues)
            result.mFailures.push_back(issue.mMessage);
    }
    result.mPreset = std::move(preset);
    return result;
}

PresetData Preset(std::int32_t instrument, std::map<std::string, float> params = {})
{
    PresetData preset;
    preset.mId.mInstrumentId = instrument;
    preset.mId.mName = "P";
    preset.mParams = std::move(params);
    return preset;
}

TEST(InstrumentCheckers, OtherInstrumentsPassUntouched)
{
    const Result result = Check(Preset(2, {{"X", 0.3f}}));
    EXPECT_TRUE(result.mWarnings.empty());
    EXPECT_EQ(result.mPreset.mParams.size(), 1u);
}

TEST(InstrumentCheckers, OwnInstrumentWarnsAboutEmptyAmounts)
{
    const Result result = Check(Preset(5));
    EXPECT_EQ(result.mWarnings, std::vector<std::string>{"[Tarvex] P - Amount ADSR empty."});
    EXPECT_EQ(result.mPreset.mParams.size(), 6u); // five amounts and the mod wheel, read as 0
    const Result modWheel = Check(Preset(5, {{"AMOUNT_FM3_OSC1", 0.2f}, {"VST3_CtrlModWheel", 0.5f}}));
    EXPECT_EQ(modWheel.mWarnings, std::vector<std::string>{"[Tarvex] P - Mod Wheel activated 0.500000."});
}

TEST(InstrumentCheckers, EffectSlots)
{
    const auto slots = [](std::vector<float> values, std::map<std::string, float> switches)
    {
        PresetData preset = Preset(14, std::move(switches));
        for (std::size_t i = 0; i < values.size(); ++i)
            preset.mParams["FX " + std::to_string(i + 1)] = values[i];
        return preset;
    };
    const std::map<std::string, float> allOn = {{"Flanger On/Off", 1},
                                                {"Phaser On/Off", 1},
                                                {"Chorus On/Off", 1},
                                                {"Delay On/Off", 1},
                                                {"Overdrive On/Off", 1}};
    const Result all = Check(slots({0, 0.25f, 0.5f, 0.75f, 1}, allOn));
    EXPECT_EQ(all.mWarnings.size(), 1u);
    EXPECT_FALSE(all.mModified);

    const Result reorder = Check(slots(
        {0, 0.25f, 0.5f, 0.75f, 1}, {{"Flanger On/Off", 1}, {"Chorus On/Off", 1}, {"Overdrive On/Off", 1}}));
    EXPECT_TRUE(reorder.mModified);
    EXPECT_TRUE(reorder.mFailures.empty());
    const std::vector<float> expected = {0, 0.5f, 1, 0.25f, 0.75f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reorder.mPreset.mParams.at("FX " + std::to_string(i + 1)),
                  expected[static_cast<std::size_t>(i)]);

    const Result unknown =
        Check(slots({0, 0.25f, 0.3f, 0.75f, 1}, {{"Flanger On/Off", 1}, {"Phaser On/Off", 1}}));
    EXPECT_EQ(unknown.mTypes.at(41), 1u);

    const Result twice = Check(slots({0, 0.25f, 0.5f, 0.75f, 0}, {{"Flanger On/Off", 1}}));
    EXPECT_EQ(twice.mTypes.at(42), 1u);
    EXPECT_FALSE(twice.mModified);
}

TEST(InstrumentCheckers, ModulationRepairs)
{
    std::map<std::string, float> matrix;
    for (int n = 1; n <= 8; ++n)
        matrix["MODULATION0" + std::to_string(n) + "_INPUT"] = 0.1f;
    matrix["MODULATION02_INPUT"] = 0.8000001f;
    matrix["MODULATION06_INPUT"] = 0.8000001f;
    matrix["MODULATION07_INPUT"] = 0.8f; // not the free marker
    matrix["TRAPPE_MODUL"] = 1;
    const Result pellam = Check(Preset(3, matrix));
    ASSERT_FALSE(pellam.mWarnings.empty());
    EXPECT_NE(pellam.mWarnings[0].find("(Slot 6 Available)"), std::string::npos);
    EXPECT_EQ(pellam.mPreset.mParams.at("MODULATION06_INPUT"), 8.0f / 15.0f);
    EXPECT_TRUE(pellam.mModified);

    const Result already = Check(Preset(8), true);
    EXPECT_EQ(already.mWarnings.size(), 1u);
    EXPECT_TRUE(already.mFailures.empty());
    EXPECT_EQ(already.mPreset.mParams.at("Modulation 1 Source"), 0.0f);

    std::map<std::string, float> busy;
    for (int n = 1; n <= 8; ++n)
        busy["Modulation " + std::to_string(n) + " Source"] = 0.25f;
    const Result full = Check(Preset(8, busy));
    EXPECT_EQ(full.mFailures,
              std::vector<std::string>{"[Orvelle] P (failed). LFO not connected - no empty slot."});
}

TEST(InstrumentCheckers, HostGuidelinesAndVoiceLayouts)
{
    PresetData lorvento = Preset(22);
    lorvento.mId.mInstrumentVersion = "2.9";
    lorvento.mData["Highlight_A"] = "1";
    lorvento.mParams["VCA_Source"] = 20.5f / 29.0f; // version index 2: the mod wheel
    lorvento.mParams["Modulations_A_Macro 1_Amount"] = 0.5f;
    const Result guidelines = Check(lorvento);
    const std::vector<std::string> expected = {
        "[Lumeris] P - : Invalid number (2-8) of highlighted parameters. Current: 1.",
        "[Lumeris] P - : Macro2 is not assigned.", "[Lumeris] P - : Macro3 is not assigned.",
        "[Lumeris] P - : Macro4 is not assigned.", "[Lumeris] P - : Invalid FX configuration."};
    EXPECT_EQ(guidelines.mWarnings, expected);

    const Result unison = Check(Preset(51, {{"Polyphony", 0.15f}, {"UnisonNb", 0.4f}}));
    ASSERT_FALSE(unison.mWarnings.empty());
    EXPECT_NE(
        unison.mWarnings.back().find("Uni = 4 and poly = 2. You should consider changing the poly to 8"),
        std::string::npos);
    const Result largePoly = Check(Preset(51, {{"Polyphony", 0.85f}, {"UnisonNb", 0.4f}}));
    EXPECT_TRUE(largePoly.mWarnings.empty());

    PresetData voices = Preset(26);
    voices.mChildren.resize(9);
    EXPECT_TRUE(Check(voices).mWarnings.empty());

    PresetData host = Preset(60, {{"FX1_OnOff", 0}});
    host.mData["__Macro1_Name"] = "Cutoff";
    host.mData["_Slot1_Macro1_Mapped1"] = std::string("\xFF\xFF\xFF\xFF", 4);
    const Result hostResult = Check(host);
    EXPECT_EQ(
        hostResult.mWarnings,
        (std::vector<std::string>{"[Corvane] P - Macro 1 has a defined name but no assigned paramaters.",
                                  "[Corvane] P - : FX1_OnOff is OFF."}));
}

TEST(InstrumentCheckers, EqualizerAndEnvelopes)
{
    const Result eq = Check(Preset(28, {{"Equalizer Low Shelf Active", 1},
                                        {"Equalizer High Shelf Active", 1},
                                        {"Equalizer Band 1 Gain", 0.7f},
                                        {"Equalizer Band 1 Active", 1},
                                        {"Equalizer Band 2 Q", 0.1f},
                                        {"Equalizer Band 3 Q", 0.4f}}));
    EXPECT_EQ(eq.mWarnings,
              std::vector<std::string>{"[Pianeth] P - Bad Equalizer Band 3 Q default value -> set to 0.1f."});
    EXPECT_EQ(eq.mPreset.mParams.at("Equalizer Band 3 Q"), 0.1f);

    const Result kestrum = Check(Preset(13));
    EXPECT_TRUE(kestrum.mModified);
    EXPECT_EQ(kestrum.mPreset.mParams.at("Voice1_ModSlot1_src"), 11.0f * (1.0f / 27.0f));
    EXPECT_EQ(kestrum.mFailures.size(), 1u); // nothing reaches the second amplifier
}

} // namespace
