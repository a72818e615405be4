// States saved while the engine had a modulation matrix: each amount in use
// becomes a cable and an input amount of the same depth, or a log line.

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetArchive.h"
#include "Preset/PresetData.h"
#include "Preset/PresetLog.h"

#include "params/ValueTables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using namespace Quenmar::JuceQuenmarLib;

/// The cable position that patches engine source `source`.
float Cable(int source)
{
    return static_cast<float>(source + 2) / 64.0f;
}

struct Messages : PresetLog::IObserver
{
    std::vector<std::string> mLines;
    Messages() { PresetLog::SetObserver(this); }
    ~Messages() override { PresetLog::SetObserver(nullptr); }
    void OnMessage(std::string_view, int, const std::string& message) override { mLines.push_back(message); }
};

/// A state of this instrument as its archive holds it: parameter names and
/// their knob positions, some panel settings beside the matrix amounts.
PresetData State(const std::map<std::string, float>& params)
{
    PresetData state;
    state.mId.mInstrumentId = kProductInstrumentId;
    state.mId.mInstrumentVersion = "3.0.0";
    state.mId.mName = "Saved with the matrix";
    state.mParams = {{"Filter_Cutoff", 0.6f},
                     {"Osc1_FM1Amount", 1.0f},
                     {"Patch_Osc1Fm1", 1.0f / 64.0f},
                     {"Filter_FM1Amount", 0.2f}};
    for (const auto& [name, value] : params)
        state.mParams[name] = value;
    return state;
}

TEST(MatrixAmountConversion, AmountsInUseBecomeCablesOfTheSameDepth)
{
    const struct
    {
        const char* mAmount;
        float mStored;
        const char* mCable;
        const char* mInputAmount;
        int mSource;
        float mEngineAmount;
    } cases[] = {
        // Pitch: the matrix's 2 × depth octaves are 4 × amount on an oscillator input.
        {"Mod_LFO_Osc1Pitch", 0.9f, "Patch_Osc1Fm2", "Osc1_FM2Amount", 39, 0.4f},
        {"Mod_Env1_Osc2Pitch", 1.0f, "Patch_Osc2Fm2", "Osc2_FM2Amount", 16, 0.5f},
        {"Mod_Wheel_Osc3Pitch", 0.6f, "Patch_Osc3Fm2", "Osc3_FM2Amount", 60, 0.1f},
        // Cutoff: the matrix's 5 × depth octaves are 9 × amount on a filter input.
        {"Mod_Env2_Cutoff", 0.95f, "Patch_FilterFm2", "Filter_FM2Amount", 17, 0.5f},
        {"Mod_SH_Cutoff", 0.75f, "Patch_FilterFm2", "Filter_FM2Amount", 29, 0.5f * 5.0f / 9.0f},
        {"Mod_Velocity_Cutoff", 1.0f, "Patch_FilterFm2", "Filter_FM2Amount", 58, 5.0f / 9.0f},
    };
    for (const auto& c : cases)
    {
        PresetData state = State({{c.mAmount, c.mStored}});
        state.ApplyLegacyConversions();
        EXPECT_EQ(state.mParams.count(c.mAmount), 0u) << c.mAmount;
        EXPECT_FLOAT_EQ(state.mParams[c.mCable], Cable(c.mSource)) << c.mAmount;
        EXPECT_NEAR(
            Quenmar::Processor::Map(Quenmar::Processor::ValueTable::Amount, state.mParams[c.mInputAmount]),
            c.mEngineAmount, 1e-5f)
            << c.mAmount;
    }
}

TEST(MatrixAmountConversion, PairsOnOneDestinationTakeFreeInputsInTurn)
{
    // FM 3 is already in use: the two pairs take FM 2 and FM 4; a third has no input left.
    PresetData state = State({{"Osc1_FM3Amount", 0.3f},
                              {"Patch_Osc1Fm3", Cable(0)},
                              {"Mod_LFO_Osc1Pitch", 0.7f},
                              {"Mod_Env1_Osc1Pitch", 0.8f},
                              {"Mod_SH_Osc1Pitch", 0.9f}});
    Messages messages;
    state.ApplyLegacyConversions();
    EXPECT_FLOAT_EQ(state.mParams["Patch_Osc1Fm2"], Cable(39));
    EXPECT_FLOAT_EQ(state.mParams["Patch_Osc1Fm3"], Cable(0));
    EXPECT_FLOAT_EQ(state.mParams["Osc1_FM3Amount"], 0.3f);
    EXPECT_FLOAT_EQ(state.mParams["Patch_Osc1Fm4"], Cable(16));
    ASSERT_EQ(messages.mLines.size(), 1u);
    EXPECT_NE(messages.mLines[0].find("Mod_SH_Osc1Pitch"), std::string::npos) << messages.mLines[0];
}

TEST(MatrixAmountConversion, PairsNoInputCarriesAreDroppedWithOneLineEach)
{
    const char* dropped[] = {"Mod_LFO_Osc1Width", "Mod_Env1_Resonance", "Mod_Env2_Osc2Pitch"};
    PresetData state =
        State({{dropped[0], 0.8f}, {dropped[1], 0.9f}, {dropped[2], 0.2f}, {"Mod_SH_Cutoff", 0.5f}});
    const PresetData before = State({});
    Messages messages;
    state.ApplyLegacyConversions();
    ASSERT_EQ(messages.mLines.size(), 3u);
    for (const char* name : dropped)
    {
        EXPECT_EQ(state.mParams.count(name), 0u) << name;
        int lines = 0;
        for (const std::string& line : messages.mLines)
            lines += line.find(name) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1) << name;
    }
    // Nothing else moved: no cable was patched for what was dropped.
    EXPECT_EQ(state.mParams, before.mParams);
}

TEST(MatrixAmountConversion, StatesWithoutMatrixUseLoadUnchanged)
{
    for (const PresetData& original :
         {State({}), State({{"Mod_LFO_Cutoff", 0.5f}, {"Mod_Wheel_Osc1Pitch", 0.5f}})})
    {
        PresetData state = original;
        Messages messages;
        state.ApplyLegacyConversions();
        EXPECT_TRUE(messages.mLines.empty());
        EXPECT_EQ(state.mParams, State({}).mParams);
    }
    // Another instrument's parameters of the same names are its own.
    PresetData other = State({{"Mod_LFO_Osc1Pitch", 0.9f}});
    other.mId.mInstrumentId = kProductInstrumentId + 1;
    const auto before = other.mParams;
    other.ConvertLegacyParameters(0);
    EXPECT_EQ(other.mParams, before);
}

/// A state archive of this instrument, written as the plug-in stores it, whose
/// parameters are `count` name/value tokens.
std::string StateArchive(int count, const std::string& params)
{
    return "22 serialization::archive 10 0 9 0 9 4 Lead 5 Packs 5 3 Bob 4 Bass 0 0 2 0 4 warm 6 bright 0 1 "
           "7 comment 1500000000 5 1.0.0 7 8 9 1 3 0 0 2 0 11 -4 5 extra 0 0 1 0 0 0 4 Type 4 Keys "
           "1 0 7 dropped 0 0 0 0 9 0 0 0 0 0 0 " +
           std::to_string(count) + " 0 0 0 " + params + " 1 0 4 Note 2 hi\n";
}

TEST(MatrixAmountConversion, AStoredStateLoadsItsMatrixOntoCables)
{
    PresetData state;
    ASSERT_GT(ReadPresetArchiveText(state, StateArchive(3, "13 Filter_Cutoff 0.6 17 Mod_LFO_Osc1Pitch 0.9 "
                                                           "18 Mod_Env1_Resonance 0.8")),
              0u);
    ASSERT_EQ(state.mId.mInstrumentId, kProductInstrumentId);
    Messages messages;
    state.ApplyLegacyConversions();
    const std::map<std::string, float> expected = {
        {"Filter_Cutoff", 0.6f}, {"Patch_Osc1Fm2", Cable(39)}, {"Osc1_FM2Amount", 0.65f}};
    EXPECT_EQ(state.mParams, expected);
    ASSERT_EQ(messages.mLines.size(), 1u);
    EXPECT_NE(messages.mLines[0].find("Mod_Env1_Resonance"), std::string::npos) << messages.mLines[0];

    PresetData plain;
    ReadPresetArchiveText(plain, StateArchive(1, "13 Filter_Cutoff 0.6"));
    const auto before = plain.mParams;
    plain.ApplyLegacyConversions();
    EXPECT_EQ(plain.mParams, before);
}
} // namespace
