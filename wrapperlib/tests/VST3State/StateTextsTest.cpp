// A state whose texts are no UTF-8 (a damaged or foreign state) is taken and
// repaired, and every later save still writes a whole state; a part of the
// state that cannot be had leaves only that part out.

#include "tests/VST3State/StateTestSupport.h"

#include "encoding/Encoding.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/StateKeys.h"

#include <algorithm>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::PresetData;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

const std::string kReplacement = "\xEF\xBF\xBD";

std::string SaveState(StateController& controller, Steinberg::tresult expected = kResultOk)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream());
    EXPECT_EQ(controller.getState(stream), expected);
    return BytesOf(*stream);
}

PresetData ReadBack(StateController& controller, const std::string& bytes)
{
    PresetData record;
    auto stream = StreamOf(bytes);
    EXPECT_EQ(controller.readState(stream, record), kResultOk);
    return record;
}

/// A state as a damaged or foreign host may give it: the MIDI configuration's
/// name, the preset's identity, the controller name and the playlist are no UTF-8.
std::string StateWithMalformedTexts(LiveInstance& instance)
{
    PresetData record = ReadBack(*instance.controller, SaveState(*instance.controller));
    const std::string cutoff = std::to_string(instance.Id("Filter_Cutoff"));
    record.mData[StateKeys::kMidiConfig] =
        "<rootnode><midiconfig name=\"Rig \xFF\xFE\" factory=\"0\"><assignment controller=\"21\" paramid=\"" +
        cutoff + "\" channel=\"0\"/></midiconfig></rootnode>";
    record.mId.mName = "Lead \xC0\xAF";
    record.mId.mPack = "Bank \xE2\x82";
    record.mId.mComment = "\xED\xA0\x80";
    record.mId.mArtist = "Ana \xFF";
    record.mData["MidiControllerName"] = "Keys \xFF";
    record.mData[StateKeys::kPlaylist] = "Set \xFF";
    record.mData[StateKeys::kPlaylistEntry] = "\xFF";
    record.mParams["Filter_Cutoff"] = 0.3f;
    return JuceQuenmarLib::WritePresetArchiveText(record);
}

TEST(StateTexts, AStateWithMalformedTextsIsRepairedAndEverySaveAfterItIsWhole)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    instance.controller->mRealMidiConfig = true;
    const std::string damaged = StateWithMalformedTexts(instance);

    auto stream = StreamOf(damaged);
    ASSERT_EQ(instance.controller->setState(stream), kResultOk);
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.3f);
    {
        ScopedMessageThreadAccess access;
        EXPECT_EQ(instance.controller->GetCurrentMIDIConfig(false).GetName(),
                  "Rig " + kReplacement + kReplacement);
        EXPECT_EQ(instance.controller->GetMidiConfigValue(21, 0, false),
                  static_cast<int32_t>(instance.Id("Filter_Cutoff")));
        const auto* browser = instance.controller->GetPresetManager()->GetPresetBrowserController();
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(IsValidUtf8(browser->GetControllerName())) << browser->GetControllerName();
    }

    // The save after it is a whole state, and every text in it is UTF-8.
    const std::string saved = SaveState(*instance.controller);
    ASSERT_FALSE(saved.empty());
    const PresetData record = ReadBack(*instance.controller, saved);
    EXPECT_FLOAT_EQ(record.mParams.at("Filter_Cutoff"), 0.3f);
    EXPECT_EQ(record.mId.mName, "Lead " + kReplacement);
    EXPECT_EQ(record.mId.mPack, "Bank " + kReplacement);
    EXPECT_EQ(record.mId.mComment, kReplacement);
    EXPECT_EQ(record.mId.mArtist, "Ana " + kReplacement);
    ASSERT_EQ(record.mData.count("MidiControllerName"), 1u);
    EXPECT_TRUE(IsValidUtf8(record.mData.at("MidiControllerName"))) << record.mData.at("MidiControllerName");
    ASSERT_EQ(record.mData.count(StateKeys::kMidiConfig), 1u);
    const std::string& config = record.mData.at(StateKeys::kMidiConfig);
    EXPECT_TRUE(IsValidUtf8(config));
    EXPECT_NE(config.find("controller=\"21\""), std::string::npos) << config;

    // Another instance takes that state as it was saved, and saves it alike.
    LiveInstance other;
    ASSERT_TRUE(other.initialised);
    other.controller->mRealMidiConfig = true;
    stream = StreamOf(saved);
    ASSERT_EQ(other.controller->setState(stream), kResultOk);
    {
        ScopedMessageThreadAccess access;
        EXPECT_EQ(other.controller->GetCurrentMIDIConfig(false).GetName(),
                  "Rig " + kReplacement + kReplacement);
    }
    EXPECT_TRUE(SaveState(*other.controller) == saved);
}

TEST(StateTexts, APartThatCannotBeHadIsLeftOutOfAWholeState)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    instance.Edit(instance.Id("Filter_Cutoff"), ParamValue(0.4f));
    instance.controller->mMidiConfigFails = true;
    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nstate info\n");
    const std::string saved = SaveState(*instance.controller);
    ASSERT_FALSE(saved.empty());
    const PresetData record = ReadBack(*instance.controller, saved);
    EXPECT_FLOAT_EQ(record.mParams.at("Filter_Cutoff"), 0.4f);
    EXPECT_EQ(record.mData.at(StateKeys::kModified), "1");
    EXPECT_EQ(record.mData.count(StateKeys::kMidiConfig), 0u);
    EXPECT_TRUE(
        log.HasMessage("The state is saved without its MIDI configuration: no MIDI configuration text"));
}

/// A stream that takes at most a few bytes of each write.
class ShortStream : public Steinberg::MemoryStream
{
public:
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override
    {
        return MemoryStream::write(buffer, std::min<Steinberg::int32>(numBytes, kTaken), numBytesWritten);
    }
    static constexpr Steinberg::int32 kTaken = 16;
};

TEST(StateTexts, AStateTheStreamDidNotTakeWholeIsAFailure)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    auto stream = Steinberg::owned(new ShortStream());
    EXPECT_EQ(instance.controller->getState(stream), kResultFalse);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
