// Reading state streams: archives behind foreign bytes, several archives, no
// archive, damaged archives, VST2 banks with and without the wrapper header.

#include "tests/VST3State/StateTestSupport.h"

#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/StateKeys.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using Steinberg::kInvalidArgument;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

/// The archive with its first class version (the record's) set to a number.
std::string WithRecordVersion(const std::string& archive, const std::string& version)
{
    // "22 serialization::archive <library> <tracking> <record version> ..."
    std::string text = archive;
    size_t at = text.find("archive ") + 8;
    at = text.find(' ', at) + 1; // after the library version
    at = text.find(' ', at) + 1; // after the tracking flag
    const size_t end = text.find(' ', at);
    text.replace(at, end - at, version);
    return text;
}

struct StreamCase
{
    const char* label;
    std::string bytes;
    bool nullStream;
    Steinberg::tresult result;
    const char* preset;  // the record's name afterwards ("Keep": untouched)
    const char* message; // a log message that must appear (prefix), or empty
};

TEST(StateStream, EveryKindOfStreamIsReadOrRefusedWithItsMessage)
{
    const std::string alpha = ArchiveOf("Alpha");
    const std::string beta = ArchiveOf("Beta");
    const std::vector<StreamCase> cases = {
        {"archive", alpha, false, kResultOk, "Alpha", ""},
        {"foreign bytes first", "\x01\x02junk!" + alpha, false, kResultOk, "Alpha", ""},
        {"foreign bytes and two archives", "junk" + alpha + beta, false, kResultOk, "Beta", ""},
        {"archive and trailing bytes", alpha + "trailing bytes", false, kResultOk, "Alpha", ""},
        {"archive then another", alpha + beta, false, kResultOk, "Alpha", ""},
        {"no signature", "nothing of a state in here", false, kResultFalse, "Keep",
         "No VST3 State found in IBstream"},
        {"truncated archive", alpha.substr(0, alpha.size() / 2), false, kResultFalse, "Keep",
         "State archive could not be read: "},
        {"class version too new", WithRecordVersion(alpha, "10"), false, kResultFalse, "Keep",
         "State archive could not be read: PresetData version 10 is too high. Can't read preset."},
        {"empty", "", false, kInvalidArgument, "Keep", "Size null"},
        {"null", "", true, kInvalidArgument, "Keep", "Empty component state"},
        {"VST2 bank", Vst2Bank(alpha), false, kResultOk, "Alpha", ""},
        {"VST2 bank with the wrapper header", Vst2Bank(alpha, true, true), false, kResultOk, "Alpha", ""},
        {"VST2 bank of this plug-in's VST2 chunk", Vst2Bank(OwnVst2Chunk(alpha, alpha), true, true), false,
         kResultOk, "Alpha", ""},
        {"VST2 bank of programs only", Vst2Bank("", false), false, kResultFalse, "Keep",
         "VST2 bank without chunk"},
        {"VST2 bank with an empty chunk", Vst2Bank(""), false, kResultFalse, "Keep",
         "VST2 bank without chunk"},
    };

    Steinberg::IPtr<StateController> controller = Steinberg::owned(StateController::Make());
    // Lets the message thread finish what construction queued before the log is replaced.
    ASSERT_TRUE(PluginMessageThread::WaitForPostedWork());
    for (const StreamCase& each : cases)
    {
        SCOPED_TRACE(each.label);
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nstate debug\npreset debug\n");
        JuceQuenmarLib::PresetData record;
        record.mId.mName = "Keep";
        auto stream = StreamOf(each.bytes);
        const auto result = controller->readState(each.nullStream ? nullptr : stream.get(), record);
        EXPECT_EQ(result, each.result);
        EXPECT_EQ(record.mId.mName, each.preset);
        if (each.result == kResultOk)
        {
            EXPECT_TRUE(record.mId.mIsReadFromState);
            EXPECT_FLOAT_EQ(record.mParams["Filter_Cutoff"], 0.25f);
        }
        if (*each.message != '\0')
        {
            const auto messages = log.Messages();
            const bool found =
                std::any_of(messages.begin(), messages.end(),
                            [&](const std::string& message) { return message.rfind(each.message, 0) == 0; });
            EXPECT_TRUE(found) << "missing: " << each.message;
        }
    }
}

TEST(StateStream, SavedControllerNamesAreNormalised)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Tessark 25", "Tessark"},
        {"Tessark 49", "Tessark"},
        {"Tessark 88", "Tessark"},
        {"Tessark 3", "Tessark mk3"},
        {"Tessark mk3", "Tessark mk3"},
        {"Tessark mkII 88", "Tessark mkII"},
        {"Pocketra mkII", "Pocketra mkII"},
        {"pocketra MKII", "Pocketra mkII"},
        {"pocketra", "Pocketra"},
        {"Pocketra", "Pocketra"},
        {"pocketra 3", "Pocketra 3"},
        {"tessark 49", "tessark 49"},
        {"Other Keyboard", "Other Keyboard"},
    };
    for (const auto& [saved, used] : cases)
        EXPECT_EQ(StateKeys::NormaliseControllerName(saved), used) << saved;
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
