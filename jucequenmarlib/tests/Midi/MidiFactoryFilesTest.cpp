// The factory MIDI files under resources/: they load without a single error,
// every parameter they name is one of the instrument's, and the ids of the
// plug-in file are the parameters the file means.

#include "jucequenmarlib/tests/Midi/MidiTestSupport.h"

#include "Midi/MidiConfigXml.h"

#include <gtest/gtest.h>

#include <map>

namespace MidiTest
{

namespace
{

const std::string kResources = TARVEX_RESOURCES_DIR;

/// The host-visible parameters of the instrument description, by name,
/// with their index (their place among the description's "vst" parameters).
std::map<std::string, int32_t> InstrumentParameters()
{
    std::map<std::string, int32_t> parameters;
    Quenmar::xml_tools::Document document;
    std::string text;
    const Quenmar::xml_tools::Node* root = LoadMidiConfigRoot(kResources + "/Tarvex3.xml", document, text);
    if (root == nullptr)
        return parameters;
    const Quenmar::xml_tools::Node* vst = root->first_node("vst");
    int32_t index = 0;
    for (const Quenmar::xml_tools::Node* param = vst == nullptr ? nullptr : vst->first_node("param");
         param != nullptr; param = param->next_sibling("param"))
    {
        if (const auto* name = param->first_attribute("name"))
            parameters[std::string(name->value(), name->value_size())] = index;
        ++index;
    }
    return parameters;
}

bool IsReservedController(int32_t controller)
{
    // Bank select, RPN/NRPN, the controllers the description binds itself
    // (modulation wheel, sustain) and the channel-mode messages.
    for (const int32_t reserved : {0, 1, 6, 32, 38, 64, 98, 99, 100, 101})
        if (controller == reserved)
            return true;
    return controller >= 120 && controller < 128;
}

} // namespace

TEST(MidiFactoryFiles, ThePluginFileBindsTheMeantParameters)
{
    const std::map<std::string, int32_t> parameters = InstrumentParameters();
    ASSERT_GT(parameters.size(), 200u);
    auto idOf = [&](const std::string& name)
    {
        const auto it = parameters.find(name);
        return it == parameters.end() ? -2 : it->second;
    };

    LogCapture log;
    TestAssignmentManager manager;
    manager.SetConfigFiles(MidiConfigFiles::InFolders(kResources, ""));
    ASSERT_TRUE(manager.LoadAllMIDIConfigs(true)) << log.All();
    EXPECT_EQ(log.Count("Error"), 0u) << log.All();
    EXPECT_TRUE(manager.HasMIDIConfig({"Empty", true}));

    const MidiAssignmentConfig& generic = manager.GetMIDIConfig({"Generic", true});
    const std::map<int32_t, std::string> expected = {
        {5, "Porta_Time"},          {7, "Master_Volume"},    {10, "Mixer_Pan"},
        {65, "Porta_On"},           {70, "Env1_Sustain"},    {71, "Filter_Resonance"},
        {72, "Env1_Release"},       {73, "Env1_Attack"},     {74, "Filter_Cutoff"},
        {75, "Env1_Decay"},         {76, "LFO_Rate"},        {77, "LFO_VibratoDepth"},
        {78, "LFO_VibratoDelay"},   {16, "Osc2_FineTune"},   {17, "Osc3_FineTune"},
        {18, "Noise_Level"},        {19, "Filter_FineTune"}, {91, "Reverb_LeftAmount"},
        {92, "Reverb_RightAmount"}, {93, "Chorus_DryWet"},   {94, "Voice_Detune"},
        {95, "Delay_DryWet"},
    };
    EXPECT_EQ(generic.GetCCTable().size(), expected.size());
    for (const auto& [controller, name] : expected)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(generic.GetParamId(controller, 0), idOf(name));
        EXPECT_FALSE(IsReservedController(controller));
    }
}

TEST(MidiFactoryFiles, TheControllersFileUsesTheInstrumentsParameterNames)
{
    const std::map<std::string, int32_t> parameters = InstrumentParameters();
    const auto resolver = [&](const std::string& name)
    {
        const auto it = parameters.find(name);
        return it == parameters.end() ? -1 : it->second;
    };

    LogCapture log;
    TestAssignmentManager manager;
    const std::string path = kResources + "/controllers/controllers-common.prefmidi.xml";
    ASSERT_TRUE(manager.LoadFallbackMIDIConfigs(path, resolver, false)) << log.All();
    EXPECT_EQ(log.Count("Error"), 0u) << log.All();
    EXPECT_EQ(manager.GetCurrentFallbackMidiConfigName(), "Generic MIDI Controller");

    const struct
    {
        const char* mName;
        std::size_t mSlots;
    } layouts[] = {
        {"Generic MIDI Controller", 0}, {"Generic 9 Knobs", 9}, {"Generic 9 Knobs + 9 Faders", 18}};
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE(layout.mName);
        const MidiAssignmentConfig& config =
            manager.GetMIDIConfig({layout.mName, true}, manager.GetFallbackList());
        EXPECT_EQ(config.GetName(), layout.mName);
        EXPECT_EQ(config.GetCCTable().size(), layout.mSlots);
        for (const auto& [index, entry] : config.GetCCTable())
        {
            EXPECT_TRUE(entry.mEditable);
            EXPECT_GE(entry.mParamId, 0);
            EXPECT_FALSE(IsReservedController(index % MidiAssignmentConfig::kNbControllersPerChannel));
        }
    }
}

TEST(MidiFactoryFiles, AGenericControllerDrivesTheFactoryConfiguration)
{
    const std::map<std::string, int32_t> parameters = InstrumentParameters();
    const auto resolver = [&](const std::string& name)
    {
        const auto it = parameters.find(name);
        return it == parameters.end() ? -1 : it->second;
    };
    // The front end's start-up order.
    TestAssignmentManager manager;
    manager.SetConfigFiles(MidiConfigFiles::InFolders(kResources, ""));
    ASSERT_TRUE(manager.LoadAllMIDIConfigs(true));
    manager.SetCurrentFirst(true);
    ASSERT_TRUE(manager.LoadFallbackMIDIConfigs(kResources + "/controllers/controllers-common.prefmidi.xml",
                                                resolver, false));

    struct Case
    {
        std::string mController;
        int32_t mCC;
        std::string mExpected; // empty: not assigned
    };
    const Case cases[] = {
        {"Generic MIDI Controller", 74, "Filter_Cutoff"},
        {"Generic MIDI Controller", 21, ""},
        {"Generic 9 Knobs", 21, "Filter_Cutoff"},
        {"Generic 9 Knobs", 7, "Master_Volume"}, // the knobs leave the other controllers to the configuration
        {"Generic 9 Knobs + 9 Faders", 49, "Porta_Time"},
        {"Generic 9 Knobs + 9 Faders", 91, "Reverb_LeftAmount"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mController + " CC " + std::to_string(test.mCC));
        manager.SetCurrentFallbackMidiConfigName(test.mController);
        manager.SelectConfigForController(test.mController);
        EXPECT_EQ(manager.GetCurrentMIDIConfigName(), "Generic");
        const MidiAssignmentInfo info =
            manager.GetAssignmentWithFallback(test.mCC, 0, true, MidiConfigManager::kAudioSide);
        if (test.mExpected.empty())
        {
            EXPECT_FALSE(info.mFound && info.mParamId >= 0);
        }
        else
        {
            EXPECT_TRUE(info.mFound);
            EXPECT_EQ(info.mParamId, parameters.at(test.mExpected));
        }
    }
}

} // namespace MidiTest
