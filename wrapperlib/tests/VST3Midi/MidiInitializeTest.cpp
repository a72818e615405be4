// The configuration files an instance reads when it initialises: the
// factory configurations, the user's own files (damaged ones refused without
// harm) and the controller configurations the user changed.
#include "tests/VST3Midi/MidiFixture.h"

#include "basictools/tests/ObservedLogCapture.h"
#include "Midi/MidiLog.h"
#include "wrapperlib/src/Params/ParamsLog.h"

#include <fstream>
#include <memory>
#include <sstream>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Steinberg;

namespace
{
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// An instance started over user files that the test writes first.
class MidiUserFiles : public MidiController
{
protected:
    void BeforeInitialize() override
    {
        for (const auto& [name, text] : mFiles)
            std::ofstream(UserFolder() / name, std::ios::binary) << text;
    }

    std::vector<std::pair<std::string, std::string>> mFiles;
};

class DamagedUserFiles : public MidiUserFiles
{
protected:
    void SetUp() override
    {
        mFiles = {{"plugin.prefmidi.xml", kDamaged}, {"controllers.prefmidi.xml", kDamaged}};
        MidiUserFiles::SetUp();
    }
    static constexpr const char* kDamaged = "<rootnode version=\"2\"><midiconfig name=\"Mine\"><assignment";
};

/// A user file whose root holds levels nested elements, behind a declaration
/// whose ">" once ended the nesting check early.
std::string DeeplyNested(const std::string& first, int levels)
{
    std::string text = "<?xml version=\"1.0\" note=\"a>b <c '\"?><rootnode version=\"2\">" + first;
    for (int level = 0; level < levels; ++level)
        text += "<a>";
    for (int level = 0; level < levels; ++level)
        text += "</a>";
    return text + "</rootnode>";
}

/// The user's MIDI configurations and preferences nested without end.
class DeeplyNestedUserFiles : public MidiUserFiles
{
protected:
    static constexpr int kLevels = 200000;

    void SetUp() override
    {
        const std::string midi = DeeplyNested("<midiconfig name=\"Mine\"/>", kLevels);
        mFiles = {{"plugin.prefmidi.xml", midi},
                  {"controllers.prefmidi.xml", midi},
                  {"plugin.pref.xml", DeeplyNested("<gui name=\"zoom\" value=\"2\"/>", kLevels)}};
        MidiUserFiles::SetUp();
    }

    void BeforeInitialize() override
    {
        mMidiLog = std::make_unique<Quenmar::Testing::ObservedLogCapture<JuceQuenmarLib::MidiLog::Channel>>();
        mParamsLog = std::make_unique<Quenmar::Testing::ObservedLogCapture<ParamsLog::Channel>>();
        MidiUserFiles::BeforeInitialize();
    }

    void TearDown() override
    {
        MidiUserFiles::TearDown();
        mParamsLog.reset();
        mMidiLog.reset();
    }

    std::unique_ptr<Quenmar::Testing::ObservedLogCapture<JuceQuenmarLib::MidiLog::Channel>> mMidiLog;
    std::unique_ptr<Quenmar::Testing::ObservedLogCapture<ParamsLog::Channel>> mParamsLog;
};

class ChangedControllerFile : public MidiUserFiles
{
protected:
    void SetUp() override
    {
        // The user moved knob 21 of "Generic 9 Knobs" (an editable slot) to
        // the resonance, and tried to give knob 41, which that configuration
        // does not let them change, to the attack.
        mFiles = {{"controllers.prefmidi.xml",
                   "<rootnode version=\"2\"><midiconfig name=\"Generic 9 Knobs\" factory=\"1\">"
                   "<assignment controller=\"21\" param=\"Filter_Resonance\" channel=\"0\" editable=\"1\"/>"
                   "<assignment controller=\"41\" param=\"Env1_Attack\" channel=\"0\" editable=\"1\"/>"
                   "</midiconfig></rootnode>"}};
        MidiUserFiles::SetUp();
    }
};
} // namespace

TEST_F(MidiController, StartsWithTheFactoryConfigurationOfTheGenericController)
{
    EXPECT_EQ(mController->GetCurrentMIDIConfigName(), "Generic");
    EXPECT_TRUE(mController->GetCurrentMIDIConfig(false).IsFactory());
    EXPECT_EQ(mController->GetCurrentFallbackMidiConfigName(), "Generic MIDI Controller");
    EXPECT_TRUE(mController->HasFallbackMIDIConfig("Generic 9 Knobs"));
    EXPECT_TRUE(mController->IsCurrentFirst());
    EXPECT_EQ(mController->GetMidiConfigValue(7, 0, false), static_cast<int32_t>(Id("Master_Volume")));
    const JuceQuenmarLib::MidiConfigFiles& files = mController->GetConfigFiles();
    EXPECT_EQ(std::filesystem::path(files.mUserPluginFile), UserFolder() / "plugin.prefmidi.xml");
    EXPECT_EQ(std::filesystem::path(files.mUserControllersFile), UserFolder() / "controllers.prefmidi.xml");
    EXPECT_EQ(std::filesystem::path(files.mFactoryPluginFile).filename(), "plugin.prefmidi.xml");
}

TEST_F(DamagedUserFiles, AreRefusedAndKeptWhileTheFactoryConfigurationsWork)
{
    EXPECT_EQ(mController->GetCurrentMIDIConfigName(), "Generic");
    EXPECT_EQ(mController->GetMidiConfigValue(7, 0, false), static_cast<int32_t>(Id("Master_Volume")));
    EXPECT_TRUE(mController->HasFallbackMIDIConfig("Generic 9 Knobs"));
    EXPECT_FALSE(mController->HasMIDIConfig({"Mine", false}));

    // Saving writes new files; what could not be read stays beside them.
    EXPECT_TRUE(mController->SaveAllMIDIConfigs());
    for (const char* name : {"plugin.prefmidi.xml", "controllers.prefmidi.xml"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFile(UserFolder() / (std::string(name) + ".unreadable")),
                  "<rootnode version=\"2\"><midiconfig name=\"Mine\"><assignment");
        EXPECT_NE(ReadFile(UserFolder() / name).find("rootnode"), std::string::npos);
    }
}

TEST_F(DeeplyNestedUserFiles, AreRefusedWithALoggedErrorAndTheInstanceStartsOnItsDefaults)
{
    // The instance started (the fixture asserts it) on the factory configurations.
    EXPECT_EQ(mController->GetCurrentMIDIConfigName(), "Generic");
    EXPECT_EQ(mController->GetMidiConfigValue(7, 0, false), static_cast<int32_t>(Id("Master_Volume")));
    EXPECT_TRUE(mController->HasFallbackMIDIConfig("Generic 9 Knobs"));
    EXPECT_FALSE(mController->HasMIDIConfig({"Mine", false}));
    for (const char* name : {"plugin.prefmidi.xml", "controllers.prefmidi.xml"})
    {
        SCOPED_TRACE(name);
        const auto line =
            mMidiLog->Find("[XML] Error on parse midi config file " + (UserFolder() / name).string());
        EXPECT_EQ(line.mCategory, "description");
        EXPECT_NE(line.mText.find("elements nested too deep"), std::string::npos)
            << line.mText.substr(0, 300);
    }
    const auto preferences = mParamsLog->Find("[XML] Error on parse preferences file ");
    EXPECT_NE(preferences.mText.find("plugin.pref.xml"), std::string::npos)
        << mParamsLog->All().substr(0, 500);
    EXPECT_NE(preferences.mText.find("elements nested too deep"), std::string::npos);
    EXPECT_EQ(preferences.mLevel, ParamsLog::kError);
}

TEST_F(ChangedControllerFile, ChangesOnlyTheEditableSlots)
{
    const ParamId cutoff = Id("Filter_Cutoff");
    const ParamId resonance = Id("Filter_Resonance");
    mController->SetCurrentFallbackMidiConfigName("Generic 9 Knobs");
    EXPECT_EQ(mController->GetMidiConfigValue(21, 0, true), static_cast<int32_t>(resonance));
    EXPECT_EQ(mController->GetMidiConfigValue(41, 0, true), -1) << "not editable in that configuration";
    Set(cutoff, 0.5f);
    Send(21, 0.25);
    EXPECT_FLOAT_EQ(Value(resonance), 0.25f);
    EXPECT_FLOAT_EQ(Value(cutoff), 0.5f);
}
