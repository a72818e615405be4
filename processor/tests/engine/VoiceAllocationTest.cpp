// Voices and note allocation: the note ring, the three voice modes, gates and
// triggers, hold, glide, pressure and the detune spread.

#include "RecordingModules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quenmar::Processor::Test
{
namespace
{

class EngineVoices : public RecordingEngineTest
{
protected:
    void SetUp() override
    {
        RecordingEngineTest::SetUp();
        RenderBlock(*mEngine); // releases change voices only once the engine has rendered
    }

    void Mode(int mode)
    {
        Post(*mEngine, EV_VOICE_MODE, [mode](EngineEvent& e) { e.mVoiceMode = mode; });
    }
    void Voices(int count, int gateMode = 0)
    {
        Post(*mEngine, EV_VOICE_COUNT,
             [=](EngineEvent& e)
             {
                 e.mVoiceCount = count;
                 e.mFlag = gateMode;
             });
    }
    void Key(int note, int velocity = 100)
    {
        Post(*mEngine, EV_NOTE,
             [=](EngineEvent& e)
             {
                 e.mFlag = velocity > 0 ? kNoteKindOn : kNoteKindOff;
                 e.mNote = note;
                 e.mVelocity = velocity;
             });
    }
    void Block() { RenderBlock(*mEngine); }
    int Note(int voice) const { return mEngine->GetVoiceNote(voice); }
    int KeyState(int voice) const { return mEngine->GetVoiceKeyState(voice); }
    float Gate(int voice) const { return mEngine->GetEnginePort(57, voice)->mData[0]; }
    float Trigger(int voice, int sample = 0) const
    {
        return mEngine->GetEnginePort(56, voice)->mData[sample];
    }
    float Pitch2(int voice) const { return mEngine->GetEnginePort(55, voice)->mData[0]; }
    ModuleRecord& Env1() const { return *Find(ModuleKind::Envelope, 1); }
};

TEST_F(EngineVoices, BuildDefaults)
{
    EXPECT_EQ(mEngine->GetVoiceCount(), 3);
    EXPECT_EQ(mEngine->GetAllocationMode(), 1);
    EXPECT_FLOAT_EQ(mEngine->GetBendRange(), 1.0594631f);
    for (int v = 0; v < 32; ++v)
    {
        EXPECT_EQ(Note(v), -1);
        EXPECT_EQ(mEngine->GetVoiceGlidePitch(v), 64.0f);
    }
    // Detune factors seeded from the logistic generator: 1 + x × 0.0001.
    double x = 0.1;
    for (int v = 0; v < 32; ++v)
    {
        x = (1.0 - x) * x * (0.9999999 * 4.0);
        EXPECT_EQ(mEngine->GetDetuneFactor(v), 1.0f + static_cast<float>(x * 0.0001)) << v;
    }
}

TEST_F(EngineVoices, PolyphonicStealAndReturn)
{
    Mode(2);
    Voices(2);
    Block();
    Key(60); // A
    Key(64); // B
    Key(67); // C steals A's voice
    Block();
    EXPECT_EQ(Note(1), 67);
    EXPECT_EQ(Note(0), 64);
    EXPECT_EQ(mEngine->GetHeldCount(), 3);
    EXPECT_EQ(mEngine->GetSoundingCount(), 2);
    // The stolen voice retriggers through one low-gate block.
    EXPECT_EQ(Gate(1), 0.0f);
    EXPECT_EQ(KeyState(1), 1);
    Block();
    EXPECT_EQ(Gate(1), 1.0f);
    EXPECT_EQ(Trigger(1, 0), 1.0f);
    EXPECT_EQ(Trigger(1, 9), 1.0f);
    EXPECT_EQ(Trigger(1, 10), 0.0f);

    // Releasing C returns the voice to A, without a retrigger.
    Key(67, 0);
    Block();
    EXPECT_EQ(Note(1), 60);
    EXPECT_EQ(KeyState(1), 1);
    EXPECT_EQ(Gate(1), 1.0f);
    EXPECT_EQ(Trigger(1), 0.0f);
    EXPECT_FLOAT_EQ(Pitch2(1), 0.0f);
    // Releasing A releases the voice.
    Key(60, 0);
    Block();
    EXPECT_EQ(Note(1), -60);
    EXPECT_EQ(KeyState(1), 0);
    EXPECT_EQ(Gate(1), 0.0f);
    EXPECT_EQ(mEngine->GetHeldCount(), 1);
}

TEST_F(EngineVoices, PolyphonicRoundRobinTakesFreeVoicesFirst)
{
    Mode(2);
    Voices(4);
    Key(50);
    Key(52);
    Block();
    EXPECT_EQ(Note(1), 50);
    EXPECT_EQ(Note(2), 52);
    Key(50, 0);
    Key(55);
    Block();
    // The next free voice after the last chosen one.
    EXPECT_EQ(Note(3), 55);
    Key(57);
    Key(59);
    Block();
    EXPECT_EQ(Note(0), 57);
    EXPECT_EQ(Note(1), 59); // released, so free again
}

TEST_F(EngineVoices, MonophonicLowestNotePriorityAndLegato)
{
    Mode(0);
    EXPECT_EQ(mEngine->GetVoiceCount(), 1);
    EXPECT_EQ(mEngine->GetAllocationMode(), 4);
    Key(60);
    Block();
    Block();
    Key(64); // higher: nothing changes
    Block();
    EXPECT_EQ(Note(0), 60);
    EXPECT_EQ(KeyState(0), 1);
    Key(60, 0); // the voice moves to 64 without a retrigger
    Block();
    EXPECT_EQ(Note(0), 64);
    EXPECT_EQ(KeyState(0), 1);
    EXPECT_EQ(Gate(0), 1.0f);
    EXPECT_NEAR(Pitch2(0), 4.0f / 12.0f, 1e-6f);

    Key(55); // lower: retriggers through one low-gate block
    Block();
    EXPECT_EQ(Note(0), 55);
    EXPECT_EQ(Gate(0), 0.0f);
    Block();
    EXPECT_EQ(Gate(0), 1.0f);

    Post(*mEngine, EV_PORTAMENTO, [](EngineEvent& e) { e.mLegato = 1; });
    Key(50); // legato: only the pitch changes
    Block();
    EXPECT_EQ(Note(0), 50);
    EXPECT_EQ(KeyState(0), 1);
    EXPECT_EQ(Gate(0), 1.0f);
    EXPECT_NEAR(Pitch2(0), -10.0f / 12.0f, 1e-6f);
}

TEST_F(EngineVoices, UnisonSpreadsEveryVoiceOnTheSameKey)
{
    Voices(8);
    Mode(1);
    EXPECT_EQ(mEngine->GetVoiceCount(), 8);
    Post(*mEngine, EV_UNISON_SPREAD, [](EngineEvent& e) { e.mRatio = 1.0f; });
    EXPECT_NEAR(mEngine->GetDetuneFactor(7), 1.048125f, 1e-4f);
    EXPECT_GT(mEngine->GetDetuneFactor(7), 1.048125f);
    const float first = mEngine->GetDetuneFactor(3);
    // The generator continues: the same amount again gives slightly different factors.
    Post(*mEngine, EV_UNISON_SPREAD, [](EngineEvent& e) { e.mRatio = 1.0f; });
    EXPECT_NE(mEngine->GetDetuneFactor(3), first);
    EXPECT_NEAR(mEngine->GetDetuneFactor(3), first, 1e-4f);

    Key(62);
    Block();
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(Note(v), 62) << v;
    EXPECT_EQ(Note(8), -1);
    Key(62, 0);
    Block();
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(Note(v), -62) << v;
}

TEST_F(EngineVoices, PressingAHeldKeyRetriggersItsVoice)
{
    Mode(2);
    Voices(4);
    Key(60);
    Block();
    Block();
    ASSERT_EQ(Gate(1), 1.0f);
    Key(60);
    Block();
    EXPECT_EQ(Gate(1), 0.0f);
    Block();
    EXPECT_EQ(Gate(1), 1.0f);
    EXPECT_EQ(mEngine->GetHeldCount(), 1);
    EXPECT_GE(Find(ModuleKind::Lfo)->mVibratoRestarts[1], 2);
}

TEST_F(EngineVoices, HoldKeepsTheGateUntilItIsTurnedOff)
{
    Mode(2);
    Voices(2);
    Key(60);
    Block();
    Block();
    Post(*mEngine, EV_HOLD, [](EngineEvent& e) { e.mFlag = 1; });
    Key(60, 0);
    Block();
    EXPECT_EQ(Gate(1), 1.0f);
    Block();
    EXPECT_EQ(Gate(1), 1.0f);
    Post(*mEngine, EV_HOLD, [](EngineEvent& e) { e.mFlag = 0; });
    Block();
    EXPECT_EQ(Gate(1), 0.0f);
}

TEST_F(EngineVoices, RepeatModeWithoutAClockWritesNoGate)
{
    Mode(2);
    Voices(2, 1);
    Key(60);
    Block();
    Block();
    EXPECT_EQ(Gate(1), 0.0f);
    EXPECT_EQ(Trigger(1), 0.0f);
    // With the repeat clock patched (the LFO's shared square), the gate follows the clock.
    ModuleRecord& lfo = *Find(ModuleKind::Lfo);
    mEngine->Connect(42, 69);
    lfo.mPorts[3][0].mData[0] = 1.0f;
    Block();
    EXPECT_EQ(Gate(0), 1.0f);
    EXPECT_EQ(Gate(1), 1.0f);
    lfo.mPorts[3][0].mData[0] = 0.0f;
    Block();
    EXPECT_EQ(Gate(1), 0.0f);
}

TEST_F(EngineVoices, ReleasingAStolenKeyOnlyLeavesTheHeldList)
{
    Mode(2);
    Voices(1);
    Key(60);
    Key(62); // steals 60's voice
    Block();
    EXPECT_EQ(Note(0), 62);
    EXPECT_EQ(mEngine->GetHeldCount(), 2);
    Key(60, 0);
    Block();
    EXPECT_EQ(Note(0), 62);
    EXPECT_EQ(KeyState(0), 1);
    EXPECT_EQ(mEngine->GetHeldCount(), 1);
}

TEST_F(EngineVoices, NoteRingLimitsAndVelocities)
{
    Mode(2);
    Voices(8);
    Key(20);
    Key(128);
    Key(20, 0);
    EXPECT_EQ(mEngine->GetPendingNoteCount(), 0);
    Key(60, 127);
    Key(62, 126);
    Key(64, -5);
    EXPECT_EQ(mEngine->GetPendingNoteCount(), 3); // the last is a note-off of a key never pressed
    Block();
    EXPECT_EQ(mEngine->GetVoiceVelocity(1), mEngine->GetVoiceVelocity(2));
    EXPECT_FLOAT_EQ(mEngine->GetVoiceVelocity(1), 127.0f / 127.0f);

    // The ring holds 63 pending entries; further ones are counted and dropped.
    for (int i = 0; i < 70; ++i)
        Key(40 + (i % 60));
    EXPECT_EQ(mEngine->GetPendingNoteCount(), 63);
    EXPECT_EQ(mEngine->GetDroppedNoteCount(), 7);
}

TEST_F(EngineVoices, GlideStepsAndJumps)
{
    Mode(2);
    Voices(1);
    Post(*mEngine, EV_PORTAMENTO,
         [](EngineEvent& e)
         {
             e.mPortamentoOn = 1;
             e.mPortamentoTime = 127.0f; // 0.1 semitone per block
         });
    EXPECT_FLOAT_EQ(mEngine->GetGlideStep(), 0.1f);
    Key(60);
    // Longer than the last-note window (200 ms), and long enough to reach 60.
    for (int i = 0; i < 210; ++i)
        Block();
    EXPECT_EQ(mEngine->GetVoiceGlidePitch(0), 60.0f);
    // The next key glides from the last note.
    Key(60, 0);
    Key(61);
    Block();
    EXPECT_NEAR(mEngine->GetVoiceGlidePitch(0), 60.1f, 1e-4f);
    Block();
    EXPECT_NEAR(mEngine->GetVoiceGlidePitch(0), 60.2f, 1e-4f);
    for (int i = 0; i < 20; ++i)
        Block();
    EXPECT_EQ(mEngine->GetVoiceGlidePitch(0), 61.0f);

    // A step of exactly 1.0 (12.7 ms) and a time of 0 both jump.
    for (const float time : {12.7f, 0.0f})
    {
        Post(*mEngine, EV_PORTAMENTO,
             [time](EngineEvent& e)
             {
                 e.mPortamentoOn = 1;
                 e.mPortamentoTime = time;
             });
        EXPECT_EQ(mEngine->GetGlideStep(), 1.0f) << time;
        Key(50);
        Block();
        EXPECT_EQ(mEngine->GetVoiceGlidePitch(0), 50.0f) << time;
        Key(50, 0);
        Key(61, 0);
        Key(61);
        Block();
        EXPECT_EQ(mEngine->GetVoiceGlidePitch(0), 61.0f) << time;
    }
}

TEST_F(EngineVoices, PressureReachesRunningVoices)
{
    gEnvelopeStage = kStageSustain; // every voice keeps running while ENV1 is in use
    Mode(2);
    Voices(4);
    mEngine->Connect(16, 48);
    // Run state follows at the next block.
    Key(60);
    Key(62);
    Block();
    mEngine->Connect(59, 47); // pressure into the voltage processor, so it is written
    Post(*mEngine, EV_PRESSURE,
         [](EngineEvent& e)
         {
             e.mNote = 62;
             e.mPressure = 0.5f;
         });
    for (int i = 0; i < 100; ++i)
        Block();
    EXPECT_NEAR(mEngine->GetEnginePort(59, 2)->mData[43], 0.5f, 1e-3f);
    EXPECT_EQ(mEngine->GetEnginePort(59, 1)->mData[43], 0.0f);
    Post(*mEngine, EV_PRESSURE,
         [](EngineEvent& e)
         {
             e.mNote = -1;
             e.mPressure = 0.25f;
         });
    for (int i = 0; i < 100; ++i)
        Block();
    for (int v = 0; v < 4; ++v)
        EXPECT_NEAR(mEngine->GetEnginePort(59, v)->mData[43], 0.25f, 1e-3f) << v;
    // A note that no running voice plays changes nothing.
    Post(*mEngine, EV_PRESSURE,
         [](EngineEvent& e)
         {
             e.mNote = 90;
             e.mPressure = 1.0f;
         });
    for (int i = 0; i < 100; ++i)
        Block();
    EXPECT_NEAR(mEngine->GetEnginePort(59, 2)->mData[43], 0.25f, 1e-3f);
}

TEST_F(EngineVoices, OnlyVoiceZeroRunsWhileEveryEnvelopeIsIdle)
{
    Mode(2);
    Voices(8);
    Key(60);
    Key(62);
    Block();
    EXPECT_EQ(mEngine->GetVoiceRunState(0), kRunStateRunning);
    for (int v = 1; v < 8; ++v)
        EXPECT_EQ(mEngine->GetVoiceRunState(v), kRunStateStopped) << v;
    // With mixer level 1 set, the first eight voices run.
    Post(*mEngine, EV_MIXER,
         [](EngineEvent& e)
         {
             e.mAmount[0] = 0.5f;
             e.mAmount[2] = 0.5f;
         });
    Block();
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(mEngine->GetVoiceRunState(v), kRunStateRunning) << v;
}

TEST_F(EngineVoices, VoiceCountAndRateChanges)
{
    Mode(2);
    Voices(4);
    Key(60);
    Key(64);
    Block();
    // A sample-rate change stops every voice but keeps the held keys.
    Post(*mEngine, EV_SAMPLE_RATE, [](EngineEvent& e) { e.mSampleRate = 48000.0f; });
    for (int v = 0; v < 32; ++v)
        EXPECT_EQ(mEngine->GetVoiceRunState(v), kRunStateStopped);
    EXPECT_EQ(mEngine->GetHeldCount(), 2);
    Key(67);
    Block();
    EXPECT_EQ(Note(3), 67);
    // A voice-count change releases everything and stops the sequencer.
    const int stops = Find(ModuleKind::Sequencer)->mStopCalls;
    Voices(40);
    EXPECT_EQ(mEngine->GetVoiceCount(), 32);
    EXPECT_EQ(mEngine->GetHeldCount(), 0);
    EXPECT_EQ(Find(ModuleKind::Sequencer)->mStopCalls, stops + 1);
    EXPECT_EQ(Find(ModuleKind::Amplifier)->mVoiceCount, 32);
    Mode(0);
    EXPECT_EQ(mEngine->GetVoiceCount(), 1);
    EXPECT_EQ(mEngine->GetRequestedVoiceCount(), 32);
    Voices(0);
    EXPECT_EQ(mEngine->GetVoiceCount(), 1);
    Mode(1);
    EXPECT_EQ(mEngine->GetVoiceCount(), 1);
}

TEST_F(EngineVoices, BendRangeAndBend)
{
    Post(*mEngine, EV_BEND_RANGE, [](EngineEvent& e) { e.mBendRange = 0.0f; });
    EXPECT_EQ(mEngine->GetBendRange(), 1.0f);
    Post(*mEngine, EV_BEND_RANGE, [](EngineEvent& e) { e.mBendRange = 1.0f; });
    EXPECT_EQ(mEngine->GetBendRange(), 48.0f);
    Post(*mEngine, EV_BEND_RANGE, [](EngineEvent& e) { e.mBendRange = std::nanf(""); });
    EXPECT_EQ(mEngine->GetBendRange(), 1.0f);
    Post(*mEngine, EV_BEND_RANGE, [](EngineEvent& e) { e.mBendRange = 11.5f / 47.0f; });
    Post(*mEngine, EV_PITCH_WHEEL, [](EngineEvent& e) { e.mPitchWheel = 1.0f; });
    Mode(0);
    Key(60);
    for (int i = 0; i < 600; ++i)
        Block();
    EXPECT_NEAR(Pitch2(0), 1.0f, 1e-4f); // twelve semitones up
}

} // namespace
} // namespace Quenmar::Processor::Test
