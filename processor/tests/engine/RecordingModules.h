#pragma once
// Modules that record what the engine asks of them, registered for every kind
// in the engine tests' program (which links the engine without its sound
// modules). Each instance keeps its calls; a global list keeps the order of
// Process calls across modules.

#include "engine/IModule.h"
#include "engine/ModuleRegistry.h"
#include "engine/SynthEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::Processor::Test
{

constexpr int kRecordedOutputs = 10;
constexpr int kRecordedInputs = 12;

struct ModuleRecord
{
    ModuleKind mKind = ModuleKind::Count;
    int mInstance = 0;
    int mConsumers[kRecordedOutputs] = {};
    int mAcquired = 0;
    int mReleased = 0;
    const SignalPort* mInputs[kRecordedInputs][kEngineMaxVoices] = {};
    int mInputCalls = 0;
    int mClearCalls = 0;
    std::vector<int> mEvents;
    EngineEvent mLastEvent{};
    int mVoiceState[kEngineMaxVoices] = {};
    int mVoiceStateCalls = 0;
    int mVoiceCount = 0;
    int mProcessCalls = 0;
    int mResetCalls = 0;
    float mSampleRate = 0.0f;
    int mSampleRateCalls = 0;
    // Extensions
    int mStopVoiceCalls = 0;
    int mRetriggers[kEngineMaxVoices] = {};
    EnvelopeSettings mSettings;
    float mFrequency[kEngineMaxVoices] = {};
    float mCutoff[kEngineMaxVoices] = {};
    int mLowRange = -1;
    float mSawInvert = -1.0f;
    int mVibratoRestarts[kEngineMaxVoices] = {};
    int mStopCalls = 0;
    const float* mCurve = nullptr;
    int mCurveCalls = 0;
    int mEffectCalls = 0;

    /// The recording module's own output ports (tests write into their data).
    SignalPort mPorts[kRecordedOutputs][kEngineMaxVoices];
    std::unique_ptr<float[]> mStorage;

    int TotalConsumers() const
    {
        int total = 0;
        for (const int count : mConsumers)
            total += count;
        return total;
    }
};

/// All modules built since the last Clear, in build order.
std::vector<std::shared_ptr<ModuleRecord>>& Records();
/// "kind:instance" of each Process call since the last Clear.
std::vector<std::string>& ProcessOrder();
/// The record of a kind's instance (1-based), or null.
ModuleRecord* Find(ModuleKind kind, int instance = 1);
void ClearRecords();
/// The stage every recording envelope reports (Idle unless a test sets another).
extern int gEnvelopeStage;
/// What the recording sequencer reports: its step, its mode and its tick flag (taken on read).
extern int gSequencerStep;
extern bool gSequencerSixteen;
extern int gSequencerTick;

/// An engine built and set to 44100 Hz, as the processor does it.
std::unique_ptr<SynthEngine> MakeEngine();
/// Posts one event from a fresh record filled by `fill`.
template <class Fill> void Post(SynthEngine& engine, int code, Fill fill)
{
    EngineEvent event{};
    fill(event);
    engine.Dispatch(event, code);
}
void RenderBlock(SynthEngine& engine);

/// A fresh engine over recording modules, with the records cleared.
class RecordingEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearRecords();
        mEngine = MakeEngine();
    }
    std::unique_ptr<SynthEngine> mEngine;
};

} // namespace Quenmar::Processor::Test
