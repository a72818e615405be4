#include "EngineHostFixture.h"
#include "FakeEngine.h"
#include "HostEvents.h"
#include "LogCapture.h"

#include "wrapperlib/src/Midi/EngineMidiAssignment.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

namespace
{
constexpr float kCentre = 64.0f / 127.0f;

class FakeAssignments : public IEngineMidiAssignments
{
public:
    bool IsMidiLearnActive() const override { return mLearning; }
    MidiAssignment GetAssignmentWithFallback(uint32_t controller, uint32_t channel, bool) override
    {
        MidiAssignment assignment;
        if (controller == 1 && channel == 0)
        {
            assignment.mFound = true;
            assignment.mTarget = 1;
            assignment.mRelative = mRelative;
            assignment.mTakeoverMode = mMode;
        }
        return assignment;
    }
    bool ApplyTakeover(int32_t, uint32_t, uint32_t, float scaled, float& current) override
    {
        current = scaled;
        return true;
    }
    bool mLearning = false;
    bool mRelative = true;
    int32_t mMode = TakeoverMode::kNone;
};

/// The exchange over a manager whose slot 0 holds the "fake_engine_v9" library's engine.
struct ExchangeFixture
{
    ExchangeFixture()
    {
        DescribeProcessors({"fake_engine_v9"});
        mManager.SetLibrarySearchFolders({FAKE_ENGINE_FOLDER});
        mManager.Init(&mOwner, nullptr);
        mManager.LoadPlugInsFactories();
        mManager.SetSampleRate(44100.0f, std::nullopt);
        mOwner.mOutputMidi = &mOutputMidi;
        mOwner.mAssignments = &mAssignments;
        mManager.SetUpSlotInstance(mManager.GetCurrent(0), false, EngineSlotData{kTestInstrument, 0});
        mExchange.SetUp(&mOwner, &mManager);
        mExchange.InitSlot(0);
        Engine()->mConfig.mRecord = true;
        Engine()->mSets.clear();
    }
    PlugInHandler& Handler() { return *mManager.GetCurrentHandler(0); }
    FakeEngine* Engine() { return static_cast<FakeEngine*>(Handler().GetProcessor()); }
    /// Prepares the record for a block of the host (parameters included).
    bool SetUp(int32_t frames = 64, bool withParameters = true)
    {
        mHost.mData.numSamples = frames;
        const ScopedThreadRole audio(ThreadRole::kAudio);
        return mExchange.SetUpQuenmarProcessData(mHost.mData, mRecord, 0, Handler(), withParameters);
    }
    /// Ends the block of a slot as the thread that runs the slot ends it.
    bool TearDown(uint32_t slot = 0)
    {
        const ScopedThreadRole audio(ThreadRole::kAudio);
        return mExchange.TearDownQuenmarProcessData(mRecord, mHost.mData, slot, Handler(), true);
    }
    std::vector<ParameterPacket> Packets() const
    {
        const auto& data = mRecord.mData;
        return std::vector<ParameterPacket>(data.mParameterPackets,
                                            data.mParameterPackets + data.mParameterPacketCount);
    }

    FakeOwner mOwner;
    PlugInsManager mManager;
    ProcessDataManager mExchange;
    OutputMidiManager mOutputMidi;
    FakeAssignments mAssignments;
    ProcessDataWithBuffers mRecord;
    HostProcess mHost;
};
} // namespace

TEST(ProcessDataManager, GuiEditIsQueuedWhileProcessingAndDirectOtherwise)
{
    EngineHostLogCapture capture;
    ExchangeFixture fixture;
    // Processing active: the value waits for the next block, at offset 0, scaled for the engine.
    const float switchValue = 0.4f;
    ASSERT_TRUE(fixture.mExchange.PushParamDataToProcessorFromUIThread(TestParams::kSwitch, &switchValue, 4));
    EXPECT_EQ(fixture.mExchange.GetParamInputCount(0), 1u);
    EXPECT_TRUE(fixture.Engine()->mSets.empty());
    fixture.SetUp();
    const auto packets = fixture.Packets();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].mId, 4u);
    EXPECT_EQ(packets[0].mSampleOffset, 0u);
    EXPECT_FLOAT_EQ(packets[0].mValue, 0.5f);

    // No process call since the front end looked: straight to the engine.
    fixture.mOwner.mKeepProcessCalled = false;
    fixture.mOwner.mProcessCalled = false;
    const float value = 0.3f;
    ASSERT_TRUE(fixture.mExchange.PushParamDataToProcessorFromUIThread(0, &value, 4));
    ASSERT_EQ(fixture.Engine()->mSets.size(), 1u);
    EXPECT_FLOAT_EQ(fixture.Engine()->mSets[0].mValue, 0.3f);
    EXPECT_EQ(fixture.mManager.CurrentLock(0).load(), 0);

    // ...but never while the audio thread holds the slot: then it is queued.
    fixture.mManager.CurrentLock(0).store(PlugInsManager::kLockAudio);
    ASSERT_TRUE(fixture.mExchange.PushParamDataToProcessorFromUIThread(0, &value, 4));
    EXPECT_EQ(fixture.Engine()->mSets.size(), 1u);
    EXPECT_EQ(fixture.mExchange.GetParamInputCount(0), 1u);
    fixture.mManager.CurrentLock(0).store(0);

    // A data size that does not fit the parameter is refused.
    const double wide = 1.0;
    EXPECT_FALSE(fixture.mExchange.PushParamDataToProcessorFromUIThread(0, &wide, sizeof(wide)));
    EXPECT_TRUE(capture.Contains("message and data size are not coherent for param Param0"));
}

TEST(ProcessDataManager, CallsBeforeSetUpAreRefused)
{
    EngineHostLogCapture capture;
    ProcessDataManager exchange;
    const float value = 0.5f;
    EXPECT_FALSE(exchange.PushParamDataToProcessorFromUIThread(0, &value, 4));
    EXPECT_TRUE(capture.Contains("you need to call setup first to use the base processor ptr"));
    exchange.timerCallback();
    exchange.timerCallback();
    EXPECT_EQ(capture.Count("you need to call setup first"), 3u);
}

TEST(ProcessDataManager, ValuesQueuedForAnotherInstrumentAreDropped)
{
    EngineHostLogCapture capture;
    ExchangeFixture fixture;
    const float value = 0.2f;
    ASSERT_TRUE(fixture.mExchange.PushParamDataToProcessorFromUIThread(1, &value, 4));
    FakeEngineConfig config;
    FakeEngineFactory factory(config);
    PlugInHandler other("Other", 9, &factory, nullptr);
    other.Initialize(false);
    fixture.mExchange.SetUpParams(nullptr, fixture.mRecord, 0, other);
    EXPECT_EQ(fixture.mRecord.mData.mParameterPacketCount, 0u);
    EXPECT_TRUE(capture.Contains(" GUI pushed an internal parameter for the wrong instrument"));
}

TEST(ProcessDataManager, CachedValuesReachTheSlotTableAtItsNextBlockOnly)
{
    EngineHostLogCapture capture;
    ExchangeFixture fixture;
    const ParamId host = MakeParamId(0, TestParams::kSwitch);
    const ParamId internal = MakeParamId(0, TestParams::kInternalGain | kInternalParamBit);
    const uint32_t hostPosition = GetParamPosition(TestParams::kSwitch);
    const uint32_t internalPosition = GetParamPosition(TestParams::kInternalGain | kInternalParamBit);
    ASSERT_LT(hostPosition, fixture.mExchange.GetSlotVstValues(0).size());
    ASSERT_LT(internalPosition, fixture.mExchange.GetSlotInternalValues(0).size());

    struct Case
    {
        ParamId mId;
        bool mQueued;
    };
    const Case cases[] = {
        {host, true},
        {internal, true},
        {MakeParamId(0, 60000), true},                                // no such entry: ignored at the block
        {MakeParamId(ProcessDataManager::kValueSlotCount, 1), false}, // that slot keeps no table
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixture.mExchange.QueueCachedValue(c.mId, 0.25f), c.mQueued) << c.mId;
    EXPECT_NE(fixture.mExchange.GetSlotVstValues(0)[hostPosition], 0.25f)
        << "the message thread writes nothing";
    fixture.SetUp();
    EXPECT_FLOAT_EQ(fixture.mExchange.GetSlotVstValues(0)[hostPosition], 0.25f);
    EXPECT_FLOAT_EQ(fixture.mExchange.GetSlotInternalValues(0)[internalPosition], 0.25f);
    EXPECT_EQ(fixture.Packets().size(), 0u) << "a cached value is not sent to the engine";
    EXPECT_TRUE(fixture.Engine()->mSets.empty());
}

TEST(ProcessDataManager, CachedValuesCrossToARunningAudioThreadWithoutARace)
{
    EngineHostLogCapture capture;
    ExchangeFixture fixture;
    const ParamId id = MakeParamId(0, TestParams::kSwitch);
    const uint32_t position = GetParamPosition(TestParams::kSwitch);
    constexpr int kValues = 2000;
    const float last = static_cast<float>(kValues) / kValues;
    std::atomic<bool> done{false};
    // The audio side runs blocks and reads its table while the front end queues values.
    std::thread audio(
        [&]
        {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < limit)
            {
                fixture.SetUp();
                if (done.load() && fixture.mExchange.GetSlotVstValues(0)[position] == last)
                    return;
                std::this_thread::yield();
            }
        });
    for (int i = 1; i <= kValues; ++i)
        while (!fixture.mExchange.QueueCachedValue(id, static_cast<float>(i) / kValues))
            std::this_thread::yield();
    done = true;
    audio.join();
    EXPECT_FLOAT_EQ(fixture.mExchange.GetSlotVstValues(0)[position], last);
}

TEST(ProcessDataManager, GuiDataMessagesTravelAsBlocksAndAreFreedByTheDrain)
{
    ExchangeFixture fixture;
    const char text[] = "a longer tooltip text";
    ASSERT_TRUE(
        fixture.mExchange.PushParamDataToProcessorFromUIThread(TestParams::kTooltip, text, sizeof(text)));
    EXPECT_EQ(fixture.mExchange.GetMessageInputCount(0), 1u);
    fixture.SetUp();
    ASSERT_EQ(fixture.mRecord.mData.mDataPacketCount, 1u);
    EXPECT_EQ(fixture.mRecord.mData.mDataPackets[0].mId, 7);
    EXPECT_EQ(std::memcmp(fixture.mRecord.mData.mDataPackets[0].mData, text, sizeof(text)), 0);
    fixture.TearDown();
    EXPECT_EQ(fixture.mExchange.GetDataReleaseCount(0), 1u);
    fixture.mExchange.timerCallback();
    EXPECT_EQ(fixture.mExchange.GetDataReleaseCount(0), 0u);
}

TEST(ProcessDataManager, NoteParametersBecomeMidiOnTheirSlots)
{
    ExchangeFixture fixture;
    fixture.mOwner.mInstruments[2] = kTestInstrument;
    fixture.mExchange.InitSlot(2);
    const float velocity = 1.0f;
    ASSERT_TRUE(
        fixture.mExchange.PushParamDataToProcessorFromUIThread(TestParams::kFirstNote + 60, &velocity, 4));
    for (uint32_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(fixture.mExchange.GetUIMidiCount(slot), 1u) << slot;
    ASSERT_TRUE(fixture.mExchange.PushParamDataToProcessorFromUIThread(2000000 + TestParams::kFirstNote + 61,
                                                                       &velocity, 4));
    EXPECT_EQ(fixture.mExchange.GetUIMidiCount(0), 1u);
    EXPECT_EQ(fixture.mExchange.GetUIMidiCount(2), 2u);
    // The queued note reaches the engine in the slot's next block.
    int32_t state = 0;
    fixture.SetUp();
    fixture.mExchange.SetUpMidi(fixture.mHost.mData, fixture.mRecord, 0, fixture.Handler(), state);
    ASSERT_EQ(fixture.mRecord.mData.mMidiEventCount, 1u);
    EXPECT_EQ(fixture.mRecord.mData.mMidiEvents[0].mStatus, 0x90);
    EXPECT_EQ(fixture.mRecord.mData.mMidiEvents[0].mData1, 60);
    EXPECT_EQ(fixture.mRecord.mData.mMidiEvents[0].mData2, 127);
}

TEST(ProcessDataManager, HostAllNotesOffIsPulsed)
{
    ExchangeFixture fixture;
    fixture.mHost.mChanges.Add(TestParams::kAllNotesOff, 10, 1.0);
    fixture.mHost.mChanges.Add(2, 20, 0.75);
    fixture.mHost.mChanges.Add(2, 40, 0.25);
    ASSERT_TRUE(fixture.SetUp());
    const auto packets = fixture.Packets();
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(packets[0].mId, 6u);
    EXPECT_FLOAT_EQ(packets[0].mValue, 1.0f);
    EXPECT_EQ(packets[1].mId, 6u);
    EXPECT_FLOAT_EQ(packets[1].mValue, 0.0f);
    EXPECT_EQ(packets[1].mSampleOffset, 10u);
    EXPECT_EQ(packets[3].mSampleOffset, 40u);
    EXPECT_FLOAT_EQ(fixture.mExchange.GetSlotVstValues(0)[TestParams::kAllNotesOff], 0.0f);
    EXPECT_FLOAT_EQ(fixture.mExchange.GetSlotVstValues(0)[2], 0.25f);
}

TEST(ProcessDataManager, MidiControllerParametersFollowTheirAssignment)
{
    ExchangeFixture fixture;
    const ParamId helper = TestParams::kFirstHelper + 1; // controller 1, channel 0
    struct Point
    {
        double value;
        float expected;
    };
    // Relative: 64/127 leaves the target, above raises it, below lowers it, held within [0, 1].
    float current = 0.5f;
    for (const Point& point :
         {Point{kCentre, 0.5f}, Point{kCentre + 0.25, 0.75f}, Point{kCentre + 0.49, 1.0f},
          Point{kCentre - 0.3, 0.7f}, Point{0.0, 0.7f - kCentre}})
    {
        fixture.mHost.mChanges.Clear();
        fixture.mHost.mChanges.Add(helper, 0, point.value);
        fixture.SetUp();
        const auto packets = fixture.Packets();
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].mId, 1u);
        EXPECT_NEAR(packets[0].mValue, std::max(0.0f, point.expected), 1e-5);
        current = packets[0].mValue;
    }
    (void)current;
    // While MIDI learn is on, controllers from the host do nothing.
    fixture.mAssignments.mLearning = true;
    fixture.mHost.mChanges.Clear();
    fixture.mHost.mChanges.Add(helper, 0, 1.0);
    fixture.SetUp();
    EXPECT_TRUE(fixture.Packets().empty());
    // A helper that holds "no value received" (-1), sent back by a host, moves nothing.
    fixture.mAssignments.mLearning = false;
    fixture.mHost.mChanges.Clear();
    fixture.mHost.mChanges.Add(helper, 0, -1.0);
    fixture.SetUp();
    EXPECT_TRUE(fixture.Packets().empty());
}

TEST(ProcessDataManager, HostMidiChannelFilterAndLimits)
{
    EngineHostLogCapture capture;
    ExchangeFixture fixture;
    const ParamId channelParam = TestParams::kMidiChannel | kInternalParamBit;
    for (const auto& [selected, passing] : {std::pair{0.0f, 3u}, std::pair{3.0f / 16.0f, 1u}})
    {
        fixture.mOwner.mValues[channelParam] = ParamValue(selected);
        fixture.mExchange.InitSlot(0);
        fixture.mHost.mEvents.Clear();
        fixture.mHost.mEvents.NoteOn(0, 60, 1.0f, 0);
        fixture.mHost.mEvents.NoteOn(1, 61, 0.5f, 2);
        fixture.mHost.mEvents.NoteOn(2, 62, 0.5f, 5);
        int32_t state = 0;
        fixture.SetUp();
        fixture.mExchange.SetUpMidi(fixture.mHost.mData, fixture.mRecord, 0, fixture.Handler(), state);
        ASSERT_EQ(fixture.mRecord.mData.mMidiEventCount, passing);
        if (passing == 1)
            EXPECT_EQ(fixture.mRecord.mData.mMidiEvents[0].mStatus, 0x92);
        else
            EXPECT_EQ(fixture.mRecord.mData.mMidiEvents[0].mData2, 127);
    }
    fixture.mOwner.mValues[channelParam] = ParamValue(0.0f);
    fixture.mExchange.InitSlot(0);
    fixture.mHost.mEvents.Clear();
    for (int i = 0; i < 1100; ++i)
        fixture.mHost.mEvents.NoteOn(i % 64, static_cast<int16_t>(i % 128), 0.5f);
    int32_t state = 0;
    fixture.SetUp();
    fixture.mExchange.SetUpMidi(fixture.mHost.mData, fixture.mRecord, 0, fixture.Handler(), state);
    EXPECT_EQ(fixture.mRecord.mData.mMidiEventCount, 1024u);
    EXPECT_EQ(capture.Count("too many midi messages in input, overflow, some message are ignored"), 1u);
}

// A host that runs the plug-in ahead by its latency hands over what is
// already due dated before the block: notes and points act at its first sample.
TEST(ProcessDataManager, LateHostNotesAndPointsActAtTheBlocksFirstSample)
{
    ExchangeFixture fixture;
    fixture.mHost.mEvents.NoteOn(-44, 60, 1.0f);
    fixture.mHost.mEvents.NoteOn(5, 62, 1.0f);
    fixture.mHost.mChanges.Add(2, -10, 0.75);
    fixture.mHost.mChanges.Add(2, 30, 0.25);
    ASSERT_TRUE(fixture.SetUp());
    int32_t state = 0;
    fixture.mExchange.SetUpMidi(fixture.mHost.mData, fixture.mRecord, 0, fixture.Handler(), state);
    const auto& data = fixture.mRecord.mData;
    ASSERT_EQ(data.mMidiEventCount, 2u);
    EXPECT_EQ(data.mMidiEvents[0].mSampleOffset, 0);
    EXPECT_EQ(data.mMidiEvents[1].mSampleOffset, 5);
    const auto packets = fixture.Packets();
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].mSampleOffset, 0u);
    EXPECT_EQ(packets[1].mSampleOffset, 30u);
}

TEST(ProcessDataManager, HostEventConversions)
{
    Steinberg::Vst::Event note{};
    note.type = Steinberg::Vst::Event::kNoteOnEvent;
    note.noteOn.pitch = 64;
    note.noteOn.velocity = 1.0f;
    note.noteOn.channel = 3;
    note.sampleOffset = 17;
    EngineMidiEvent event;
    ASSERT_TRUE(ProcessDataManager::SteinbergToQuenmarMIDIPacket(note, event));
    EXPECT_EQ(event.mStatus, 0x93);
    EXPECT_EQ(event.mData2, 127);
    EXPECT_EQ(event.mSampleOffset, 17);

    uint8_t bytes[3] = {0x90, 60, 100};
    Steinberg::Vst::Event data{};
    data.type = Steinberg::Vst::Event::kDataEvent;
    data.data.bytes = bytes;
    data.data.size = 3;
    EXPECT_FALSE(ProcessDataManager::SteinbergToQuenmarMIDIPacket(data, event));

    // A data event of another kind than system exclusive, starting with a
    // note byte, has no engine form; its notice opens with where it was made.
    EngineHostLogCapture capture;
    data.data.type = 1;
    EXPECT_FALSE(ProcessDataManager::SteinbergToQuenmarMIDIPacket(data, event));
    const std::string function = "Quenmar::WrapperLib::ProcessDataManager::SteinbergToQuenmarMIDIPacket";
    bool found = false;
    for (const std::string& line : capture.Lines())
    {
        const size_t at = line.find("send data event not implemented");
        if (at != std::string::npos)
        {
            const size_t name = line.find(function);
            found = name != std::string::npos && name < at;
        }
    }
    EXPECT_TRUE(found) << capture.All();

    EngineMidiEvent bend;
    bend.mStatus = 0xE0;
    bend.mData1 = 0x00;
    bend.mData2 = 0x40;
    Steinberg::Vst::Event host{};
    ASSERT_TRUE(ProcessDataManager::EngineMidiToHostEvent(bend, host, 0));
    EXPECT_EQ(host.type, Steinberg::Vst::Event::kLegacyMIDICCOutEvent);
    EXPECT_EQ(host.midiCCOut.controlNumber, 129);
    EXPECT_EQ(host.midiCCOut.value, 0);
    EXPECT_EQ(host.midiCCOut.value2, 64);
    EngineMidiEvent off;
    off.mStatus = 0x91;
    off.mData1 = 50;
    off.mData2 = 0;
    ASSERT_TRUE(ProcessDataManager::EngineMidiToHostEvent(off, host, 256 + 9));
    EXPECT_EQ(host.type, Steinberg::Vst::Event::kNoteOffEvent);
    EXPECT_EQ(host.noteOff.channel, 9);
    EngineMidiEvent program;
    program.mStatus = 0xC0;
    EXPECT_FALSE(ProcessDataManager::EngineMidiToHostEvent(program, host, 0));
}

TEST(ProcessDataManager, HandOverStatesHoldNotesBack)
{
    ExchangeFixture fixture;
    // Waiting for the first note: the note-on is kept for the next block, at offset 0,
    // followed by what came after it.
    fixture.mHost.mEvents.NoteOn(200, 60, 0.5f);
    fixture.mHost.mEvents.NoteOff(210, 60);
    int32_t state = 1;
    fixture.SetUp(256);
    fixture.mExchange.SetUpMidi(fixture.mHost.mData, fixture.mRecord, 0, fixture.Handler(), state);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(fixture.mRecord.mData.mMidiEventCount, 0u);
    fixture.mHost.mEvents.Clear();
    state = 0;
    fixture.SetUp(256);
    fixture.mExchange.SetUpMidi(fixture.mHost.mData, fixture.mRecord, 0, fixture.Handler(), state);
    ASSERT_EQ(fixture.mRecord.mData.mMidiEventCount, 2u);
    EXPECT_EQ(fixture.mRecord.mData.mMidiEvents[0].mStatus, 0x90);
    EXPECT_EQ(fixture.mRecord.mData.mMidiEvents[0].mSampleOffset, 0);
    EXPECT_EQ(fixture.mRecord.mData.mMidiEvents[1].mStatus, 0x80);

    // Closing: note-offs pass, note-ons and other events do not.
    fixture.mHost.mEvents.Clear();
    fixture.mHost.mEvents.NoteOn(0, 62, 0.5f);
    fixture.mHost.mEvents.NoteOff(1, 61);
    Steinberg::Vst::Event pressure{};
    pressure.type = Steinberg::Vst::Event::kPolyPressureEvent;
    pressure.polyPressure.pitch = 62;
    pressure.polyPressure.pressure = 0.5f;
    fixture.mHost.mEvents.addEvent(pressure);
    state = 4;
    fixture.SetUp(64);
    fixture.mExchange.SetUpMidi(fixture.mHost.mData, fixture.mRecord, 0, fixture.Handler(), state);
    ASSERT_EQ(fixture.mRecord.mData.mMidiEventCount, 1u);
    EXPECT_EQ(fixture.mRecord.mData.mMidiEvents[0].mStatus, 0x80);
}

TEST(ProcessDataManager, HeldNotesAreCountedOnce)
{
    ExchangeFixture fixture;
    fixture.mHost.mEvents.NoteOn(0, 60, 0.5f);
    fixture.mHost.mEvents.NoteOn(1, 60, 0.5f);
    fixture.mHost.mEvents.NoteOn(2, 64, 0.5f);
    fixture.mHost.mEvents.NoteOff(3, 64);
    int32_t state = 0;
    fixture.SetUp();
    fixture.mExchange.SetUpMidi(fixture.mHost.mData, fixture.mRecord, 0, fixture.Handler(), state);
    EXPECT_EQ(fixture.mExchange.GetActiveNoteCount(0), 1);
    EXPECT_TRUE(fixture.mExchange.GetActiveNotes(0).test(60));
}

TEST(ProcessDataManager, NotesOfAPartSlotShowOnItsAndSlotZerosNoteParameters)
{
    ExchangeFixture fixture;
    fixture.mOwner.mInstruments[1] = kTestInstrument;
    fixture.mExchange.InitSlot(1);
    auto& data = fixture.mRecord.mData;
    data.mMidiEventCount = 0;
    EngineMidiEvent note;
    note.mStatus = 0x90;
    note.mData1 = 40;
    note.mData2 = 127;
    fixture.mRecord.AppendMidiEvent(note);
    data.mOutputMidiCount = 0;
    ASSERT_TRUE(fixture.TearDown(1));
    fixture.mExchange.timerCallback();
    EXPECT_EQ(fixture.mOwner.CountSets(1000000 + TestParams::kFirstNote + 40), 1u);
    EXPECT_EQ(fixture.mOwner.CountSets(TestParams::kFirstNote + 40), 1u);
}

TEST(ProcessDataManager, DrainDeliversAtMost514ValuesPerSlotAndTick)
{
    ExchangeFixture fixture;
    auto& data = fixture.mRecord.mData;
    data.mOutputChangeCount = 600;
    for (uint32_t i = 0; i < 600; ++i)
        data.mOutputChanges[i] = ParameterPacket{0, i % 64, 0.25f};
    ASSERT_TRUE(fixture.TearDown());
    EXPECT_EQ(fixture.mExchange.GetParamOutputCount(0), 600u);
    const size_t before = fixture.mOwner.SetCount();
    fixture.mExchange.timerCallback();
    EXPECT_EQ(fixture.mOwner.SetCount() - before, 514u);
    fixture.mExchange.timerCallback();
    EXPECT_EQ(fixture.mOwner.SetCount() - before, 600u);
    EXPECT_EQ(std::get<0>(fixture.mOwner.mSets.back()), OriginCode(ChangeOrigin::kEngine));
}

TEST(ProcessDataManager, FullOutputQueueDropsUntilTheNextDrain)
{
    EngineHostLogCapture capture;
    ExchangeFixture fixture;
    auto& data = fixture.mRecord.mData;
    auto fill = [&](uint32_t count)
    {
        data.mOutputChangeCount = count;
        for (uint32_t i = 0; i < count; ++i)
            data.mOutputChanges[i] = ParameterPacket{1, 0, 0.5f};
        fixture.TearDown();
    };
    fill(4096);
    fill(10);
    EXPECT_TRUE(fixture.mExchange.IsParamOutputOverflowing(0));
    EXPECT_EQ(capture.Count("No more space available in the parameter output queue"), 1u);
    fill(10);
    EXPECT_EQ(capture.Count("No more space available in the parameter output queue"), 1u);
    EXPECT_EQ(fixture.mExchange.GetParamOutputCount(0), 4096u);
    fixture.mExchange.timerCallback();
    EXPECT_FALSE(fixture.mExchange.IsParamOutputOverflowing(0));
}

TEST(ProcessDataManager, OutputDataMessagesKeepWithinTheRing)
{
    EngineHostLogCapture capture;
    ExchangeFixture fixture;
    auto& data = fixture.mRecord.mData;
    static char text[16] = "engine text";
    std::vector<DataPacket> messages(600, DataPacket{7, 0, 12, text});
    data.mOutputData = messages.data();
    data.mOutputDataCount = 600;
    fixture.TearDown();
    EXPECT_EQ(fixture.mExchange.GetMessageOutputCount(0), 512u);
    EXPECT_EQ(capture.Count("overflow too many output messages"), 1u);
    const size_t before = fixture.mOwner.CountSets(TestParams::kTooltip);
    fixture.mExchange.timerCallback();
    EXPECT_EQ(fixture.mOwner.CountSets(TestParams::kTooltip) - before, 512u);

    // A message too large for the pool is dropped on the audio side, never allocated there.
    static std::vector<char> large(9000, 'x');
    DataPacket big{7, 0, large.size(), large.data()};
    data.mOutputData = &big;
    data.mOutputDataCount = 1;
    fixture.TearDown();
    EXPECT_EQ(fixture.mExchange.GetMessageOutputCount(0), 0u);
    EXPECT_TRUE(capture.Contains("output message dropped"));
}

TEST(ProcessDataManager, PoolMessagesWrapAroundInOrder)
{
    ExchangeFixture fixture;
    auto& data = fixture.mRecord.mData;
    static std::vector<char> block(8000, 'p');
    // Many rounds of 5 messages of 8,000 bytes: the pool wraps and every message
    // comes out whole, in order.
    size_t delivered = 0;
    for (int round = 0; round < 20; ++round)
    {
        std::vector<DataPacket> messages(5, DataPacket{7, 0, block.size(), block.data()});
        block[0] = static_cast<char>('a' + round);
        data.mOutputData = messages.data();
        data.mOutputDataCount = 5;
        fixture.TearDown();
        delivered += fixture.mExchange.GetMessageOutputCount(0);
        fixture.mExchange.timerCallback();
        ParamValue last;
        ASSERT_TRUE(fixture.mOwner.GetParamValue(TestParams::kTooltip, last));
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        last.GetData(bytes, length);
        ASSERT_EQ(length, 8000u);
        EXPECT_EQ(bytes[0], 'a' + round);
    }
    EXPECT_GE(delivered, 80u);
}

TEST(ProcessDataManager, FeedbackStreamRings)
{
    EngineHostLogCapture capture;
    ExchangeFixture fixture;
    ProcessDataManager& exchange = fixture.mExchange;
    exchange.SetFeedbackStreamCount(0, 3, 44100.0f);
    EXPECT_EQ(exchange.GetFeedbackStream(0, 0)->GetCapacity(), 8820u);
    exchange.SetFeedbackStreamCount(0, 3, 48000.0f);
    EXPECT_EQ(exchange.GetFeedbackStream(0, 2)->GetCapacity(), 9600u);
    const float samples[4] = {1, 2, 3, 4};
    FeedbackStream* first = exchange.GetFeedbackStream(0, 0);
    first->Write(samples, 4);
    exchange.SetFeedbackStreamCount(0, 3, 48000.0f);
    EXPECT_EQ(first->Available(), 4u);
    // One engine stream, then the output's.
    exchange.SetFeedbackStreamCount(0, 1, 48000.0f);
    EXPECT_EQ(exchange.GetFeedbackStreamCount(0), 2u);
    EXPECT_EQ(exchange.GetFeedbackStream(0, 0), first);
    EXPECT_EQ(first->Available(), 4u);
    exchange.SetFeedbackStreamCount(0, 3, 48000.0f);
    EXPECT_EQ(exchange.GetFeedbackStream(0, 2)->GetCapacity(), 9600u);

    // A display that stops reading loses the newest samples once its ring is full.
    std::vector<float> block(4096, 0.5f);
    size_t written = 0;
    for (int i = 0; i < 4; ++i)
        written += first->Write(block.data(), block.size());
    EXPECT_EQ(written, 9600u - 4u);
    first->Lock();
    std::vector<float> out(16);
    EXPECT_EQ(first->Read(out.data(), out.size()), 16u);
    first->Unlock();
    EXPECT_FLOAT_EQ(out[3], 4.0f);

    // More streams in the engine than in the table: nothing written, the message every block.
    auto& data = fixture.mRecord.mData;
    std::vector<float> stream(64, 1.0f);
    float* streams[4] = {stream.data(), stream.data(), stream.data(), stream.data()};
    data.mFeedbackStreams = streams;
    data.mFeedbackStreamCount = 4;
    data.mFrameCount = 64;
    const size_t available = exchange.GetFeedbackStream(0, 1)->Available();
    for (int i = 0; i < 2; ++i)
        fixture.TearDown();
    EXPECT_EQ(exchange.GetFeedbackStream(0, 1)->Available(), available);
    EXPECT_EQ(capture.Count("Too many feedback streams in the engine"), 2u);
}
