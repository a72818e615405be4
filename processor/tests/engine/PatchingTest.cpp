// Patching of module inputs: which module output each source is, which module
// input each slot is, consumer counting, and the engine's own inputs.

#include "RecordingModules.h"

#include <gtest/gtest.h>

namespace Quenmar::Processor::Test
{
namespace
{

using EnginePatching = RecordingEngineTest;

struct SourceCase
{
    int mSource;
    ModuleKind mKind;
    int mInstance;
    int mOutput;
};

TEST_F(EnginePatching, EverySourceIsTheRightModuleOutput)
{
    const SourceCase cases[] = {
        {0, ModuleKind::Oscillator, 1, 0},
        {4, ModuleKind::Oscillator, 1, 4},
        {5, ModuleKind::Oscillator, 2, 0},
        {9, ModuleKind::Oscillator, 2, 4},
        {13, ModuleKind::Oscillator, 3, 3},
        {15, ModuleKind::Filter, 1, 0},
        {16, ModuleKind::Envelope, 1, 0},
        {17, ModuleKind::Envelope, 2, 0},
        {18, ModuleKind::Amplifier, 1, 0},
        {23, ModuleKind::Reverb, 1, 1},
        {25, ModuleKind::EnvelopeFollower, 1, 0},
        {26, ModuleKind::RingModulator, 1, 0},
        {27, ModuleKind::Noise, 1, 0},
        {28, ModuleKind::SampleHold, 1, 0},
        {29, ModuleKind::SampleHold, 1, 1},
        {30, ModuleKind::ElectronicSwitch, 1, 0},
        {31, ModuleKind::VoltageProcessor, 1, 0},
        {34, ModuleKind::VoltageProcessor, 1, 3},
        {35, ModuleKind::Tracking, 1, 0},
        {38, ModuleKind::Tracking, 4, 0},
        {39, ModuleKind::Lfo, 1, 0},
        {43, ModuleKind::Lfo, 1, 4},
        {44, ModuleKind::Sequencer, 1, 0},
        {53, ModuleKind::Sequencer, 1, 9},
    };
    for (const SourceCase& c : cases)
    {
        SCOPED_TRACE(c.mSource);
        // Into the voltage processor's first channel (slot 47).
        mEngine->Connect(c.mSource, 47);
        ModuleRecord* source = Find(c.mKind, c.mInstance);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->mConsumers[c.mOutput], 32);
        ModuleRecord* vp = Find(ModuleKind::VoltageProcessor);
        EXPECT_EQ(vp->mInputs[0][5], &source->mPorts[c.mOutput][5]);
        EXPECT_EQ(mEngine->GetSlotSource(47), c.mSource);
        mEngine->Disconnect(47);
        EXPECT_EQ(source->mConsumers[c.mOutput], 0);
        EXPECT_EQ(vp->mInputs[0][5], nullptr);
        EXPECT_EQ(mEngine->GetSlotSource(47), -1);
    }
}

struct SlotCase
{
    int mSlot;
    ModuleKind mKind;
    int mInstance;
    int mInput;
};

TEST_F(EnginePatching, EverySlotIsTheRightModuleInput)
{
    const SlotCase cases[] = {
        {0, ModuleKind::Oscillator, 1, 0},
        {4, ModuleKind::Oscillator, 1, 4},
        {5, ModuleKind::Oscillator, 1, 5},
        {6, ModuleKind::Oscillator, 2, 0},
        {16, ModuleKind::Oscillator, 3, 4},
        {18, ModuleKind::Filter, 1, 0},
        {25, ModuleKind::Filter, 1, 7},
        {26, ModuleKind::Envelope, 1, 0},
        {27, ModuleKind::Envelope, 2, 0},
        {28, ModuleKind::Amplifier, 1, 0},
        {31, ModuleKind::Amplifier, 1, 3},
        {39, ModuleKind::EnvelopeFollower, 1, 0},
        {40, ModuleKind::RingModulator, 1, 0},
        {41, ModuleKind::RingModulator, 1, 1},
        {42, ModuleKind::SampleHold, 1, 0},
        {43, ModuleKind::SampleHold, 1, 1},
        {44, ModuleKind::ElectronicSwitch, 1, 0},
        {46, ModuleKind::ElectronicSwitch, 1, 2},
        {47, ModuleKind::VoltageProcessor, 1, 0},
        {54, ModuleKind::VoltageProcessor, 1, 7},
        {55, ModuleKind::Tracking, 1, 0},
        {58, ModuleKind::Tracking, 4, 0},
        {59, ModuleKind::Sequencer, 1, 0},
        {68, ModuleKind::Sequencer, 1, 9},
        {70, ModuleKind::Lfo, 1, 0},
        {71, ModuleKind::VoltageProcessor, 1, 8},
        {74, ModuleKind::VoltageProcessor, 1, 11},
    };
    for (const SlotCase& c : cases)
    {
        SCOPED_TRACE(c.mSlot);
        mEngine->Connect(27, c.mSlot); // the noise
        ModuleRecord* noise = Find(ModuleKind::Noise);
        ModuleRecord* target = Find(c.mKind, c.mInstance);
        ASSERT_NE(target, nullptr);
        for (int v = 0; v < 32; ++v)
            ASSERT_EQ(target->mInputs[c.mInput][v], &noise->mPorts[0][v]) << v;
        mEngine->Disconnect(c.mSlot);
        for (int v = 0; v < 32; ++v)
            ASSERT_EQ(target->mInputs[c.mInput][v], nullptr) << v;
        EXPECT_EQ(noise->TotalConsumers(), 0);
    }
}

TEST_F(EnginePatching, ConsumersCountPerSlotAndAPatchedSlotIsNotPatchedAgain)
{
    ModuleRecord& lfo = *Find(ModuleKind::Lfo);
    mEngine->Connect(39, 0);
    mEngine->Connect(39, 6);
    EXPECT_EQ(lfo.mConsumers[0], 64);
    // A slot that carries a source ignores a second connect: callers disconnect first.
    mEngine->Connect(41, 0);
    EXPECT_EQ(mEngine->GetSlotSource(0), 39);
    EXPECT_EQ(lfo.mConsumers[2], 0);
    mEngine->Disconnect(0);
    EXPECT_EQ(lfo.mConsumers[0], 32);
    mEngine->Disconnect(0); // nothing left to undo
    EXPECT_EQ(lfo.mConsumers[0], 32);
    mEngine->Disconnect(6);
    EXPECT_EQ(lfo.mConsumers[0], 0);
    // Disconnect clears the input before releasing the source.
    EXPECT_EQ(lfo.mReleased, 64);
}

TEST_F(EnginePatching, UnknownSourcesAndSlotsPatchNothing)
{
    mEngine->Connect(70, 47);
    EXPECT_EQ(mEngine->GetSlotSource(47), 70); // recorded as patched
    ModuleRecord& vp = *Find(ModuleKind::VoltageProcessor);
    for (int v = 0; v < 32; ++v)
        EXPECT_EQ(vp.mInputs[0][v], nullptr);
    mEngine->Disconnect(47);
    EXPECT_EQ(mEngine->GetSlotSource(47), -1);
    mEngine->Connect(3, 77);
    mEngine->Connect(3, -1);
    EXPECT_EQ(Find(ModuleKind::Oscillator, 1)->TotalConsumers(), 0);
    EXPECT_EQ(mEngine->GetSlotSource(77), -1);
}

TEST_F(EnginePatching, EngineSourcesGiveTheirOwnPorts)
{
    // Keyboard pitch: one control-rate port per voice.
    mEngine->Connect(54, 0);
    ModuleRecord& osc = *Find(ModuleKind::Oscillator, 1);
    EXPECT_EQ(osc.mInputs[0][3], mEngine->GetEnginePort(54, 3));
    EXPECT_EQ(osc.mInputs[0][3]->mControlRate, 1);
    EXPECT_EQ(osc.mInputs[0][3]->mShared, 0);
    // The mod wheel: one shared port for every voice.
    mEngine->Connect(60, 1);
    EXPECT_EQ(osc.mInputs[1][0], osc.mInputs[1][31]);
    EXPECT_EQ(osc.mInputs[1][0]->mShared, 1);
    // Mixer outputs are per voice and audio rate.
    mEngine->Connect(19, 2);
    EXPECT_NE(osc.mInputs[2][0], osc.mInputs[2][1]);
    EXPECT_EQ(osc.mInputs[2][0]->mControlRate, 0);
}

TEST_F(EnginePatching, KeyboardLatchAlsoDrivesThePortamentoTrigger)
{
    ModuleRecord& lfo = *Find(ModuleKind::Lfo);
    Post(*mEngine, EV_VOICE_MODE, [](EngineEvent& e) { e.mVoiceMode = 2; });
    Post(*mEngine, EV_VOICE_COUNT, [](EngineEvent& e) { e.mVoiceCount = 1; });
    Post(*mEngine, EV_PORTAMENTO,
         [](EngineEvent& e) { e.mPortamentoTime = 127.0f; }); // portamento switch off
    // The latch input (slot 76) patched to a high signal: latch and portamento enabled.
    mEngine->Connect(39, 76);
    for (int v = 0; v < 32; ++v)
        lfo.mPorts[0][v].mData[0] = 1.0f;
    Post(*mEngine, EV_NOTE,
         [](EngineEvent& e)
         {
             e.mFlag = kNoteKindOn;
             e.mNote = 80;
             e.mVelocity = 100;
         });
    RenderBlock(*mEngine);
    // It glides from the last note (72) instead of jumping.
    EXPECT_NEAR(mEngine->GetVoiceGlidePitch(0), 72.1f, 1e-4f);
    // Unpatching the latch clears both inputs: the next block jumps.
    mEngine->Disconnect(76);
    RenderBlock(*mEngine);
    EXPECT_EQ(mEngine->GetVoiceGlidePitch(0), 80.0f);
}

TEST_F(EnginePatching, ReverbReturnsTakeItsOutputsOnlyWhileTheirLevelIsSet)
{
    ModuleRecord& reverb = *Find(ModuleKind::Reverb);
    RenderBlock(*mEngine);
    EXPECT_EQ(reverb.TotalConsumers(), 0);
    EXPECT_EQ(reverb.mEffectCalls, 0);
    Post(*mEngine, EV_REVERB,
         [](EngineEvent& e)
         {
             e.mAmount[0] = 0.5f;
             e.mFlag = 6;
         });
    RenderBlock(*mEngine);
    RenderBlock(*mEngine);
    EXPECT_EQ(reverb.mConsumers[0], 1);
    EXPECT_EQ(reverb.mConsumers[1], 0);
    EXPECT_EQ(reverb.mEffectCalls, 2);
    Post(*mEngine, EV_REVERB, [](EngineEvent& e) { e.mFlag = 6; });
    RenderBlock(*mEngine);
    EXPECT_EQ(reverb.TotalConsumers(), 0);
    EXPECT_EQ(reverb.mEffectCalls, 2);
}

} // namespace
} // namespace Quenmar::Processor::Test
