// The output MIDI manager on a port that records what it is sent: the audio
// side's rings and the worker that forwards them (all-notes-off included),
// the port replaced while the worker sends, the controller's init and close
// actions, and the parameter-bound output with its pacing, its merging of
// quick changes and its echo guard.
#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/tests/EngineHost/LogCapture.h"
#include "wrapperlib/tests/VST3Midi/RecordingMidiOutput.h"

#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{

using Bytes = std::vector<uint8_t>;

constexpr int32_t kCutoff = 10;
constexpr int32_t kResonance = 11;
constexpr int32_t kMode = 12;
constexpr int32_t kVolume = 13;
constexpr int kGuiOrigin = 1;
constexpr int64_t kMillisecond = 1'000'000;

OutputMidiManager::ParamResolver Resolver()
{
    static const std::map<std::string, int32_t> kIds = {
        {"Cutoff", kCutoff}, {"Resonance", kResonance}, {"Mode", kMode}, {"Volume", kVolume}};
    OutputMidiManager::ParamResolver resolver;
    resolver.mFindParam = [](const std::string& name)
    {
        const auto found = kIds.find(name);
        return found == kIds.end() ? -1 : found->second;
    };
    resolver.mValueCount = [](int32_t) -> size_t { return 0; };
    return resolver;
}

/// The test's stand-in for the controller integration's senders: a control change on the
/// action's item with the value scaled to 0..127.
void SendAsControlChange(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                         OutputMidiManager&)
{
    OutputMidiManager::SendMidiData(
        port, juce::MidiMessage::controllerEvent(1, action.mItemId,
                                                 static_cast<int>(std::lround(value.GetFloat() * 127.0f))));
}

/// "K" is a keyboard on the device "Keys" (the only device of the machine) with displays for four
/// parameters and init and close actions; "G" opens no port.
std::string ControllerFile(const std::string& keyboardAttributes = "")
{
    return "<?xml version=\"1.0\"?><rootnode><defaultcontroller name=\"G\"/>"
           "<controller name=\"G\" midiname=\"G\" openoutput=\"0\"/>"
           "<controller name=\"K\" midiname=\"Keys\"" +
           keyboardAttributes +
           ">"
           "<action type=\"set_value\" version=\"1\" subcommandid=\"1\" param=\"Cutoff\" itemid=\"20\"/>"
           "<action type=\"set_value\" version=\"1\" subcommandid=\"1\" param=\"Resonance\" itemid=\"21\" "
           "async=\"1\"/>"
           "<action type=\"set_led\" version=\"1\" subcommandid=\"2\" param=\"Mode\" itemid=\"22\" "
           "onlyifchanged=\"1\"/>"
           "<action type=\"set_value\" version=\"1\" subcommandid=\"1\" param=\"Volume\" itemid=\"23\" "
           "transmitfromcc=\"1\"/>"
           "<action type=\"set_led\" version=\"1\" subcommandid=\"2\" init=\"1\" itemid=\"30\"/>"
           "<action type=\"set_led\" version=\"1\" subcommandid=\"2\" on_close=\"1\" itemid=\"31\"/>"
           "</controller></rootnode>";
}

Bytes CC(int controller, int value, int channel = 0)
{
    return Bytes{static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(controller),
                 static_cast<uint8_t>(value)};
}

class OutputMidi : public ::testing::Test
{
protected:
    OutputMidi()
        : mJournal(std::make_shared<MidiJournal>()),
          mManager(std::make_unique<RecordingMidiOutputPortFactory>(1, mJournal))
    {
        mManager.SetSender(OutputActionKind::SetValue, 1, &SendAsControlChange);
        mManager.SetSender(OutputActionKind::SetLed, 1, &SendAsControlChange);
        mManager.SetClock([this] { return mNow; });
        Load(ControllerFile());
    }

    void Load(const std::string& text)
    {
        OutputMidiManager::FrontEnd frontEnd;
        frontEnd.mOutputDevices = [] { return std::vector<std::string>{"Keys"}; };
        frontEnd.mAutomatedParamId = [this] { return mAutomated; };
        frontEnd.mParamValue = [](int32_t id) { return ParamValue(static_cast<float>(id) / 127.0f); };
        mManager.SetFrontEnd(frontEnd);
        mManager.LoadMIDIControllers(mFolder.Write("controllers.xml", text), Resolver());
    }

    std::vector<Bytes> Sent() const
    {
        std::vector<Bytes> sent;
        for (const MidiJournal::Entry& entry : mJournal->Entries())
            sent.push_back(entry.mBytes);
        return sent;
    }

    /// Waits (at most seconds) until the port got count messages.
    bool WaitForSent(size_t count) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (mJournal->Count() < count && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return mJournal->Count() >= count;
    }

    /// Sends the pending values one timer pass at a time; the messages of each pass.
    std::vector<std::vector<Bytes>> RunPasses()
    {
        std::vector<std::vector<Bytes>> passes;
        while (!mManager.GetPendingValues().empty())
        {
            mJournal->Clear();
            mManager.RunTimerPass();
            passes.push_back(Sent());
        }
        mJournal->Clear();
        return passes;
    }

    // The log outlives the manager's worker, which may still be logging.
    Quenmar::Testing::EngineHostLogCapture mLog;
    Quenmar::Testing::TempFolder mFolder;
    int64_t mNow = 1000 * kMillisecond;
    int32_t mAutomated = -1;
    std::shared_ptr<MidiJournal> mJournal;
    OutputMidiManager mManager;
};

} // namespace

// The audio side's three producers: the bytes of each entry, the part's channel in the parts
// mode, and the full ring refusing with its log line.
TEST_F(OutputMidi, TheAudioSideQueuesShortMessages)
{
    const ScopedThreadRole audio(ThreadRole::kAudio);
    struct Case
    {
        const char* mName;
        bool mForwarding;
        int32_t mMode;
        uint8_t mNote, mVelocity;
        bool mOn;
        uint32_t mPart, mChannel;
        Bytes mExpected;
    };
    const Case cases[] = {
        {"note on", false, OutputMidiManager::kNotesAsNotes, 60, 100, true, 1, 3, {0x93, 60, 100}},
        {"note off", false, OutputMidiManager::kNotesAsNotes, 60, 0, false, 1, 3, {0x83, 60, 0}},
        {"data bytes masked", false, OutputMidiManager::kNotesAsNotes, 200, 255, true, 1, 0, {0x90, 72, 127}},
        {"channel masked", false, OutputMidiManager::kNotesAsNotes, 1, 1, true, 1, 17, {0x91, 1, 1}},
        {"parts mode: part 2 on channel 1",
         true,
         OutputMidiManager::kChannelPerSlot,
         1,
         1,
         true,
         2,
         9,
         {0x91, 1, 1}},
        {"parts mode off while not forwarding",
         false,
         OutputMidiManager::kChannelPerSlot,
         1,
         1,
         true,
         2,
         9,
         {0x99, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mManager.SetEnabled(c.mForwarding);
        mManager.SetMode(c.mMode);
        ASSERT_TRUE(
            mManager.AddMidiNoteOnAudioMidiOutputQueue(c.mNote, c.mVelocity, c.mOn, c.mPart, c.mChannel));
        OutputMidiManager::MidiMessage message;
        ASSERT_TRUE(mManager.PopNote(message));
        EXPECT_EQ((Bytes{message.mStatus, message.mData1, message.mData2}), c.mExpected);
    }

    Quenmar::Testing::EngineHostLogCapture& log = mLog;
    log.Clear();
    for (size_t i = 0; i < OutputMidiManager::kQueueSize; ++i)
        ASSERT_TRUE(mManager.SendAllNotesOffOnAudioMidiOutputQueue(1)) << i;
    EXPECT_FALSE(mManager.SendAllNotesOffOnAudioMidiOutputQueue(1)) << "the 513th";
    EXPECT_EQ(log.Count("No more space available in the midi notes outputqueue"), 1u);
    for (size_t i = 0; i < OutputMidiManager::kQueueSize; ++i)
        ASSERT_TRUE(mManager.AddParameterPacketOnAudioMidiOutputQueue({1, 0, 0.5f, 0}));
    EXPECT_FALSE(mManager.AddParameterPacketOnAudioMidiOutputQueue({1, 0, 0.5f, 0}));
    EXPECT_EQ(log.Count("No more space available in the parameter outputqueue"), 1u);
}

// When the instrument is silenced, the all-notes-off of channels 1 and 2 reach the controller's
// port through the worker; without a port they are logged as not sent.
TEST_F(OutputMidi, AllNotesOffReachThePortThroughTheWorker)
{
    ASSERT_TRUE(mManager.SelectControllerByName("K"));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{CC(30, 127)})) << "the init action, with 1.0";
    mJournal->Clear();
    mManager.StartWorker();
    {
        const ScopedThreadRole audio(ThreadRole::kAudio);
        mManager.SendAllNotesOffOnAudioMidiOutputQueue(0);
        mManager.SendAllNotesOffOnAudioMidiOutputQueue(1);
        mManager.Wake();
    }
    ASSERT_TRUE(WaitForSent(2));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{CC(123, 0, 0), CC(123, 0, 1)}));

    Quenmar::Testing::EngineHostLogCapture& log = mLog;
    ASSERT_TRUE(mManager.SelectControllerByName("G"));
    mJournal->Clear();
    {
        const ScopedThreadRole audio(ThreadRole::kAudio);
        mManager.SendAllNotesOffOnAudioMidiOutputQueue(0);
        mManager.Wake();
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!log.Contains("Cannot send midi message. Output port seems closed.") &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(log.Contains("Cannot send midi message. Output port seems closed."));
    EXPECT_TRUE(Sent().empty());
}

// The message thread replaces the port (choosing another controller and back) while the worker
// forwards a stream of messages: every message is sent whole on a live port, in order, and the
// last one, queued once the port is back, arrives. ThreadSanitizer checks the hand-over.
TEST_F(OutputMidi, ThePortIsReplacedWhileTheWorkerSends)
{
    ASSERT_TRUE(mManager.SelectControllerByName("K"));
    mManager.StartWorker();
    constexpr int kMessages = 3000;
    std::atomic<bool> produced{false};
    std::thread audio(
        [&]
        {
            const ScopedThreadRole role(ThreadRole::kAudio);
            for (int i = 0; i < kMessages; ++i)
            {
                while (mManager.GetNoteQueueFill() > OutputMidiManager::kQueueSize / 2)
                    std::this_thread::yield();
                mManager.AddMidiNoteOnAudioMidiOutputQueue(static_cast<uint8_t>(i & 0x7F),
                                                           static_cast<uint8_t>(i >> 7), true, 1, 0);
                mManager.Wake();
            }
            produced.store(true);
        });
    while (!produced.load())
    {
        mManager.SelectControllerByName("G");
        mManager.SelectControllerByName("K");
    }
    audio.join();
    ASSERT_TRUE(mManager.SelectControllerByName("K"));
    {
        const ScopedThreadRole role(ThreadRole::kAudio);
        mManager.SendAllNotesOffOnAudioMidiOutputQueue(0);
        mManager.Wake();
    }
    // The notes still queued go first; the all-notes-off closes the stream.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((mJournal->Count() == 0 || Sent().back() != CC(123, 0)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int last = -1;
    for (const Bytes& bytes : Sent())
    {
        ASSERT_EQ(bytes.size(), 3u);
        if (bytes[0] != 0x90)
            continue; // the init actions of each opening
        const int sequence = bytes[1] | (bytes[2] << 7);
        EXPECT_GT(sequence, last);
        last = sequence;
    }
    EXPECT_EQ(Sent().back(), CC(123, 0));
    EXPECT_EQ(mJournal->mOpened - mJournal->mClosed, 1) << "every replaced port closed";
}

// Selecting controllers: nothing to open gives 2 and no port; the device of the keyboard opens
// and its init actions go out; leaving it sends its pending values, then its close actions;
// choosing it again with its device still there keeps the device names; a selection off the
// message thread changes nothing.
TEST_F(OutputMidi, SelectingAndLeavingAController)
{
    EXPECT_EQ(mManager.SetCurrentController(mManager.FindController("G"), {"Keys"}, "", ""), 2);
    EXPECT_FALSE(mManager.HasPort());
    EXPECT_EQ(mManager.SetCurrentController(mManager.FindController("K"), {"Keys"}, "", ""), 1);
    EXPECT_TRUE(mManager.HasPort());
    EXPECT_EQ(mManager.GetOutputDeviceName(), "Keys");
    EXPECT_EQ(mManager.SetCurrentController(mManager.FindController("K"), {"Keys"}, "", ""), 1);
    EXPECT_EQ(mManager.GetOutputDeviceName(), "Keys") << "kept";
    EXPECT_EQ(mManager.SetCurrentController(mManager.FindController("K"), {"Other", "Keys 2"}, "", ""), 2)
        << "the device went away: nothing matches now";
    EXPECT_EQ(mManager.SetCurrentController(mManager.FindController("K"), {"Keys"}, "", ""), 1);

    mJournal->Clear();
    mManager.ParamChangedNotification(kCutoff, ParamValue(1.0f), kGuiOrigin);
    mManager.ParamChangedNotification(kVolume, ParamValue(0.0f), kGuiOrigin);
    EXPECT_EQ(mManager.SetCurrentController(mManager.FindController("G"), {"Keys"}, "", ""), 2);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{CC(20, 127), CC(23, 0), CC(31, 0)}))
        << "pending values, then the close action";
    EXPECT_TRUE(mManager.GetPendingValues().empty());

    bool (*const onlyMain)() = [] { return false; };
    SetMessageThreadCheck(onlyMain);
    EXPECT_FALSE(mManager.SelectControllerByName("K"));
    SetMessageThreadCheck(nullptr);
    EXPECT_EQ(mManager.GetCurrentControllerName(), "G");

    // Chosen by the MIDI input the keyboard's knobs come from.
    EXPECT_FALSE(mManager.SelectControllerForInputDevice("Unknown In"));
    EXPECT_TRUE(mManager.SelectControllerForInputDevice("Keys"));
    EXPECT_EQ(mManager.GetCurrentControllerName(), "K");
    EXPECT_TRUE(mManager.HasPort());
    EXPECT_EQ(mManager.GetInputDeviceName(), "Keys");

    // Loading the controllers again closes the port of the old list's controller.
    Load(ControllerFile());
    EXPECT_EQ(mManager.GetCurrentControllerName(), "G");
    EXPECT_FALSE(mManager.HasPort());

    // A keyboard whose device cannot be opened.
    OutputMidiManager unreachable(std::make_unique<RecordingMidiOutputPortFactory>(0, mJournal));
    EXPECT_EQ(unreachable.SetCurrentController(mManager.FindController("K"), {"Keys"}, "", ""), 0);
    EXPECT_FALSE(unreachable.HasPort());
}

// The current controller's flags, which the front end reads on the host's threads, follow the
// selection, and a reload of the list starts from its default controller again.
TEST_F(OutputMidi, TheCurrentControllersFlagsFollowTheSelection)
{
    const std::string withFlags = "<?xml version=\"1.0\"?><rootnode><defaultcontroller name=\"G\"/>"
                                  "<controller name=\"G\" midiname=\"G\" openoutput=\"0\"/>"
                                  "<controller name=\"D\" midiname=\"D\" openoutput=\"0\">"
                                  "<flags display_values=\"1\"/></controller></rootnode>";
    Load(withFlags);
    EXPECT_FALSE(mManager.CurrentControllerHasFlag(ControllerFlags::kDisplayValues));
    mManager.SetCurrentController(mManager.FindController("D"), {}, "", "");
    EXPECT_TRUE(mManager.CurrentControllerHasFlag(ControllerFlags::kDisplayValues));
    EXPECT_FALSE(mManager.CurrentControllerHasFlag(ControllerFlags::kFixBrowsingParams));
    mManager.SetCurrentController(mManager.FindController("G"), {}, "", "");
    EXPECT_FALSE(mManager.CurrentControllerHasFlag(ControllerFlags::kDisplayValues));
    mManager.SetCurrentController(mManager.FindController("D"), {}, "", "");
    Load(ControllerFile());
    EXPECT_FALSE(mManager.CurrentControllerHasFlag(ControllerFlags::kDisplayValues));
}

// The devices the standalone application found: each once; a device that goes away leaves the
// list and closes the port open on it, but another device's removal or an unknown name keeps the
// port; the controller stays chosen and opens again when the device is back.
TEST_F(OutputMidi, ADeviceThatGoesAwayClosesItsPort)
{
    EXPECT_TRUE(mManager.SelectControllerByName("K"));
    ASSERT_TRUE(mManager.HasPort());
    mManager.AddDevice("K");
    mManager.AddDevice("K");
    mManager.AddDevice("Pads");
    mManager.AddDevice("");
    EXPECT_EQ(mManager.GetDevices(), (std::vector<std::string>{"K", "Pads"}));

    struct Case
    {
        const char* device;
        bool removed;
        bool portAfter;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"Unknown", false, true, {"K", "Pads"}},
        {"Pads", true, true, {"K"}},
        {"K", true, false, {}},
        {"K", false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(mManager.RemoveDevice(c.device), c.removed);
        EXPECT_EQ(mManager.HasPort(), c.portAfter);
        EXPECT_EQ(mManager.GetDevices(), c.left);
    }
    EXPECT_EQ(mManager.GetCurrentControllerName(), "K");
    EXPECT_TRUE(mManager.SelectControllerByName("K"));
    EXPECT_TRUE(mManager.HasPort()) << "the device is back";
}

// Parameter changes the keyboard follows: one parameter per timer tick, in arrival order; quick
// changes of an async action merge; an only-if-changed action does not resend (and takes no
// tick); without pauses one pass sends them all.
TEST_F(OutputMidi, ParameterChangesArePacedOnePerTick)
{
    ASSERT_TRUE(mManager.SelectControllerByName("K"));
    mJournal->Clear();
    using Passes = std::vector<std::vector<Bytes>>;
    struct Change
    {
        int32_t mId;
        float mValue;
    };
    struct Case
    {
        const char* mName;
        std::vector<Change> mChanges;
        Passes mExpected;
    };
    const Case cases[] = {
        {"three changes, three ticks",
         {{kCutoff, 0.0f}, {kCutoff, 0.5f}, {kCutoff, 1.0f}},
         {{CC(20, 0)}, {CC(20, 64)}, {CC(20, 127)}}},
        {"async changes merge",
         {{kResonance, 0.0f}, {kResonance, 0.5f}, {kResonance, 1.0f}},
         {{CC(21, 127)}}},
        {"arrival order across parameters",
         {{kResonance, 0.0f}, {kCutoff, 1.0f}},
         {{CC(21, 0)}, {CC(20, 127)}}},
        {"only if changed: first send", {{kMode, 1.0f}}, {{CC(22, 127)}}},
        {"only if changed: same value skipped without a tick",
         {{kMode, 1.0f}, {kCutoff, 0.0f}},
         {{CC(20, 0)}, {}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        for (const Change& change : c.mChanges)
            mManager.ParamChangedNotification(change.mId, ParamValue(change.mValue), kGuiOrigin);
        EXPECT_TRUE(mManager.IsTimerPending());
        EXPECT_EQ(RunPasses(), c.mExpected);
        mManager.RunTimerPass();
        EXPECT_FALSE(mManager.IsTimerPending()) << "the tick after the last send finds nothing and stops";
    }

    Load(ControllerFile(" sleep_between_messages=\"0\""));
    ASSERT_TRUE(mManager.SelectControllerByName("K"));
    mJournal->Clear();
    mManager.ParamChangedNotification(kCutoff, ParamValue(0.0f), kGuiOrigin);
    mManager.ParamChangedNotification(kCutoff, ParamValue(1.0f), kGuiOrigin);
    mManager.ParamChangedNotification(kResonance, ParamValue(1.0f), kGuiOrigin);
    EXPECT_EQ(RunPasses(), (Passes{{CC(20, 0), CC(20, 127), CC(21, 127)}})) << "one pass";
}

// No echo: what the keyboard itself sent is not sent back, and for 50 ms after a knob moved nothing
// is sent for its action; changes the host automates, the engine's values and changes while no
// port is open send nothing either.
TEST_F(OutputMidi, ChangesAreNotEchoedToTheController)
{
    ASSERT_TRUE(mManager.SelectControllerByName("K"));
    mJournal->Clear();
    struct Step
    {
        const char* mName;
        int64_t mAdvance;
        int32_t mId;
        int mOrigin;
        size_t mPending;
    };
    const Step steps[] = {
        {"a knob turned on the keyboard", 0, kCutoff, OutputMidiManager::kOriginMidiCC, 0},
        {"the GUI within 50 ms", 10 * kMillisecond, kCutoff, kGuiOrigin, 0},
        {"the GUI at 50 ms", 40 * kMillisecond, kCutoff, kGuiOrigin, 0},
        {"the GUI after 50 ms", 1 * kMillisecond, kCutoff, kGuiOrigin, 1},
        {"an RPN change does not transmit", 0, kResonance, OutputMidiManager::kOriginMidiRpn, 1},
        {"an action that transmits what the keyboard sent", 0, kVolume, OutputMidiManager::kOriginMidiCC, 2},
        {"the engine's values", 0, kCutoff, OutputMidiManager::kOriginEngine, 2},
        {"changes that tell nobody", 0, kCutoff, OutputMidiManager::kOriginIgnored, 2},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mName);
        mNow += step.mAdvance;
        mManager.ParamChangedNotification(step.mId, ParamValue(0.5f), step.mOrigin);
        EXPECT_EQ(mManager.GetPendingValues().size(), step.mPending);
    }
    RunPasses();

    // A value the keyboard sent is the one it shows: an only-if-changed action does not send it.
    mManager.ParamChangedNotification(kMode, ParamValue(0.25f), OutputMidiManager::kOriginMidiRpn);
    mNow += 100 * kMillisecond;
    mManager.ParamChangedNotification(kMode, ParamValue(0.25f), kGuiOrigin);
    EXPECT_EQ(RunPasses(), (std::vector<std::vector<Bytes>>{{}}));

    mAutomated = kCutoff;
    mManager.ParamChangedNotification(kCutoff, ParamValue(0.5f), kGuiOrigin);
    EXPECT_TRUE(mManager.GetPendingValues().empty()) << "the host automates";
    mAutomated = -1;

    ASSERT_TRUE(mManager.SelectControllerByName("G"));
    mManager.ParamChangedNotification(kCutoff, ParamValue(0.5f), kGuiOrigin);
    EXPECT_TRUE(mManager.GetPendingValues().empty()) << "no port";
}

// "send_current_values" queues the current value of each value action; an action whose kind has
// no sender for its version only logs.
TEST_F(OutputMidi, SendCurrentValuesAndMissingSenders)
{
    ASSERT_TRUE(mManager.SelectControllerByName("K"));
    mJournal->Clear();
    OutputAction current;
    current.mKind = OutputActionKind::SendCurrentValues;
    mManager.SendAction(current, ParamValue(1.0f));
    std::vector<Bytes> sent;
    for (const auto& pass : RunPasses())
        sent.insert(sent.end(), pass.begin(), pass.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent,
              (std::vector<Bytes>{CC(20, kCutoff), CC(21, kResonance), CC(22, kMode), CC(23, kVolume)}));

    Quenmar::Testing::EngineHostLogCapture& log = mLog;
    OutputAction lcd;
    lcd.mKind = OutputActionKind::Lcd;
    lcd.mProtocolVersion = 2;
    mManager.SendAction(lcd, ParamValue(1.0f));
    OutputAction rpn;
    rpn.mKind = OutputActionKind::Rpn;
    mManager.SendAction(rpn, ParamValue(1.0f));
    EXPECT_TRUE(log.Contains("OutputMidiManager: No action lcd for protocol version 2"));
    EXPECT_TRUE(Sent().empty()) << "rpn output is muted";
}

// Sending the current values again covers the value actions of both tables and nothing else:
// texts, colours and triggers are not values to restore, and a control without an assigned
// parameter has none. Paced, nothing leaves at once and each action takes one tick; unpaced,
// everything leaves at once.
TEST_F(OutputMidi, ARefreshSendsOnlyTheValueActionsOfBothTables)
{
    constexpr int32_t kText = 14;
    constexpr int32_t kColour = 15;
    constexpr int32_t kTrigger = 16;
    constexpr int32_t kKnob = 17;
    const std::pair<OutputActionKind, int32_t> others[] = {
        {OutputActionKind::SetValueWide, 2}, {OutputActionKind::SetProperty, 3}, {OutputActionKind::Lcd, 2},
        {OutputActionKind::SetLedColor, 2},  {OutputActionKind::Connect, 3},
    };
    for (const auto& [kind, version] : others)
        mManager.SetSender(kind, version, &SendAsControlChange);
    const auto file = [](const std::string& pacing)
    {
        return "<?xml version=\"1.0\"?><rootnode><defaultcontroller name=\"R\"/>"
               "<controller name=\"R\" midiname=\"Keys\"" +
               pacing +
               ">"
               "<action type=\"set_value\" version=\"1\" subcommandid=\"1\" param=\"Cutoff\" itemid=\"20\"/>"
               "<action type=\"set_value_wide\" version=\"2\" subcommandid=\"1\" param=\"Resonance\" "
               "itemid=\"21\"/>"
               "<action type=\"set_led\" version=\"1\" subcommandid=\"2\" param=\"Mode\" itemid=\"22\"/>"
               "<action type=\"set_property\" version=\"3\" subcommandid=\"1\" param=\"Volume\" "
               "itemid=\"23\"/>"
               "<action type=\"lcd\" version=\"2\" subcommandid=\"1\" param=\"Text\"/>"
               "<action type=\"set_led_color\" version=\"2\" subcommandid=\"1\" param=\"Colour\" "
               "itemid=\"25\"/>"
               "<action type=\"connect\" version=\"3\" subcommandid=\"1\" param=\"Trigger\" itemid=\"26\"/>"
               "<actions type=\"set_value\" version=\"1\" subcommandid=\"1\">"
               "<control control=\"40\" itemid=\"40\"/><control control=\"41\" itemid=\"41\"/></actions>"
               "</controller></rootnode>";
    };
    OutputMidiManager::ParamResolver resolver = Resolver();
    const std::map<std::string, int32_t> extra{{"Text", kText}, {"Colour", kColour}, {"Trigger", kTrigger}};
    resolver.mFindParam = [base = resolver.mFindParam, extra](const std::string& name)
    {
        const auto found = extra.find(name);
        return found != extra.end() ? found->second : base(name);
    };
    JuceQuenmarLib::MidiAssignmentConfig assignments;
    assignments.AssignCC(40, 0, kKnob, false, false);
    // The values of the value actions, each on its item (the stand-in sender sends the id).
    std::vector<Bytes> values{CC(20, kCutoff), CC(21, kResonance), CC(22, kMode), CC(23, kVolume),
                              CC(40, kKnob)};
    std::sort(values.begin(), values.end());

    struct Case
    {
        const char* mName;
        std::string mPacing;
        bool mPaced;
    };
    const Case cases[] = {
        {"paced by default", "", true},
        {"unpaced", " sleep_between_messages=\"0\"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        OutputMidiManager::FrontEnd frontEnd;
        frontEnd.mOutputDevices = [] { return std::vector<std::string>{"Keys"}; };
        frontEnd.mParamValue = [](int32_t id) { return ParamValue(static_cast<float>(id) / 127.0f); };
        mManager.SetFrontEnd(frontEnd);
        mManager.LoadMIDIControllers(mFolder.Write("refresh.xml", file(c.mPacing)), resolver);
        ASSERT_TRUE(mManager.SelectControllerByName("R"));
        mManager.UpdateCCActionsFromAssignments(assignments, -1);
        while (!mManager.GetPendingValues().empty())
            mManager.RunTimerPass();
        mJournal->Clear();

        mManager.RefreshControllerOutput();
        std::vector<Bytes> sent = Sent();
        if (c.mPaced)
        {
            EXPECT_TRUE(sent.empty()) << "nothing leaves before the first tick";
            EXPECT_TRUE(mManager.IsTimerPending());
            const std::vector<std::vector<Bytes>> passes = RunPasses();
            EXPECT_EQ(passes.size(), values.size()) << "one action per tick";
            for (const auto& pass : passes)
                sent.insert(sent.end(), pass.begin(), pass.end());
        }
        else
        {
            EXPECT_TRUE(mManager.GetPendingValues().empty());
        }
        std::sort(sent.begin(), sent.end());
        EXPECT_EQ(sent, values);
    }
}

// A sender that throws lets go of the send lock: the next message of any sender still leaves.
TEST_F(OutputMidi, ASenderThatThrowsLeavesTheSendLockFree)
{
    ASSERT_TRUE(mManager.SelectControllerByName("K"));
    mJournal->Clear();
    OutputAction action;
    action.mKind = OutputActionKind::SetValue;
    action.mProtocolVersion = 1;
    action.mParamId = kCutoff;
    action.mItemId = 20;
    mManager.SetSender(OutputActionKind::SetValue, 1,
                       [](IMidiOutputPort&, const OutputAction&, const ParamValue&, OutputMidiManager&)
                       { throw std::runtime_error("sender failed"); });
    EXPECT_THROW(mManager.SendAction(action, ParamValue(0.5f)), std::runtime_error);

    mManager.SetSender(OutputActionKind::SetValue, 1, &SendAsControlChange);
    std::future<void> next =
        std::async(std::launch::async, [&] { mManager.SendAction(action, ParamValue(1.0f)); });
    if (next.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    {
        // The sender waits for a lock nobody holds any more: neither it nor the program ends.
        ADD_FAILURE() << "the send lock stayed taken after the sender threw";
        std::fflush(stdout);
        std::_Exit(1);
    }
    next.get();
    EXPECT_EQ(Sent(), std::vector<Bytes>{CC(20, 127)});
}
