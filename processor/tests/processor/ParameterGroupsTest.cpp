// The module groups: which events a parameter posts, in which order and with
// which mapped values, and which inputs it patches; plus the point tables and
// tempo divisions they map through.

#include "params/ValueTables.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

using Codes = std::vector<int>;

class ProcessorGroups : public ::testing::Test
{
protected:
    ProcessorGroups() : mProcessor(MakeConfiguredProcessor()), mTrace(*mProcessor) {}

    /// Sets one parameter and answers the events it posted.
    Codes Set(int32_t id, float value)
    {
        mTrace.Clear();
        mProcessor->SetParameter(id, value);
        return mTrace.Codes();
    }
    int Slot(int slot) const { return mProcessor->GetEngine().GetSlotSource(slot); }

    std::unique_ptr<TarvexProcessor> mProcessor;
    EventTrace mTrace;
};

TEST(ProcessorValueTables, MapAtTheEdgesAndBetweenPoints)
{
    struct Case
    {
        ValueTable mTable;
        float mValue;
        float mExpected;
    };
    const Case cases[] = {
        {ValueTable::Cutoff, 0.5f, 300.0f},         {ValueTable::Attack, 1.0f, 10000.0f},
        {ValueTable::Bipolar, 0.5f, 0.0f},          {ValueTable::Amount, 0.95f, 0.9f},
        {ValueTable::Amount, -0.5f, 0.0f},          {ValueTable::Amount, 7.0f, 1.0f},
        {ValueTable::Volume, 0.0f, -200.0f},        {ValueTable::Volume, 0.7f, 0.0f},
        {ValueTable::LowFrequency, 0.5f, 1.0f},     {ValueTable::DecayRelease, 1.0f, 30000.0f},
        {ValueTable::FineTune, 0.5f, 1.0f},         {ValueTable::NoiseColour, 1.0f, 0.0f},
        {ValueTable::SequencerWidth, 0.0f, 0.001f}, {ValueTable::Amount, std::nanf(""), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Map(c.mTable, c.mValue), c.mExpected)
            << static_cast<int>(c.mTable) << " " << c.mValue;
}

TEST(ProcessorValueTables, InverseMapAndTempoDivisions)
{
    for (const float y : {0.0f, 0.005f, 0.11111f, 0.26416f, 0.5f, 0.75f, 0.99f})
        EXPECT_NEAR(Map(ValueTable::Amount, InverseMap(y)), y, 1e-6f) << y;
    EXPECT_EQ(InverseMap(1.5f), 1.0f);
    EXPECT_EQ(InverseMap(-0.1f), 0.0f);

    const std::pair<float, int> divisions[] = {{0.0f, -8},   {0.0624f, -8}, {0.0625f, -7}, {0.43f, -2},
                                               {0.4375f, 1}, {0.5f, 2},     {0.9374f, 8},  {0.9375f, 9},
                                               {1.0f, 9},    {-1.0f, -8}};
    for (const auto& [value, division] : divisions)
        EXPECT_EQ(TempoDivision(value), division) << value;
}

TEST_F(ProcessorGroups, OscillatorPitchResendsTheWholeEventOfItsOscillator)
{
    mProcessor->SetParameter(RANGE_OSC1, 0.1f);
    EXPECT_EQ(Set(COARSE_TUNE_OSC1, 0.5f), Codes{EV_OSC_PITCH});
    const EngineEvent& low = mTrace.Last(EV_OSC_PITCH);
    EXPECT_EQ(low.mOscillator, 0);
    EXPECT_EQ(low.mRange, 0);
    EXPECT_FLOAT_EQ(low.mFrequency, 1.0f);
    EXPECT_FLOAT_EQ(low.mWidth, 0.499f); // oscillator 1's width is fixed
    EXPECT_EQ(mProcessor->GetEngine().GetOscillatorLowFlag(0), 1);

    const std::pair<float, int> ranges[] = {{0.3f, 1}, {0.5f, 2}, {0.7f, 3}, {0.8f, 4}};
    for (const auto& [value, range] : ranges)
    {
        Set(RANGE_OSC2, value);
        EXPECT_EQ(mTrace.Last(EV_OSC_PITCH).mRange, range) << value;
        EXPECT_EQ(mTrace.Last(EV_OSC_PITCH).mOscillator, 1);
    }
    // The tuned range at the centre of the coarse knob: the base frequency 261.62 Hz.
    Set(RANGE_OSC2, 0.7f);
    Set(WIDTH_OSC2, 0.0f);
    EXPECT_FLOAT_EQ(mTrace.Last(EV_OSC_PITCH).mWidth, 0.95f);
    EXPECT_FLOAT_EQ(mProcessor->GetEngine().GetOscillatorFrequencyFactor(1), 261.62f);
    Set(COARSE_TUNE_OSC2, 0.75f);
    EXPECT_NEAR(mProcessor->GetEngine().GetOscillatorFrequencyFactor(1), 261.62 * 2.0, 1e-2);
    Set(OSC3_INVERT_SAW, 1.0f);
    EXPECT_EQ(mTrace.Last(EV_OSC_PITCH).mOscillator, 2);
    EXPECT_EQ(mTrace.Last(EV_OSC_PITCH).mInvert, 1.0f);

    // Oscillator 1's sync switch patches oscillator 2's sync stream into slot 5.
    EXPECT_EQ(Slot(5), -1);
    Set(SYNCHRO_OSC1, 1.0f);
    EXPECT_EQ(mTrace.Last(EV_OSC_PITCH).mSync, 1);
    EXPECT_EQ(Slot(5), 9);
    Set(SYNCHRO_OSC1, 0.0f);
    EXPECT_EQ(Slot(5), -1);
    // The other sync switches do nothing.
    Set(SYNCHRO_OSC2, 1.0f);
    EXPECT_EQ(mTrace.Last(EV_OSC_PITCH).mSync, 0);
}

TEST_F(ProcessorGroups, OscillatorModulationMapsAmountsAndPatchesItsInputs)
{
    EXPECT_EQ(Set(AMOUNT_PWM_OSC2, 0.95f), Codes{EV_OSC_MOD});
    const EngineEvent& event = mTrace.Last(EV_OSC_MOD);
    EXPECT_EQ(event.mOscillator, 1);
    EXPECT_FLOAT_EQ(event.mAmount[4], 0.9f);
    EXPECT_EQ(Slot(10), 27); // PWM of oscillator 2, normalled to the noise
    Set(IN_FM4_OSC3, (12.0f + 2.0f) / 64.0f);
    EXPECT_EQ(Slot(15), -1); // its amount is 0
    Set(AMOUNT_FM4_OSC3, 0.5f);
    EXPECT_EQ(Slot(15), 12);
}

TEST_F(ProcessorGroups, FilterPostsTuneAudioAndFmThenPatches)
{
    EXPECT_EQ(Set(FINE_TUNE_FILTER, 0.5f), (Codes{EV_FILTER_TUNE, EV_FILTER_AUDIO, EV_FILTER_FM}));
    const EngineEvent& tune = mTrace.Last(EV_FILTER_TUNE);
    EXPECT_FLOAT_EQ(tune.mCutoff, 300.0f);
    EXPECT_EQ(tune.mFilterType, 10);
    EXPECT_FLOAT_EQ(tune.mResonance, 2.0f);
    EXPECT_EQ(tune.mFilterExtra, 0.0f);

    const std::pair<float, int> types[] = {{0.1f, 10}, {0.3f, 7}, {0.5f, 5}, {0.7f, 6}, {0.8f, 12}};
    for (const auto& [value, code] : types)
    {
        Set(TYPE_FILTER, value);
        EXPECT_EQ(mTrace.Last(EV_FILTER_TUNE).mFilterType, code) << value;
    }
    // The ladder type reads its own resonance table.
    EXPECT_FLOAT_EQ(mTrace.Last(EV_FILTER_TUNE).mResonance, 19.0f);
    // Audio 2 is on at full level by default, normalled to oscillator 1's square.
    EXPECT_FLOAT_EQ(mTrace.Last(EV_FILTER_AUDIO).mAmount[1], 1.0f);
    EXPECT_EQ(Slot(19), 3);
    EXPECT_EQ(Slot(18), -1);

    // An FM1 amount near 1/9 with the keyboard normalled becomes exactly 1/9.
    Set(AMOUNT_FM1_FILTER, InverseMap(0.111f));
    EXPECT_EQ(mTrace.Last(EV_FILTER_FM).mAmount[0], 0.11111111f);
    EXPECT_EQ(Slot(23), 55);
}

TEST_F(ProcessorGroups, EnvelopesAndTriggers)
{
    EXPECT_EQ(Set(ATTACK_ENVELOPPE1, 1.0f), Codes{EV_ENV1});
    const EngineEvent& env1 = mTrace.Last(EV_ENV1);
    EXPECT_FLOAT_EQ(env1.mTime1, 10000.0f);
    EXPECT_FLOAT_EQ(env1.mTime2, 1.0f);
    EXPECT_FLOAT_EQ(env1.mTime3, 1.0f);
    EXPECT_FLOAT_EQ(env1.mLevel, 1.0f);
    EXPECT_EQ(Set(RELEASE_ENVELOPPE2, 1.0f), Codes{EV_ENV2});
    EXPECT_FLOAT_EQ(mTrace.Last(EV_ENV2).mTime3, 30000.0f);
    EXPECT_EQ(Set(START_ENVELOPPES, 0.6f), Codes{EV_START_ENVELOPES_ON});
    EXPECT_EQ(Set(START_ENVELOPPES, 0.5f), Codes{EV_START_ENVELOPES_OFF});

    // Default: both triggers follow the sample-and-hold clock (28).
    EXPECT_EQ(Slot(26), 28);
    EXPECT_EQ(Slot(27), 28);
    // With the keyboard choice both take the keyboard gate, whatever is patched.
    EXPECT_TRUE(Set(CHOIX_TRIGG_ENVELOPPES, 1.0f).empty());
    Set(IN_TRIGG_ENVELOPPE_ALL, (39.0f + 2.0f) / 64.0f);
    EXPECT_EQ(Slot(26), 57);
    EXPECT_EQ(Slot(27), 57);
    // Back on the cable choice: the all-envelope cable, which the ADSR follows.
    Set(CHOIX_TRIGG_ENVELOPPES, 0.0f);
    EXPECT_EQ(Slot(26), 39);
    EXPECT_EQ(Slot(27), 39);
    Set(IN_TRIGG_ENVELOPPE_ADSR, (40.0f + 2.0f) / 64.0f);
    EXPECT_EQ(Slot(26), 40);
    Set(IN_TRIGG_ENVELOPPE_ALL, 0.0f);
    EXPECT_EQ(Slot(27), -1);
    EXPECT_EQ(Slot(26), 40);
}

TEST_F(ProcessorGroups, VoltageProcessorPairPostsEightEvents)
{
    Set(LINK_3_4_VOLTAGE_PROCESSOR, 1.0f);
    Set(INV_3_4_VOLTAGE_PROCESSOR, 1.0f);
    const Codes codes = Set(MIXE_3_4_VOLTAGE_PROCESSOR, 0.25f);
    EXPECT_EQ(codes, (Codes{EV_VP_LEVEL, EV_VP_LAG, EV_VP_LINK, EV_VP_AM, EV_VP_LEVEL, EV_VP_LAG, EV_VP_LINK,
                            EV_VP_AM}));
    const auto& events = mTrace.Events();
    ASSERT_EQ(events.size(), 8u);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(events[i].second.mChannel, i < 4 ? 2 : 3) << i;
        EXPECT_EQ(events[i].second.mFlag, 1) << i;
    }
    EXPECT_FLOAT_EQ(events[0].second.mValue, Map(ValueTable::Amount, 0.75f));
    EXPECT_EQ(events[2].second.mFlag2, 1);
    EXPECT_FLOAT_EQ(events[3].second.mValue, 0.0f); // AM amount 0.5 maps to 0
    EXPECT_FLOAT_EQ(events[4].second.mValue, Map(ValueTable::Amount, 0.25f));
    EXPECT_EQ(events[5].second.mTime1, 0.0f);
    EXPECT_EQ(events[6].second.mFlag2, 1);

    // The first pair has no link switch.
    Set(MIXE_1_2_VOLTAGE_PROCESSOR, 0.5f);
    EXPECT_EQ(mTrace.Events()[2].second.mFlag2, 0);
    EXPECT_EQ(mTrace.Events()[0].second.mChannel, 0);
}

TEST_F(ProcessorGroups, EffectsRunOnlyWithTheTrapDoorOpenAndAWetMix)
{
    Set(DRY_WET_CHORUS, 0.5f);
    Set(DRY_WET_DELAY, 0.5f);
    EXPECT_EQ(mTrace.Last(EV_CHORUS).mFlag, 0);
    EXPECT_EQ(mTrace.Last(EV_DELAY).mFlag, 0);
    EXPECT_EQ(Set(TRAPPE_EFFETS, 1.0f), (Codes{EV_CHORUS, EV_DELAY}));
    EXPECT_EQ(mTrace.Last(EV_CHORUS).mFlag, 1);
    EXPECT_EQ(mTrace.Last(EV_DELAY).mFlag, 1);
    EXPECT_FLOAT_EQ(mTrace.Last(EV_DELAY).mWet, 0.3f);
    EXPECT_FLOAT_EQ(mTrace.Last(EV_CHORUS).mChorusDepth, 0.075f);
    Set(DRY_WET_CHORUS, 0.0f);
    EXPECT_EQ(mTrace.Last(EV_CHORUS).mFlag, 0);
    EXPECT_EQ(mTrace.Last(EV_DELAY).mFlag, 1);
    // ON_CHORUS re-applies the group; ON_DELAY applies nothing.
    EXPECT_EQ(Set(ON_CHORUS, 1.0f), (Codes{EV_CHORUS, EV_DELAY}));
    EXPECT_TRUE(Set(ON_DELAY, 1.0f).empty());

    // Synchronised delay: both divisions and the host tempo.
    Set(TIME_RIGHT_DELAY, 0.5f);
    Set(TIME_LEFT_DELAY, 0.43f);
    Set(SYNCHRO_DELAY, 1.0f);
    const EngineEvent& delay = mTrace.Last(EV_DELAY);
    EXPECT_EQ(delay.mTempoSync, 1);
    EXPECT_EQ(delay.mDivision, -2);
    EXPECT_EQ(delay.mDivisionRight, 2);
    EXPECT_EQ(delay.mTempo, 120.0f);
    Set(TRAPPE_EFFETS, 0.0f);
    EXPECT_EQ(mTrace.Last(EV_CHORUS).mFlag, 0);
    EXPECT_EQ(mTrace.Last(EV_DELAY).mFlag, 0);
}

TEST_F(ProcessorGroups, SampleAndHoldSyncHasTheOppositeSense)
{
    Set(SYNCHRO_SAMPLE_HOLD, 0.0f);
    EXPECT_EQ(mTrace.Last(EV_SAMPLE_HOLD).mTempoSync, 1);
    EXPECT_EQ(mTrace.Last(EV_SAMPLE_HOLD).mDivision, 2);
    Set(SYNCHRO_SAMPLE_HOLD, 1.0f);
    EXPECT_EQ(mTrace.Last(EV_SAMPLE_HOLD).mTempoSync, 0);
    EXPECT_EQ(mTrace.Last(EV_SAMPLE_HOLD).mTempo, 120.0f);
    EXPECT_FLOAT_EQ(mTrace.Last(EV_SAMPLE_HOLD).mRate, 5.0f);
    Set(IN_CLOCK_SAMPLE_HOLD, (41.0f + 2.0f) / 64.0f);
    EXPECT_EQ(Slot(43), 41);
}

TEST_F(ProcessorGroups, VoiceModeDetuneAndVoiceCount)
{
    Set(VOICE_DETUNE, 0.4f);
    EXPECT_EQ(Set(MONO_UNI_POLY, 0.0f), (Codes{EV_UNISON_SPREAD, EV_DRIFT, EV_VOICE_MODE}));
    EXPECT_EQ(mTrace.Events()[0].second.mRatio, 0.4f);
    EXPECT_EQ(mTrace.Events()[1].second.mRatio, 0.1f);
    EXPECT_EQ(mTrace.Last(EV_VOICE_MODE).mVoiceMode, 2);
    EXPECT_EQ(Set(MONO_UNI_POLY, 0.5f).back(), EV_VOICE_MODE);
    EXPECT_EQ(mTrace.Last(EV_VOICE_MODE).mVoiceMode, 1);
    // Monophonic: the knob becomes the drift and the spread gets 0.1.
    EXPECT_EQ(Set(MONO_UNI_POLY, 0.7f), (Codes{EV_DRIFT, EV_UNISON_SPREAD, EV_VOICE_MODE}));
    EXPECT_EQ(mTrace.Events()[0].second.mRatio, 0.4f);
    EXPECT_EQ(mTrace.Events()[1].second.mRatio, 0.1f);
    EXPECT_EQ(mTrace.Last(EV_VOICE_MODE).mVoiceMode, 0);
    EXPECT_EQ(Set(VOICE_DETUNE, 0.2f), (Codes{EV_DRIFT, EV_UNISON_SPREAD}));

    // The keyboard repeat switch: gate mode and the repeat clock (LFO square, 42).
    const std::tuple<float, int, int> repeats[] = {{0.2f, 1, 42}, {0.5f, 0, -1}, {0.9f, 2, 42}};
    for (const auto& [value, mode, source] : repeats)
    {
        EXPECT_EQ(Set(KEYB_AUTO_REPEAT, value), Codes{EV_VOICE_COUNT}) << value;
        EXPECT_EQ(mTrace.Last(EV_VOICE_COUNT).mFlag, mode);
        EXPECT_EQ(Slot(69), source);
    }
    const std::pair<float, int> counts[] = {{7.0f / 9.0f, 8}, {8.0f / 9.0f, 16}, {1.0f, 32}, {0.0f, 1}};
    for (const auto& [value, voices] : counts)
    {
        Set(NBR_VOICES, value);
        EXPECT_EQ(mTrace.Last(EV_VOICE_COUNT).mVoiceCount, voices) << value;
    }
}

TEST_F(ProcessorGroups, LfoTrackingAndSequencer)
{
    EXPECT_EQ(Set(SPEED_LFO, 0.5f), (Codes{EV_LFO, EV_VIBRATO_DEPTH}));
    const EngineEvent& lfo = mTrace.Last(EV_LFO);
    EXPECT_FLOAT_EQ(lfo.mRate, 5.0f);
    EXPECT_EQ(lfo.mLfoValue1, 0.5f);
    EXPECT_EQ(lfo.mLfoValue2, 0.1f);
    EXPECT_FLOAT_EQ(lfo.mLfoDelay, 200.0f);
    EXPECT_EQ(lfo.mTempoSync, 0);
    EXPECT_FLOAT_EQ(mTrace.Last(EV_VIBRATO_DEPTH).mAmount[0], 0.2f);
    EXPECT_EQ(Slot(37), 39); // external vibrato, normalled to the LFO sine
    Set(SYNCHRO_LFO, 1.0f);
    EXPECT_EQ(mTrace.Last(EV_LFO).mTempoSync, 1);
    EXPECT_EQ(mTrace.Last(EV_LFO).mDivision, 2);

    EXPECT_EQ(Set(FREQ_3_TRACKING, 0.0f), Codes{EV_TRACKING});
    EXPECT_EQ(mTrace.Last(EV_TRACKING).mChannel, 2);
    EXPECT_EQ(mTrace.Last(EV_TRACKING).mRate, 0.0f);
    Set(FREQ_3_TRACKING, 0.5f);
    EXPECT_FLOAT_EQ(mTrace.Last(EV_TRACKING).mRate, 5.0f);
    Set(IN_2_TRACKING, (16.0f + 2.0f) / 64.0f);
    EXPECT_EQ(Slot(56), 16);

    EXPECT_EQ(Set(SET_PAS5_SEQUENCEUR, 0.75f), Codes{EV_SEQ_STEP_VALUE});
    EXPECT_EQ(mTrace.Last(EV_SEQ_STEP_VALUE).mStep, 4);
    EXPECT_FLOAT_EQ(mTrace.Last(EV_SEQ_STEP_VALUE).mStepValue, 0.5f);
    EXPECT_EQ(mTrace.Last(EV_SEQ_STEP_VALUE).mFlag, 0);
    const std::pair<float, int> switches[] = {{0.2f, 2}, {0.5f, 1}, {0.9f, 0}};
    for (const auto& [value, position] : switches)
    {
        Set(SWITCH_PAS16_SEQUENCEUR, value);
        EXPECT_EQ(mTrace.Last(EV_SEQ_STEP_SWITCH).mStep, 15);
        EXPECT_EQ(mTrace.Last(EV_SEQ_STEP_SWITCH).mStepSwitch, position) << value;
    }
    EXPECT_EQ(Set(RESET_SEQUENCEUR, 1.0f), (Codes{EV_SEQ_STEP, EV_SEQ_RESET}));
    EXPECT_EQ(Set(SELECT_16_SEQUENCEUR, 1.0f), Codes{EV_SEQ_SETTINGS});
    EXPECT_EQ(mTrace.Last(EV_SEQ_SETTINGS).mFlag, 0);
    EXPECT_EQ(mTrace.Last(EV_SEQ_SETTINGS).mDivision, 1);
    EXPECT_EQ(mTrace.Last(EV_SEQ_SETTINGS).mFlag2, 1);
}

TEST_F(ProcessorGroups, PerformanceControls)
{
    EXPECT_EQ(Set(VOLUME_GENERAL, 0.7f), Codes{EV_MASTER});
    EXPECT_FLOAT_EQ(mTrace.Last(EV_MASTER).mValue, 0.0f);
    EXPECT_FLOAT_EQ(mProcessor->GetEngine().GetVolumeTarget(), 1.0f);
    Set(PITCH_WHEEL_CONTROL, 0.25f);
    EXPECT_FLOAT_EQ(mTrace.Last(EV_PITCH_WHEEL).mPitchWheel, -0.5f);
    Set(COARSE_BENDER_OSC, 0.0f);
    EXPECT_EQ(mProcessor->GetEngine().GetBendRange(), 1.0f);
    Set(COARSE_BENDER_OSC, 1.0f);
    EXPECT_EQ(mProcessor->GetEngine().GetBendRange(), 48.0f);
    Set(KEYBOARD_HOLD, 0.2f);
    EXPECT_EQ(mTrace.Last(EV_HOLD).mFlag, 1);
    Set(PORTAMENTO, 0.0f);
    EXPECT_EQ(Set(PORTAMENTO_ON, 1.0f), Codes{EV_PORTAMENTO});
    EXPECT_FLOAT_EQ(mTrace.Last(EV_PORTAMENTO).mPortamentoTime, 0.01f);
    EXPECT_EQ(mTrace.Last(EV_PORTAMENTO).mPortamentoOn, 1);
    EXPECT_EQ(Set(PORTAMENTO_MANUEL, 0.5f), Codes{EV_MANUAL_PORTAMENTO});
    EXPECT_EQ(Set(AMOUNT_EXTERNAL_AUDIO, 1.0f), Codes{EV_EXTERNAL_INPUT});
    EXPECT_EQ(Set(SELECT_A440, 0.5f), Codes{EV_A440});
    EXPECT_EQ(mTrace.Last(EV_A440).mFlag, 1);
    EXPECT_EQ(Set(AMOUNT_LEFT_REVERB, 1.0f), Codes{EV_REVERB});
    EXPECT_EQ(mTrace.Last(EV_REVERB).mFlag, 6);
    EXPECT_TRUE(Set(IN_AUDIO_REVERB, (18.0f + 2.0f) / 64.0f).empty());
    EXPECT_EQ(Slot(38), 18);
}

} // namespace
} // namespace Quenmar::Processor::Test
