// Controller values that the host sets on the helper parameters: what they do
// to the assigned parameters (ranges, relative modes, takeover), RPN/NRPN
// messages, bank select and program changes, and the host's own settings.
#include "tests/VST3Midi/MidiFixture.h"

#include <fstream>
#include <utility>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Steinberg;

namespace
{
/// Hears every change of the parameters it is registered on.
class ChangeRecorder : public IParamListener
{
public:
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override
    {
        mChanges.push_back({origin, value.IsFloat() ? value.GetFloat() : -100.0f});
    }
    std::vector<std::pair<int, float>> mChanges;
};

std::string Assignment(int controller, ParamId id, const std::string& extra = "")
{
    return "<assignment controller=\"" + std::to_string(controller) + "\" paramid=\"" + std::to_string(id) +
           "\" channel=\"0\" " + extra + "/>";
}
} // namespace

TEST_F(MidiController, ControllerValuesMoveTheAssignedParameter)
{
    const ParamId volume = Id("Master_Volume");
    const ParamId cutoff = Id("Filter_Cutoff");
    struct Case
    {
        const char* mName;
        std::string mConfig; // empty: the factory configuration
        int mController;
        int mChannel;
        ParamId mParam;
        float mStart;
        std::vector<double> mValues;
        float mExpected;
    };
    const std::vector<Case> cases = {
        {"factory: controller 7 drives the volume", "", 7, 0, volume, 0.5f, {32 / 127.0}, 32 / 127.0f},
        {"factory: controller 7 on channel 2 is free", "", 7, 1, volume, 0.5f, {32 / 127.0}, 0.5f},
        {"factory: a free controller", "", 3, 0, volume, 0.5f, {0.0}, 0.5f},
        {"range 0.2 to 0.6 (kept in 7 bits)",
         Assignment(20, cutoff, "min=\"0.2\" max=\"0.6\""),
         20,
         0,
         cutoff,
         0.9f,
         {0.5},
         (25.0f + 0.5f * 51.0f) / 127.0f},
        {"relative, one step up",
         Assignment(20, cutoff, "isrelative=\"1\""),
         20,
         0,
         cutoff,
         0.5f,
         {65 / 127.0},
         0.5f + 1.0f / 127.0f},
        {"relative, one step down",
         Assignment(20, cutoff, "isrelative=\"1\""),
         20,
         0,
         cutoff,
         0.5f,
         {63 / 127.0},
         0.5f - 1.0f / 127.0f},
        {"relative, centre leaves it",
         Assignment(20, cutoff, "isrelative=\"1\""),
         20,
         0,
         cutoff,
         0.3f,
         {64 / 127.0},
         0.3f},
        {"relative, held at the end of the range",
         Assignment(20, cutoff, "isrelative=\"1\""),
         20,
         0,
         cutoff,
         0.995f,
         {127 / 127.0},
         1.0f},
        {"legacy relative: 1 is one step up from the centre",
         Assignment(20, cutoff, "takeover=\"legacy_relative\""),
         20,
         0,
         cutoff,
         0.2f,
         {1 / 127.0},
         65 / 127.0f},
        {"knob applies at once",
         Assignment(20, cutoff, "takeover=\"knob\""),
         20,
         0,
         cutoff,
         0.9f,
         {0.1},
         0.1f},
        {"hook: far values wait",
         Assignment(20, cutoff, "takeover=\"hook\""),
         20,
         0,
         cutoff,
         0.8f,
         {0.1, 0.2},
         0.8f},
        {"hook: caught within 1/128, then followed",
         Assignment(20, cutoff, "takeover=\"hook\""),
         20,
         0,
         cutoff,
         0.8f,
         {0.1, 0.795, 0.5},
         0.5f},
        {"hook: caught when crossed",
         Assignment(20, cutoff, "takeover=\"hook\""),
         20,
         0,
         cutoff,
         0.5f,
         {0.3, 0.7},
         0.7f},
        {"scale: the first value waits",
         Assignment(20, cutoff, "takeover=\"scale\""),
         20,
         0,
         cutoff,
         0.8f,
         {0.2},
         0.8f},
        {"scale: slow towards the end",
         Assignment(20, cutoff, "takeover=\"scale\""),
         20,
         0,
         cutoff,
         0.8f,
         {0.2, 0.3},
         0.8f + 0.1f * 0.2f / 0.7f * 0.8f},
        {"scale: fast with room to spare",
         Assignment(20, cutoff, "takeover=\"scale\""),
         20,
         0,
         cutoff,
         0.2f,
         {0.5, 0.6},
         0.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        if (!c.mConfig.empty())
            UseConfig(c.mConfig);
        else
            mController->SelectConfigForController("Generic MIDI Controller");
        Set(c.mParam, c.mStart);
        for (const double value : c.mValues)
            EXPECT_EQ(Send(c.mController, value, c.mChannel), kResultOk);
        EXPECT_NEAR(Value(c.mParam), c.mExpected, 1e-5f);
        // Each case starts from fresh takeover states.
        mController->ResetAllTakeover();
    }
}

// A controller that does not move its parameter still shows where it is;
// values from elsewhere unhook it, and so does a preset load.
TEST_F(MidiController, TakeoverShowsThePositionAndStartsAgain)
{
    const ParamId cutoff = Id("Filter_Cutoff");
    UseConfig(Assignment(20, cutoff, "takeover=\"hook\""));
    ChangeRecorder recorder;
    mController->RegisterController(cutoff, &recorder);

    Set(cutoff, 0.8f);
    recorder.mChanges.clear();
    Send(20, 0.1);
    ASSERT_EQ(recorder.mChanges.size(), 1u);
    EXPECT_EQ(recorder.mChanges[0].first, OriginCode(ChangeOrigin::kNotifyOnly));
    EXPECT_FLOAT_EQ(recorder.mChanges[0].second, 0.1f);
    EXPECT_FLOAT_EQ(Value(cutoff), 0.8f);

    Send(20, 0.8);
    EXPECT_FLOAT_EQ(Value(cutoff), 0.8f);
    EXPECT_EQ(recorder.mChanges.back().first, OriginCode(ChangeOrigin::kMidiLearn));
    Send(20, 0.6);
    EXPECT_FLOAT_EQ(Value(cutoff), 0.6f) << "hooked";

    Set(cutoff, 0.9f); // the editor moves it
    Send(20, 0.5);
    EXPECT_FLOAT_EQ(Value(cutoff), 0.9f) << "unhooked by the other change";

    Send(20, 0.9);
    Send(20, 0.7);
    EXPECT_FLOAT_EQ(Value(cutoff), 0.7f) << "hooked again";
    mController->OnPresetValuesApplied();
    Send(20, 0.3);
    EXPECT_FLOAT_EQ(Value(cutoff), 0.7f) << "a preset load starts the takeover again";

    mController->UnregisterController(cutoff, &recorder);
}

TEST_F(MidiController, ValuesOutsideTheRangeAreRefused)
{
    const ParamId volume = Id("Master_Volume");
    const float untouched = Value(volume);
    const struct
    {
        double mValue;
        tresult mResult;
    } cases[] = {{-1.0, kResultOk}, {-0.5, kResultFalse}, {1.5, kResultFalse}, {-1e-9, kResultFalse}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mValue);
        EXPECT_EQ(Send(7, c.mValue), c.mResult);
        EXPECT_EQ(mController->setParamNormalized(volume, c.mValue), c.mResult);
        EXPECT_FLOAT_EQ(Value(volume), untouched);
    }
}

// RPN and NRPN messages assembled from controllers 99/98 (NRPN number),
// 101/100 (RPN number) and 6/38 (data), mapped by the controller configuration.
TEST_F(MidiController, RpnAndNrpnMessagesReachTheirParameters)
{
    const ParamId cutoff = Id("Filter_Cutoff");
    const ParamId resonance = Id("Filter_Resonance");
    const std::filesystem::path file = UserFolder() / "keys.prefmidi.xml";
    {
        std::ofstream out(file);
        out << "<rootnode version=\"2\"><midiconfig name=\"Test Keys\" readonly=\"1\">"
               "<assignment nrpn=\"130\" paramid=\""
            << resonance << "\" channel=\"0\"/><assignment rpn=\"0\" paramid=\"" << cutoff
            << "\" channel=\"0\"/></midiconfig></rootnode>";
    }
    ASSERT_TRUE(mController->LoadFallbackMIDIConfigs(file.string(), {}, false));
    mController->SetCurrentFallbackMidiConfigName("Test Keys");

    struct Step
    {
        int mController;
        int mByte;
        int mChannel;
    };
    struct Case
    {
        const char* mName;
        std::vector<Step> mSteps;
        tresult mLastResult;
        float mCutoff;
        float mResonance;
    };
    const std::vector<Case> cases = {
        {"NRPN 130 = 388", {{99, 1, 0}, {98, 2, 0}, {6, 3, 0}, {38, 4, 0}}, kResultOk, 0.5f, 388 / 16383.0f},
        {"RPN 0 = 8192",
         {{101, 0, 0}, {100, 0, 0}, {6, 64, 0}, {38, 0, 0}},
         kResultOk,
         8192 / 16383.0f,
         0.5f},
        {"a data byte alone completes nothing",
         {{99, 1, 0}, {98, 2, 0}, {6, 3, 0}, {38, 4, 0}, {38, 9, 0}},
         kResultOk,
         0.5f,
         388 / 16383.0f},
        {"a new channel starts the data again",
         {{99, 1, 0}, {98, 2, 0}, {6, 3, 0}, {38, 4, 1}},
         kResultOk,
         0.5f,
         0.5f},
        {"an NRPN nobody has", {{99, 0, 0}, {98, 5, 0}, {6, 1, 0}, {38, 0, 0}}, kResultFalse, 0.5f, 0.5f},
        {"NRPN 130 on another channel",
         {{99, 1, 3}, {98, 2, 3}, {6, 3, 3}, {38, 4, 3}},
         kResultFalse,
         0.5f,
         0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Set(cutoff, 0.5f);
        Set(resonance, 0.5f);
        mController->GetMidiFrontEnd().mRpn.Clear();
        tresult result = kResultOk;
        for (const Step& step : c.mSteps)
            result = Send7(step.mController, step.mByte, step.mChannel);
        EXPECT_EQ(result, c.mLastResult);
        EXPECT_NEAR(Value(cutoff), c.mCutoff, 1e-6f);
        EXPECT_NEAR(Value(resonance), c.mResonance, 1e-6f);
    }

    // Without a controller configuration no RPN or NRPN is mapped.
    mController->SetCurrentFallbackMidiConfigName("");
    Set(resonance, 0.5f);
    for (const Step& step : cases[0].mSteps)
        Send7(step.mController, step.mByte, step.mChannel);
    EXPECT_FLOAT_EQ(Value(resonance), 0.5f);
}

TEST_F(MidiController, BankSelectAndProgramChangesGoToThePresetBrowser)
{
    using Request = MidiFrontEnd::BrowserRequest;
    std::vector<std::pair<Request, int32_t>> requests;
    mController->GetMidiFrontEnd().mBrowserHandler = [&](Request request, int32_t index)
    { requests.emplace_back(request, index); };
    const auto firstProgram = mController->GetReservedVstParamId(3, 0);
    ASSERT_TRUE(firstProgram.has_value());

    struct Case
    {
        const char* mName;
        int mMidiChannel;
        int mController; // -1: the program change of mChannel
        int mChannel;
        int mValue;
        bool mRequested;
        Request mRequest;
        const char* mUsageEvent; // reported to the preset manager's statistics
    };
    const Case cases[] = {
        {"bank select MSB: playlist", 0, 0, 0, 3, true, Request::kPlaylist, "Preset/CC MSB/1"},
        {"bank select LSB: song", 0, 32, 5, 4, true, Request::kSong, "Preset/CC LSB/1"},
        {"program change: preset of the song", 0, -1, 2, 5, true, Request::kPreset,
         "Preset/CC Program Change/1"},
        {"filtered: bank select on another channel", 3, 0, 0, 3, false, Request::kPlaylist, nullptr},
        {"filtered: bank select on the channel", 3, 0, 2, 6, true, Request::kPlaylist, "Preset/CC MSB/1"},
        {"filtered: program change on another channel", 3, -1, 0, 5, false, Request::kPreset, nullptr},
        {"filtered: program change on the channel", 3, -1, 2, 7, true, Request::kPreset,
         "Preset/CC Program Change/1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        SetMidiChannel(c.mMidiChannel);
        requests.clear();
        mController->mUsageEvents.clear();
        const tresult result = c.mController >= 0
                                   ? Send7(c.mController, c.mValue, c.mChannel)
                                   : mController->setParamNormalized(
                                         *firstProgram + static_cast<ParamId>(c.mChannel), c.mValue / 127.0);
        EXPECT_EQ(result, kResultOk);
        if (c.mRequested)
        {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].first, c.mRequest);
            EXPECT_EQ(requests[0].second, c.mValue);
        }
        else
        {
            EXPECT_TRUE(requests.empty());
        }
        EXPECT_EQ(mController->mUsageEvents, c.mUsageEvent != nullptr
                                                 ? std::vector<std::string>{c.mUsageEvent}
                                                 : std::vector<std::string>{});
    }
}

// A keyboard can send before the preset browser exists: its controllers still
// reach their parameters, and browsing requests do nothing, without an error.
TEST_F(MidiController, KeyboardEventsBeforeThePresetBrowserExistsAreHandledWithoutIt)
{
    using Request = MidiFrontEnd::BrowserRequest;
    std::vector<std::pair<Request, int32_t>> requests;
    mController->GetMidiFrontEnd().mBrowserHandler = [&](Request request, int32_t index)
    { requests.emplace_back(request, index); };
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    ASSERT_EQ(mController->GetPresetManager()->GetPresetBrowserController(), nullptr);

    EXPECT_EQ(Send7(7, 100), kResultOk);
    ParamValue stored;
    ASSERT_TRUE(mController->GetParamValue(Helper(7), stored));
    EXPECT_FLOAT_EQ(stored.GetFloat(), 100 / 127.0f);

    const auto firstProgram = mController->GetReservedVstParamId(3, 0);
    ASSERT_TRUE(firstProgram.has_value());
    EXPECT_EQ(mController->setParamNormalized(*firstProgram, 5 / 127.0), kResultOk);
    EXPECT_EQ(Send7(0, 3), kResultOk);
    EXPECT_TRUE(requests.empty()) << "nothing to browse yet";
}

// What the host sets itself: a parameter the controllers drive forgets their
// values; an equal value and the parameter the editor is dragging are left.
TEST_F(MidiController, TheHostSettingAParameterItself)
{
    const ParamId volume = Id("Master_Volume");
    const Vst::ParamID helper = Helper(7);
    ASSERT_EQ(Send7(7, 100), kResultOk);
    ParamValue stored;
    ASSERT_TRUE(mController->GetParamValue(helper, stored));
    EXPECT_FLOAT_EQ(stored.GetFloat(), 100 / 127.0f) << "the helper keeps the controller's value";

    EXPECT_EQ(mController->setParamNormalized(volume, 0.3), kResultOk);
    EXPECT_FLOAT_EQ(Value(volume), 0.3f);
    ASSERT_TRUE(mController->GetParamValue(helper, stored));
    EXPECT_FLOAT_EQ(stored.GetFloat(), -1.0f) << "no controller value any more";

    EXPECT_EQ(mController->setParamNormalized(volume, 0.3), kResultOk);
    EXPECT_FLOAT_EQ(Value(volume), 0.3f);

    mController->BeginEdit(OriginCode(ChangeOrigin::kFirstRegistered), volume);
    EXPECT_EQ(mController->setParamNormalized(volume, 0.9), kResultOk);
    EXPECT_FLOAT_EQ(Value(volume), 0.3f) << "the editor's gesture wins";
    mController->EndEdit(OriginCode(ChangeOrigin::kFirstRegistered), volume);
    EXPECT_EQ(mController->setParamNormalized(volume, 0.9), kResultOk);
    EXPECT_FLOAT_EQ(Value(volume), 0.9f);
}
