// Engine events reach the right module, the rate change and reset touch every
// module in order, and one block runs the modules in the fixed order.

#include "RecordingModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

using EngineDispatch = RecordingEngineTest;

struct RouteCase
{
    int mCode;
    ModuleKind mKind;
    int mInstance;
};

TEST_F(EngineDispatch, ModuleEventsReachTheirModule)
{
    const RouteCase routes[] = {
        {EV_FILTER_AUDIO, ModuleKind::Filter, 1},
        {EV_FILTER_FM, ModuleKind::Filter, 1},
        {EV_VP_LEVEL, ModuleKind::VoltageProcessor, 1},
        {EV_VP_AM, ModuleKind::VoltageProcessor, 1},
        {EV_VP_LINK, ModuleKind::VoltageProcessor, 1},
        {EV_VP_LAG, ModuleKind::VoltageProcessor, 1},
        {EV_VCA, ModuleKind::Amplifier, 1},
        {EV_NOISE, ModuleKind::Noise, 1},
        {EV_DELAY, ModuleKind::Delay, 1},
        {EV_CHORUS, ModuleKind::Chorus, 1},
        {EV_LFO, ModuleKind::Lfo, 1},
        {EV_SEQ_STEP_VALUE, ModuleKind::Sequencer, 1},
        {EV_SEQ_SETTINGS, ModuleKind::Sequencer, 1},
        {EV_SEQ_STEP, ModuleKind::Sequencer, 1},
        {EV_SEQ_RESET, ModuleKind::Sequencer, 1},
        {EV_SEQ_RUN, ModuleKind::Sequencer, 1},
        {EV_SEQ_STEP_SWITCH, ModuleKind::Sequencer, 1},
        {EV_ENV_FOLLOWER, ModuleKind::EnvelopeFollower, 1},
        {EV_SAMPLE_HOLD, ModuleKind::SampleHold, 1},
        {EV_RING_MOD, ModuleKind::RingModulator, 1},
        {EV_REVERB, ModuleKind::Reverb, 1},
    };
    for (const RouteCase& route : routes)
    {
        SCOPED_TRACE(route.mCode);
        ModuleRecord& record = *Find(route.mKind, route.mInstance);
        const size_t before = record.mEvents.size();
        Post(*mEngine, route.mCode, [](EngineEvent& e) { e.mAmount[0] = 0.25f; });
        ASSERT_EQ(record.mEvents.size(), before + 1);
        EXPECT_EQ(record.mEvents.back(), route.mCode);
        EXPECT_EQ(record.mLastEvent.mAmount[0], 0.25f);
    }
    // Codes without a row do nothing.
    for (const int code : {8, 10, 26, 47, 58, 72, 500, -1})
        Post(*mEngine, code, [](EngineEvent&) {});
}

TEST_F(EngineDispatch, IndexedEventsClampTheirIndex)
{
    Post(*mEngine, EV_OSC_MOD, [](EngineEvent& e) { e.mOscillator = 7; });
    EXPECT_EQ(Find(ModuleKind::Oscillator, 3)->mEvents.back(), EV_OSC_MOD);
    Post(*mEngine, EV_OSC_MOD, [](EngineEvent& e) { e.mOscillator = -4; });
    EXPECT_EQ(Find(ModuleKind::Oscillator, 1)->mEvents.back(), EV_OSC_MOD);
    Post(*mEngine, EV_TRACKING, [](EngineEvent& e) { e.mChannel = 9; });
    EXPECT_EQ(Find(ModuleKind::Tracking, 4)->mEvents.size(), 1u);
    Post(*mEngine, EV_TRACKING, [](EngineEvent& e) { e.mChannel = 1; });
    EXPECT_EQ(Find(ModuleKind::Tracking, 2)->mEvents.size(), 1u);
    Post(*mEngine, EV_DRIFT, [](EngineEvent& e) { e.mRatio = 0.1f; });
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Find(ModuleKind::Oscillator, k)->mEvents.back(), EV_DRIFT);
    EXPECT_EQ(Find(ModuleKind::Filter)->mEvents.back(), EV_DRIFT);
}

TEST_F(EngineDispatch, EnvelopeEventsFillTheSharedSettings)
{
    Post(*mEngine, EV_ENV1,
         [](EngineEvent& e)
         {
             e.mTime1 = 5.0f;
             e.mTime2 = 7.0f;
             e.mTime3 = 9.0f;
             e.mLevel = 0.4f;
         });
    const EnvelopeSettings& adsr = Find(ModuleKind::Envelope, 1)->mSettings;
    EXPECT_EQ(adsr.mMode, 1);
    EXPECT_EQ(adsr.mAttackMs, 5.0f);
    EXPECT_EQ(adsr.mSecondStageMs, 0.0f);
    EXPECT_EQ(adsr.mDecayMs, 7.0f);
    EXPECT_EQ(adsr.mReleaseMs, 9.0f);
    EXPECT_EQ(adsr.mPeak, 1.0f);
    EXPECT_EQ(adsr.mSustain, 0.4f);
    Post(*mEngine, EV_ENV2,
         [](EngineEvent& e)
         {
             e.mTime1 = 3.0f;
             e.mTime2 = 7.0f;
             e.mTime3 = 11.0f;
             e.mLevel = 0.4f;
         });
    const EnvelopeSettings& ar = Find(ModuleKind::Envelope, 2)->mSettings;
    EXPECT_EQ(ar.mAttackMs, 3.0f);
    EXPECT_EQ(ar.mDecayMs, 0.0f);
    EXPECT_EQ(ar.mReleaseMs, 11.0f);
    EXPECT_EQ(ar.mSustain, 1.0f);
}

TEST_F(EngineDispatch, OscillatorPitchSetsRangeFrequencyAndWidth)
{
    struct Case
    {
        int mRange;
        float mFrequency;
        float mRatio;
        float mFactor;
        int mLow;
    };
    const Case cases[] = {
        {0, 0.0f, 1.0f, 0.0001f, 1},
        {0, 3.5f, 1.0f, 3.5f, 1},
        {1, 0.5f, 1.0f, 261.62f * 0.25f, 0},
        {3, 0.5f, 1.0f, 261.62f, 0},
        {4, 0.5f, 1.01f, 1.01f * 2.0f * 261.62f, 0},
        {5, 1.0f, 1.0f, 261.62f * 4.0f * 4.0f, 0},
        {3, 0.25f, 1.0f, 261.62f * 0.5f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mRange);
        EngineEvent event{};
        event.mOscillator = 1;
        event.mRange = c.mRange;
        event.mFrequency = c.mFrequency;
        event.mRatio = c.mRatio;
        event.mWidth = 1.0f;
        mEngine->Dispatch(event, EV_OSC_PITCH);
        EXPECT_NEAR(mEngine->GetOscillatorFrequencyFactor(1), c.mFactor, c.mFactor * 1e-6f);
        EXPECT_EQ(mEngine->GetOscillatorLowFlag(1), c.mLow);
        EXPECT_EQ(Find(ModuleKind::Oscillator, 2)->mLowRange, c.mLow);
        // A width of 1.0 is kept at 0.99 and written back.
        EXPECT_EQ(event.mWidth, 0.99f);
        EXPECT_EQ(mEngine->GetOscillatorWidth(1), 0.99f);
    }
    // Ranges above 5 change neither the flag nor the factor.
    const float before = mEngine->GetOscillatorFrequencyFactor(1);
    Post(*mEngine, EV_OSC_PITCH,
         [](EngineEvent& e)
         {
             e.mOscillator = 1;
             e.mRange = 6;
             e.mFrequency = 0.9f;
         });
    EXPECT_EQ(mEngine->GetOscillatorFrequencyFactor(1), before);
}

TEST_F(EngineDispatch, SampleRateChangeStopsEveryVoiceRunsEveryModuleOnceThenSetsTheRate)
{
    ProcessOrder().clear();
    Post(*mEngine, EV_SAMPLE_RATE, [](EngineEvent& e) { e.mSampleRate = 0.0f; });
    EXPECT_EQ(mEngine->GetSampleRate(), 44100.0f);
    const std::vector<std::string> expected = {
        "seq:1",      "env:1",      "env:2",      "osc:1",  "osc:2", "osc:3",    "filter:1",
        "vp:1",       "noise:1",    "follower:1", "ring:1", "sh:1",  "switch:1", "tracking:1",
        "tracking:2", "tracking:3", "tracking:4", "lfo:1",  "amp:1"};
    EXPECT_EQ(ProcessOrder(), expected);
    for (const auto& record : Records())
    {
        EXPECT_EQ(record->mSampleRate, 44100.0f);
        // The effects have no voices to stop.
        const bool effect = record->mKind == ModuleKind::Delay || record->mKind == ModuleKind::Chorus ||
                            record->mKind == ModuleKind::Reverb;
        if (record->mKind == ModuleKind::Envelope)
            EXPECT_GE(record->mStopVoiceCalls, 32);
        else if (!effect)
            EXPECT_GE(record->mVoiceStateCalls, 32);
    }
    Post(*mEngine, EV_SAMPLE_RATE, [](EngineEvent& e) { e.mSampleRate = 96000.0f; });
    EXPECT_EQ(Find(ModuleKind::Delay)->mSampleRate, 96000.0f);
    EXPECT_EQ(mEngine->GetSampleRate(), 96000.0f);
}

TEST_F(EngineDispatch, ResetCallsTheModulesThatHaveOne)
{
    mEngine->Reset();
    for (const ModuleKind kind :
         {ModuleKind::Oscillator, ModuleKind::VoltageProcessor, ModuleKind::RingModulator,
          ModuleKind::SampleHold, ModuleKind::Filter, ModuleKind::Amplifier, ModuleKind::Delay,
          ModuleKind::Chorus, ModuleKind::Reverb})
        EXPECT_EQ(Find(kind)->mResetCalls, 1) << static_cast<int>(kind);
    for (const ModuleKind kind :
         {ModuleKind::Noise, ModuleKind::Lfo, ModuleKind::Tracking, ModuleKind::Sequencer})
        EXPECT_EQ(Find(kind)->mResetCalls, 0) << static_cast<int>(kind);
    EXPECT_GE(Find(ModuleKind::Envelope, 2)->mStopVoiceCalls, 64);
}

TEST_F(EngineDispatch, OneBlockRunsTheModulesInItsFixedOrder)
{
    // Give every module a consumer, so each is in use.
    const int sources[] = {0, 5, 10, 15, 16, 17, 18, 25, 26, 27, 29, 30, 31, 35, 36, 37, 38, 39, 44};
    int slot = 47;
    for (const int source : sources)
    {
        mEngine->Connect(source, slot);
        slot = slot == 54 ? 55 : slot + 1;
        if (slot == 59)
            slot = 0;
    }
    ProcessOrder().clear();
    RenderBlock(*mEngine);
    const std::vector<std::string> expected = {
        "lfo:1",      "seq:1", "env:1",    "env:2",      "tracking:1", "tracking:2", "tracking:3",
        "tracking:4", "osc:1", "osc:2",    "osc:3",      "filter:1",   "vp:1",       "noise:1",
        "ring:1",     "sh:1",  "switch:1", "follower:1", "amp:1"};
    EXPECT_EQ(ProcessOrder(), expected);
    // A module without consumers is skipped (the voltage processor always runs).
    mEngine->Disconnect(47);
    ProcessOrder().clear();
    RenderBlock(*mEngine);
    EXPECT_EQ(std::count(ProcessOrder().begin(), ProcessOrder().end(), "osc:1"), 0);
    EXPECT_EQ(std::count(ProcessOrder().begin(), ProcessOrder().end(), "vp:1"), 1);
}

TEST_F(EngineDispatch, VoicesGetTheirControlValuesWithDetuneAndMasterTune)
{
    mEngine->Connect(0, 47);  // oscillator 1 in use
    mEngine->Connect(15, 48); // filter in use
    Post(*mEngine, EV_MASTER, [](EngineEvent& e) { e.mRatio = 2.0f; });
    Post(*mEngine, EV_OSC_PITCH,
         [](EngineEvent& e)
         {
             e.mOscillator = 0;
             e.mRange = 3;
             e.mFrequency = 0.5f;
             e.mRatio = 1.0f;
         });
    Post(*mEngine, EV_FILTER_TUNE, [](EngineEvent& e) { e.mCutoff = 1000.0f; });
    RenderBlock(*mEngine);
    const float detune = mEngine->GetDetuneFactor(0);
    EXPECT_FLOAT_EQ(Find(ModuleKind::Oscillator, 1)->mFrequency[0], detune * 261.62f * 2.0f);
    EXPECT_FLOAT_EQ(Find(ModuleKind::Filter)->mCutoff[0], 2.0f * 1000.0f * detune);
    EXPECT_EQ(Find(ModuleKind::Oscillator, 1)->mVoiceState[0], kRunStateRunning);
}

TEST_F(EngineDispatch, TrackingCurvesReachTheirUnit)
{
    std::vector<float> curve(255, 0.5f);
    mEngine->SetTrackingCurve(2, curve.data());
    EXPECT_EQ(Find(ModuleKind::Tracking, 3)->mCurve, curve.data());
    mEngine->SetTrackingCurve(9, curve.data());
    EXPECT_EQ(Find(ModuleKind::Tracking, 4)->mCurveCalls, 1);
}

} // namespace
} // namespace Quenmar::Processor::Test
