// The audio path alone, on fakes of what it reaches: the VST3 processor side,
// the parameters, the message thread and the engine host (a double), with the
// shared engine state held by the fixture.
#include "wrapperlib/src/VST3/ControllerProcessing.h"

#include "basictools/tests/NamedDataPointRecorder.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/tests/VST3/FakeEngineHost.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Quenmar::WrapperLib;
using Quenmar::WrapperLib::Testing::FakeEngineHost;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

/// The front end's value, not the VST3 normalized double.
using Quenmar::WrapperLib::ParamValue;

class FakeHost : public IProcessingHost
{
public:
    tresult StoreProcessSetup(const ProcessSetup&) override { return kResultOk; }
    void AddAudioInput(const TChar* name, SpeakerArrangement, BusType busType) override
    {
        mBuses.push_back(Name(name) + (busType == kMain ? " main" : " aux"));
    }
    void AddAudioOutput(const TChar* name, SpeakerArrangement) override { mBuses.push_back(Name(name)); }
    void AddEventInput(const TChar* name, int32) override { mBuses.push_back(Name(name)); }
    void AddEventOutput(const TChar* name, int32) override { mBuses.push_back(Name(name)); }
    int32 GetHostParameterCount() override { return 8; }
    bool IsInitialized() const override { return mInitialized; }
    bool IsStandaloneHost() const override { return false; }
    bool IsVst2WrapperHost() const override { return false; }
    bool IsAAXShimHost() const override { return mAax; }
    std::unique_ptr<IEngineHost> CreateEngineHost() override { return std::move(mEngine); }
    bool UsesUrlAudioStreamer() const override { return false; }
    void RestartComponent(int32 flags) override { mRestarts.push_back(flags); }

    static std::string Name(const TChar* name)
    {
        std::string text;
        for (; *name != 0; ++name)
            text.push_back(static_cast<char>(*name));
        return text;
    }

    std::unique_ptr<IEngineHost> mEngine;
    bool mInitialized = true;
    bool mAax = false;
    std::vector<std::string> mBuses;
    std::vector<int32> mRestarts;
};

class FakeParams : public IProcessingParams
{
public:
    std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t) const override
    {
        const auto found = mReserved.find(index);
        return found == mReserved.end() ? std::nullopt : std::optional<ParamId>(found->second);
    }
    std::optional<ParamId> GetReservedInternalParamId(uint32_t, uint32_t) const override
    {
        return std::nullopt;
    }
    float GetParamFloatValue(ParamId id) const override
    {
        const auto found = mValues.find(id);
        return found == mValues.end() ? 0.0f : found->second;
    }
    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override
    {
        const float number = value.IsFloat() ? value.GetFloat() : -1.0f;
        mSets.push_back({origin, id, number});
        mValues[id] = number;
        return true;
    }

    struct Set
    {
        int mOrigin;
        ParamId mId;
        float mValue;
        bool operator==(const Set& other) const
        {
            return mOrigin == other.mOrigin && mId == other.mId && mValue == other.mValue;
        }
    };
    std::map<uint32_t, ParamId> mReserved;
    std::map<ParamId, float> mValues;
    std::vector<Set> mSets;
};

class FakeSlotContexts : public IProcessingSlotContexts
{
public:
    SlotData GetSlotParamContext(uint32_t slot) override
    {
        SlotData data;
        data.mSlotId = slot;
        return data;
    }
};

class FakePresets : public IProcessingPresets
{
public:
    void StartPresetBrowser() override { ++mStarts; }
    int mStarts = 0;
};

class FakeMessages : public IProcessingMessages
{
public:
    void PostToMessageThread(int kind, int argument, float) override { mPosts.emplace_back(kind, argument); }
    void SwitchTimer(int timerId, bool start, int periodMs) override
    {
        mTimers.push_back(std::to_string(timerId) + (start ? " on " : " off ") + std::to_string(periodMs));
    }
    std::vector<std::pair<int, int>> mPosts;
    std::vector<std::string> mTimers;
};

/// The engine host reports through its owner; the double never does.
class SilentEngineOwner : public IEngineHostOwner
{
public:
    const ParamDescriptor& GetDescriptor(ParamId) const override { return mDescriptor; }
    bool SetParamValue(int, ParamId, const ParamValue&) override { return false; }
    bool GetParamValue(ParamId, ParamValue&) const override { return false; }
    uint32_t SlotInstrument(uint32_t) const override { return 0; }
    bool TakeProcessCalled() override { return false; }
    const InstrumentParamDescProxy& GetParamDescProxy() const override { return mProxy; }

private:
    ParamDescriptor mDescriptor;
    InstrumentParamDescProxy mProxy;
};

/// Two output channels of one bus, filled with a marker the engine overwrites.
struct StereoBlock
{
    explicit StereoBlock(int32 frames) : left(static_cast<size_t>(frames), 9.0f), right(left)
    {
        channels[0] = left.data();
        channels[1] = right.data();
        bus.numChannels = 2;
        bus.channelBuffers32 = channels;
        data.numSamples = frames;
        data.numOutputs = 1;
        data.outputs = &bus;
        data.symbolicSampleSize = kSample32;
    }
    std::vector<float> left;
    std::vector<float> right;
    float* channels[2]{};
    AudioBusBuffers bus{};
    ProcessData data{};
};

class ProcessingPorts : public ::testing::Test
{
protected:
    static constexpr uint32_t kSlots = 3;

    ProcessingPorts()
    {
        auto engine = std::make_unique<FakeEngineHost>(kSlots);
        mEngine = engine.get();
        mHost.mEngine = std::move(engine);
        mSlots[0].mInstrumentId = 5;
    }

    /// initialize's part: the engine host made, its buses added, and a 48 kHz set-up.
    void Initialize()
    {
        ASSERT_TRUE(mProcessing.InitProcessing());
        ProcessSetup setup{};
        setup.sampleRate = 48000.0;
        setup.maxSamplesPerBlock = 512;
        setup.symbolicSampleSize = kSample32;
        ASSERT_EQ(mProcessing.setupProcessing(setup), kResultOk);
    }

    void DrainOnTheMessageThread()
    {
        ScopedMessageThreadAccess access;
        mProcessing.DrainEngineOutputs();
    }

    FakeHost mHost;
    SilentEngineOwner mEngineOwner;
    Quenmar::Testing::NamedDataPointRecorder mPerformance;
    FakeParams mParams;
    FakeSlotContexts mSlotContexts;
    FakePresets mPresets;
    FakeMessages mMessages;
    FakeEngineHost* mEngine = nullptr;

    std::unique_ptr<IEngineHost> mEngineHost;
    std::atomic<uint32_t> mEngineSlotCount{0};
    EngineSwapControl::SlotBank mSlots;
    std::atomic<bool> mAudioRunning{false};
    std::atomic<bool> mAnySlotSounding{false};
    EngineSwapControl mEngineSwaps{mSlots, mAudioRunning, mAnySlotSounding};
    std::atomic<bool> mSettingState{false};
    std::atomic<bool> mPresetLoading{false};
    std::atomic<int> mHostKind{0};
    std::array<std::atomic<bool>, MixContext::kSlotCount> mSlotGuiVisible{};
    int32_t mPanicParamId = -1;

    ControllerProcessing mProcessing{
        {mHost,
         mEngineOwner,
         mPerformance,
         mParams,
         mSlotContexts,
         mPresets,
         mMessages,
         {mEngineHost, mEngineSlotCount, mEngineSwaps, mSlots, mAudioRunning, mAnySlotSounding, mSettingState,
          mPresetLoading, mHostKind, mSlotGuiVisible, mPanicParamId}}};
};

TEST_F(ProcessingPorts, InitializeMakesTheEngineHostItsBusesAndTheDrainTimer)
{
    mEngine->mInfo.mAudioInput = 1;
    mEngine->mInfo.mSidechain = 1;
    mEngine->mInfo.mMidiOutput = 1;
    Initialize();

    EXPECT_EQ(mEngineHost.get(), mEngine);
    EXPECT_EQ(mEngineSlotCount.load(), kSlots);
    EXPECT_EQ(mHost.mBuses, (std::vector<std::string>{"Stereo Out", "Midi In", "Stereo In main",
                                                      "Sidechain aux", "Midi Out"}));
    EXPECT_EQ(mMessages.mTimers, (std::vector<std::string>{"5 on 20"}));
    ASSERT_EQ(mPerformance.mPoints.size(), 1u);
    EXPECT_EQ(mPerformance.mPoints[0].mName, "Audio Engine Creation");
    EXPECT_EQ(mEngine->mSampleRate, 48000.0f);
}

TEST_F(ProcessingPorts, ABlockGoesThroughTheEngineHostIntoTheOutputs)
{
    Initialize();
    StereoBlock block(64);
    ASSERT_EQ(mProcessing.process(block.data), kResultOk);

    ASSERT_EQ(mEngine->mBlocks.size(), 1u);
    EXPECT_EQ(mEngine->mBlocks[0].frames, 64);
    EXPECT_TRUE(mAudioRunning.load());
    EXPECT_EQ(block.left.front(), mEngine->mOutputValue);
    EXPECT_EQ(block.right.back(), mEngine->mOutputValue);

    // A host block longer than the mixer takes reaches the engines in parts.
    const int32 longBlock = static_cast<int32>(ControllerProcessing::kMaxMixerBlock) + 100;
    StereoBlock longer(longBlock);
    mEngine->mBlocks.clear();
    ASSERT_EQ(mProcessing.process(longer.data), kResultOk);
    ASSERT_EQ(mEngine->mBlocks.size(), 2u);
    EXPECT_EQ(mEngine->mBlocks[0].frames, static_cast<int32>(ControllerProcessing::kMaxMixerBlock));
    EXPECT_EQ(mEngine->mBlocks[1].frames, 100);
    EXPECT_EQ(longer.left.back(), mEngine->mOutputValue);
}

TEST_F(ProcessingPorts, OutputsAreSilentUntilTheInstanceIsReadyAndForAnUnsupportedRate)
{
    Initialize();
    mHost.mInitialized = false;
    StereoBlock early(32);
    mProcessing.process(early.data);
    EXPECT_EQ(early.left.front(), 0.0f);
    EXPECT_EQ(early.bus.silenceFlags, 3u);

    mHost.mInitialized = true;
    ProcessSetup setup{};
    setup.sampleRate = 8000.0;
    setup.maxSamplesPerBlock = 512;
    setup.symbolicSampleSize = kSample32;
    mProcessing.setupProcessing(setup);
    mProcessing.setupProcessing(setup);
    // Told once, however often the host repeats the rate.
    EXPECT_EQ(mMessages.mPosts,
              (std::vector<std::pair<int, int>>{{BaseControllerMessageListener::kUnsupportedSampleRate, 3}}));
    StereoBlock unsupported(32);
    mProcessing.process(unsupported.data);
    EXPECT_EQ(unsupported.left.front(), 0.0f);
}

TEST_F(ProcessingPorts, TheSettlingFlagHoldsTheEnginesAndTheirSwaps)
{
    Initialize();
    mEngine->mTransitionKind = 1;
    mEngine->mIncoming[1] = "incoming1";
    mSlots[1].mRequestedEngineInstrument = 7;
    mSlots[1].mSwapState.exchange(1);

    mSettingState = true;
    StereoBlock held(32);
    mProcessing.process(held.data);
    EXPECT_TRUE(mEngine->mBlocks.empty());
    EXPECT_EQ(held.left.front(), 0.0f);
    EXPECT_EQ(mSlots[1].mSwapState.load(), 1);
    EXPECT_EQ(mEngine->mActive[1], "engine1");

    // Once the state is applied the next block takes the swap and plays.
    mSettingState = false;
    StereoBlock after(32);
    mProcessing.process(after.data);
    EXPECT_EQ(mEngine->mBlocks.size(), 1u);
    EXPECT_EQ(after.left.front(), mEngine->mOutputValue);
    EXPECT_EQ(mSlots[1].mSwapState.load(), 2);
    EXPECT_EQ(mSlots[1].mEngineInstrument, 7);
    EXPECT_EQ(mEngine->mActive[1], "incoming1");
    EXPECT_EQ(mEngine->mRetiring[1], "engine1");
}

TEST_F(ProcessingPorts, WithoutATransitionKindNoSwapIsTakenByTheBlock)
{
    Initialize();
    mEngine->mIncoming[2] = "incoming2";
    mSlots[2].mRequestedEngineInstrument = 9;
    mSlots[2].mSwapState.exchange(1);
    StereoBlock block(32);
    mProcessing.process(block.data);
    EXPECT_EQ(mEngine->mBlocks.size(), 1u);
    EXPECT_EQ(mSlots[2].mSwapState.load(), 1);
    EXPECT_EQ(mEngine->mActive[2], "engine2");
}

TEST_F(ProcessingPorts, ActivationStartsTheBrowserAndAnAaxHostPulsesThePanicParameter)
{
    struct Row
    {
        const char* name;
        bool aax;
        int32_t panic;
        size_t sets;
    };
    const Row rows[] = {
        {"plain host", false, 12, 0}, {"AAX without panic", true, -1, 0}, {"AAX", true, 12, 2}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        mParams.mSets.clear();
        mPresets.mStarts = 0;
        mHost.mAax = row.aax;
        mPanicParamId = row.panic;
        ASSERT_EQ(mProcessing.setActive(1), kResultOk);
        EXPECT_EQ(mPresets.mStarts, 1);
        ASSERT_EQ(mParams.mSets.size(), row.sets);
        if (row.sets == 2)
        {
            const int origin = OriginCode(ChangeOrigin::kProgram);
            EXPECT_EQ(mParams.mSets[0], (FakeParams::Set{origin, 12, 1.0f}));
            EXPECT_EQ(mParams.mSets[1], (FakeParams::Set{origin, 12, 0.0f}));
        }
    }
    // Deactivation starts nothing.
    mParams.mSets.clear();
    mProcessing.setActive(0);
    EXPECT_EQ(mPresets.mStarts, 1);
    EXPECT_TRUE(mParams.mSets.empty());
}

TEST_F(ProcessingPorts, TheLatencyFlagTellsTheHostOnlyWhenItTurnsOn)
{
    constexpr ParamId kLatencyId = 40;
    mParams.mReserved[ReservedParams::kLatencyUpdated] = kLatencyId;
    const float steps[] = {1.0f, 1.0f, 0.0f, 1.0f};
    for (const float step : steps)
    {
        mParams.mValues[kLatencyId] = step;
        mProcessing.OnEngineFlagChanged(kLatencyId, ParamValue(step));
    }
    EXPECT_EQ(mHost.mRestarts, (std::vector<int32>{kLatencyChanged, kLatencyChanged}));
    mProcessing.OnEngineFlagChanged(kLatencyId + 1, ParamValue(1.0f));
    EXPECT_EQ(mHost.mRestarts.size(), 2u);
}

TEST_F(ProcessingPorts, ANoteInABlockMovesTheMidiEventParameterAtTheNextDrain)
{
    constexpr ParamId kMidiEventId = 30;
    mParams.mReserved[ReservedParams::kMidiEvent] = kMidiEventId;
    Initialize();
    DrainOnTheMessageThread();
    EXPECT_TRUE(mParams.mSets.empty());

    class OneNote : public IEventList
    {
    public:
        int32 PLUGIN_API getEventCount() override { return 1; }
        tresult PLUGIN_API getEvent(int32, Event& e) override
        {
            e = {};
            e.type = Event::kNoteOnEvent;
            return kResultOk;
        }
        tresult PLUGIN_API addEvent(Event&) override { return kResultFalse; }
        tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
    } notes;
    StereoBlock block(32);
    block.data.inputEvents = &notes;
    mProcessing.process(block.data);

    DrainOnTheMessageThread();
    DrainOnTheMessageThread();
    EXPECT_EQ(mParams.mSets,
              (std::vector<FakeParams::Set>{{OriginCode(ChangeOrigin::kMidiLearn), kMidiEventId, 1.0f}}));
}

} // namespace
