// The module groups of stage 2: a parameter of a group re-applies the whole
// group from the patch record, maps the values into engine units, posts the
// group's events and re-patches its inputs.

#include "processor/TarvexProcessor.h"
#include "processor/SequencerFmSteps.h"

#include "engine/FilterType.h"
#include "params/ParameterIds.h"
#include "params/ValueTables.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

namespace
{

// Five-way switches split the knob range into fifths: position k of 0..4.
constexpr float kFifthThresholds[] = {0.2f, 0.4f, 0.6f, 0.8f};
constexpr int kFifthCount = 5;

int FifthOf(float position)
{
    int fifth = 0;
    while (fifth < kFifthCount - 1 && !(position < kFifthThresholds[fifth]))
        ++fifth;
    return fifth;
}

// The filter type switch, left to right.
constexpr FilterType kFilterTypeBySwitch[kFifthCount] = {kFilterNotch, kFilterBandPass, kFilterHighPass,
                                                         kFilterLowPass, kFilterLadder};
// The oscillator range switch: the lowest range reads its own low-frequency table.
constexpr int kRangeLow = 0;

// The voice-count knob: its last two positions are 16 and 32 voices.
constexpr int kVoiceCountPositionOf16 = 9;
constexpr int kVoiceCountPositionOf32 = 10;

} // namespace

void TarvexProcessor::SetTempoSync(float divisionValue, bool synced)
{
    if (synced)
    {
        mEvent.mDivision = TempoDivision(divisionValue);
        mEvent.mTempo = static_cast<float>(mHostTempo);
        mEvent.mTempoSync = 1;
    }
    else
    {
        mEvent.mTempo = 120.0f;
        mEvent.mTempoSync = 0;
    }
}

void TarvexProcessor::ApplyOscillatorPitch(int osc)
{
    const int32_t base = 8 * osc;
    const float coarse = RecordValue(base + 2);
    mEvent.mOscillator = osc;
    mEvent.mWidth = osc == 0 ? 0.499f : Map(ValueTable::Width, RecordValue(base));
    mEvent.mRatio = Map(ValueTable::FineTune, RecordValue(base + 1));
    mEvent.mFrequency = coarse;
    mEvent.mInvert = RecordValue(OSC1_INVERT_SAW + osc);

    const float range = RecordValue(RANGE_OSC1 + 2 * osc);
    mEvent.mRange = FifthOf(range);
    if (mEvent.mRange == kRangeLow)
        mEvent.mFrequency = Map(ValueTable::LowFrequency, coarse);

    if (osc == 0)
    {
        // Oscillator 1 syncs to oscillator 2's sync stream (source 9).
        mEvent.mSync = RecordValue(SYNCHRO_OSC1) >= 0.5f ? 1 : 0;
        PatchInput(mEvent.mSync != 0 ? 9.0f : -1.0f, 1.0f, 5);
    }
    else
        mEvent.mSync = 0;
    Post(EV_OSC_PITCH);
}

void TarvexProcessor::ApplyOscillatorModulation(int osc)
{
    const int32_t firstAmount = 8 * osc + 3;
    const int32_t firstInput = IN_FM1_OSC1 + 5 * osc;
    mEvent.mOscillator = osc;
    for (int j = 0; j < 5; ++j)
        mEvent.mAmount[j] = Map(ValueTable::Amount, RecordValue(firstAmount + j));
    Post(EV_OSC_MOD);
    for (int j = 0; j < 5; ++j)
        PatchInputParameter(firstInput + j, firstAmount + j, 6 * osc + j);
}

void TarvexProcessor::ApplyFilter()
{
    mEvent.mCutoff = Map(ValueTable::Cutoff, RecordValue(COARSE_TUNE_FILTER)) *
                     Map(ValueTable::FineTune, RecordValue(FINE_TUNE_FILTER));
    mEvent.mNotchRatio = Map(ValueTable::NotchRatio, RecordValue(NOTCH_FREQ_FILTER));
    mEvent.mFilterExtra = 0.0f;
    const float resonance = RecordValue(RESONANCE_FILTER);
    mEvent.mResonance = Map(ValueTable::Resonance, resonance);
    const float type = RecordValue(TYPE_FILTER);
    mEvent.mFilterType = kFilterTypeBySwitch[FifthOf(type)];
    if (mEvent.mFilterType == kFilterLadder)
        mEvent.mResonance = Map(ValueTable::LadderResonance, resonance);
    Post(EV_FILTER_TUNE);

    for (int j = 0; j < 5; ++j)
        mEvent.mAmount[j] = Map(ValueTable::Amount, RecordValue(AMOUNT_AUDIO1_FILTER + j));
    Post(EV_FILTER_AUDIO);

    // An amount that lands near 1/9 with the keyboard normalled tracks exactly one octave per octave.
    const float fm1 = Map(ValueTable::Amount, RecordValue(AMOUNT_FM1_FILTER));
    mEvent.mAmount[0] = fm1;
    if (RecordValue(IN_FM1_FILTER) == -1.0f && fm1 > 0.11f && fm1 < 0.112f)
    {
        mEvent.mAmount[0] = 0.11111111f;
        StoreRecordValue(AMOUNT_FM1_FILTER, InverseMap(0.11111f));
    }
    mEvent.mAmount[1] = Map(ValueTable::Amount, RecordValue(AMOUNT_FM2_FILTER));
    mEvent.mAmount[2] = Map(ValueTable::Amount, RecordValue(AMOUNT_FM3_FILTER));
    Post(EV_FILTER_FM);

    for (int j = 0; j < 5; ++j)
        PatchInputParameter(IN_AUDIO1_FILTER + j, AMOUNT_AUDIO1_FILTER + j, 18 + j);
    for (int j = 0; j < 3; ++j)
        PatchInputParameter(IN_FM1_FILTER + j, AMOUNT_FM1_FILTER + j, 23 + j);
}

void TarvexProcessor::ApplyEnvelope1()
{
    mEvent.mTime1 = Map(ValueTable::Attack, RecordValue(ATTACK_ENVELOPPE1));
    mEvent.mTime2 = Map(ValueTable::DecayRelease, RecordValue(DECAY_ENVELOPPE1));
    mEvent.mTime3 = Map(ValueTable::DecayRelease, RecordValue(RELEASE_ENVELOPPE1));
    mEvent.mLevel = RecordValue(SUSTAIN_ENVELOPPE1);
    Post(EV_ENV1);
}

void TarvexProcessor::ApplyEnvelope2()
{
    mEvent.mTime1 = Map(ValueTable::Attack, RecordValue(ATTACK_ENVELOPPE2));
    mEvent.mTime3 = Map(ValueTable::DecayRelease, RecordValue(RELEASE_ENVELOPPE2));
    Post(EV_ENV2);
}

void TarvexProcessor::ApplyEnvelopeTriggers()
{
    const float adsr = RecordValue(IN_TRIGG_ENVELOPPE_ADSR);
    const float all = RecordValue(IN_TRIGG_ENVELOPPE_ALL);
    const bool keyboard = RecordValue(CHOIX_TRIGG_ENVELOPPES) >= 0.5f;
    // The all-envelopes trigger: keyboard gate (57), the cable, or the sample-and-hold clock (28).
    float trigger = 57.0f;
    bool none = false;
    if (!keyboard)
    {
        trigger = all >= 0.0f ? all : 28.0f;
        none = all == -2.0f;
    }
    PatchInput(none ? -2.0f : trigger, 1.0f, 27);
    if (adsr >= 0.0f)
        PatchInput(adsr, 1.0f, 26);
    else if (adsr == -2.0f)
        PatchInput(-2.0f, 1.0f, 26);
    else
        PatchInput(none ? -2.0f : trigger, 1.0f, 26);
}

void TarvexProcessor::ApplyAmplifier()
{
    for (int j = 0; j < 4; ++j)
        mEvent.mAmount[j] = Map(ValueTable::Amount, RecordValue(AMOUNT_AUDIO1_VCA + j));
    mEvent.mFlag = RecordValue(MODE_AM1_VCA) >= 0.5f ? 1 : 0;
    mEvent.mFlag2 = RecordValue(MODE_AM2_VCA) >= 0.5f ? 1 : 0;
    Post(EV_VCA);
    for (int j = 0; j < 4; ++j)
        PatchInputParameter(IN_AUDIO1_VCA + j, AMOUNT_AUDIO1_VCA + j, 28 + j);
}

void TarvexProcessor::ApplyMixer()
{
    mEvent.mAmount[0] = Map(ValueTable::Amount, RecordValue(AMOUNT_AUDIO1_MIXER));
    mEvent.mAmount[1] = Map(ValueTable::Amount, RecordValue(AMOUNT_AUDIO2_MIXER));
    mEvent.mAmount[2] = Map(ValueTable::Pan, RecordValue(AMOUNT_PAN_MIXER));
    Post(EV_MIXER);
    PatchInputParameter(IN_AUDIO1_MIXER, AMOUNT_AUDIO1_MIXER, 33);
    PatchInputParameter(IN_AUDIO2_MIXER, AMOUNT_AUDIO2_MIXER, 34);
    PatchInputParameter(IN_LEFT_MIXER, -1, 35);
    PatchInputParameter(IN_RIGHT_MIXER, -1, 36);
    PatchInputParameter(IN_PAN_MIXER, -1, 32);
}

void TarvexProcessor::ApplyReverb()
{
    mEvent.mAmount[0] = Map(ValueTable::Amount, RecordValue(AMOUNT_LEFT_REVERB));
    mEvent.mAmount[1] = Map(ValueTable::Amount, RecordValue(AMOUNT_RIGHT_REVERB));
    mEvent.mFlag = 6;
    Post(EV_REVERB);
}

void TarvexProcessor::ApplyEnvelopeFollower()
{
    mEvent.mTime1 = Map(ValueTable::SmoothingTime, RecordValue(AMOUNT_AUDIO_ENV_FOLLOW));
    mEvent.mLevel = 0.5f;
    Post(EV_ENV_FOLLOWER);
    PatchInputParameter(IN_AUDIO_ENV_FOLLOW, AMOUNT_AUDIO_ENV_FOLLOW, 39);
}

void TarvexProcessor::ApplyRingModulator()
{
    mEvent.mAmount[0] = Map(ValueTable::Amount, RecordValue(AMOUNT_AUDIO1_RINGMOD));
    mEvent.mAmount[1] = Map(ValueTable::Amount, RecordValue(AMOUNT_AUDIO2_RINGMOD));
    mEvent.mFlag2 = RecordValue(SELECT_DC_RINGMOD) >= 0.5f ? 1 : 0;
    mEvent.mFlag = RecordValue(SELECT_HQ_RINGMOD) >= 0.5f ? 1 : 0;
    Post(EV_RING_MOD);
    PatchInputParameter(IN_AUDIO1_RINGMOD, AMOUNT_AUDIO1_RINGMOD, 40);
    PatchInputParameter(IN_AUDIO2_RINGMOD, AMOUNT_AUDIO2_RINGMOD, 41);
}

void TarvexProcessor::ApplyNoise()
{
    mEvent.mAmount[0] = Map(ValueTable::NoiseColour, RecordValue(CUTOFFF_NOISE));
    mEvent.mAmount[1] = Map(ValueTable::Amount, RecordValue(LEVEL_NOISE));
    Post(EV_NOISE);
}

void TarvexProcessor::ApplySampleHold()
{
    mEvent.mAmount[0] = Map(ValueTable::Amount, RecordValue(LEVEL_SAMPLE_HOLD));
    const float rate = RecordValue(RATE_SAMPLE_HOLD);
    // Below 0.5 this switch selects the tempo-synchronised clock.
    if (RecordValue(SYNCHRO_SAMPLE_HOLD) < 0.5f)
        SetTempoSync(rate, true);
    else
    {
        mEvent.mRate = Map(ValueTable::Rate, rate);
        SetTempoSync(rate, false);
    }
    Post(EV_SAMPLE_HOLD);
    PatchInputParameter(IN_AUDIO_SAMPLE_HOLD, LEVEL_SAMPLE_HOLD, 42);
}

void TarvexProcessor::ApplySwitchInputs()
{
    PatchInputParameter(IN_A_ELECT_SWITCH, -1, 44);
    PatchInputParameter(IN_B_ELECT_SWITCH, -1, 45);
    const bool patched = RecordValue(IN_A_ELECT_SWITCH) >= 0.0f || RecordValue(IN_B_ELECT_SWITCH) >= 0.0f;
    PatchInput(RecordValue(IN_CLK_ELECT_SWITCH), patched ? 1.0f : 0.0f, 46);
}

void TarvexProcessor::ApplyVoltageProcessor(int pair)
{
    static constexpr int32_t kLinks[4] = {-1, LINK_3_4_VOLTAGE_PROCESSOR, LINK_5_6_VOLTAGE_PROCESSOR,
                                          LINK_7_VOLTAGE_PROCESSOR};
    const float mix = RecordValue(MIXE_1_2_VOLTAGE_PROCESSOR + pair);
    const float lag = RecordValue(LAG_1_2_VOLTAGE_PROCESSOR + pair);
    const float am = RecordValue(AMOUNT_AM_1_VOLTAGE_PROCESSOR + pair);
    const bool invert = RecordValue(INV_1_2_VOLTAGE_PROCESSOR + pair) >= 0.5f;
    const bool link = kLinks[pair] >= 0 && RecordValue(kLinks[pair]) >= 0.5f;

    mEvent.mFlag = invert ? 1 : 0;
    mEvent.mFlag2 = 0;
    mEvent.mChannel = 2 * pair;
    mEvent.mValue = Map(ValueTable::Amount, 1.0f - mix);
    mEvent.mRange = 0;
    Post(EV_VP_LEVEL);
    mEvent.mTime1 = Map(ValueTable::SmoothingTime, lag);
    Post(EV_VP_LAG);
    mEvent.mFlag2 = link ? 1 : 0;
    Post(EV_VP_LINK);
    mEvent.mValue = Map(ValueTable::Bipolar, am);
    Post(EV_VP_AM);

    mEvent.mChannel = 2 * pair + 1;
    mEvent.mValue = Map(ValueTable::Amount, mix);
    mEvent.mRange = 0;
    Post(EV_VP_LEVEL);
    mEvent.mTime1 = 0.0f;
    Post(EV_VP_LAG);
    mEvent.mFlag2 = 1;
    Post(EV_VP_LINK);
    mEvent.mValue = Map(ValueTable::Bipolar, 1.0f - am);
    Post(EV_VP_AM);
}

void TarvexProcessor::ApplyTracking(int unit)
{
    const float frequency = RecordValue(FREQ_1_TRACKING + unit);
    mEvent.mChannel = unit;
    mEvent.mAmount[0] = Map(ValueTable::Bipolar, RecordValue(AMOUNT_1_TRACKING + unit));
    mEvent.mTime1 = Map(ValueTable::SmoothingTime, RecordValue(SMOOTH_1_TRACKING + unit));
    SetTempoSync(frequency, RecordValue(SYNCHRO_1_TRACKING + unit) >= 0.5f);
    mEvent.mRate = frequency == 0.0f ? 0.0f : Map(ValueTable::Rate, frequency);
    Post(EV_TRACKING);
}

void TarvexProcessor::ApplyLfo()
{
    const float speed = RecordValue(SPEED_LFO);
    mEvent.mLfoValue1 = 0.5f;
    mEvent.mLfoDelay = Map(ValueTable::DelayTime, RecordValue(DELAI_VIBRATO));
    mEvent.mLfoValue2 = 0.1f;
    mEvent.mAmount[0] = 0.0f;
    mEvent.mAmount[1] = 0.0f;
    mEvent.mAmount[2] = Map(ValueTable::Amount, RecordValue(AMOUNT_AM_LFO));
    SetTempoSync(speed, RecordValue(SYNCHRO_LFO) >= 0.5f);
    mEvent.mRate = Map(ValueTable::Rate, speed);
    Post(EV_LFO);
    mEvent.mAmount[0] = Map(ValueTable::Amount, RecordValue(DEPTH_VIBRATO));
    Post(EV_VIBRATO_DEPTH);
    PatchInputParameter(IN_EXTERNE_VIBRATO, DEPTH_VIBRATO, 37);
}

void TarvexProcessor::ApplyEffects()
{
    const bool open = RecordValue(TRAPPE_EFFETS) >= 0.5f;
    const float chorusMix = RecordValue(DRY_WET_CHORUS);
    mEvent.mChorusRate = Map(ValueTable::LowFrequency, RecordValue(RATE_CHORUS));
    mEvent.mChorusDepth = RecordValue(DEPTH_CHORUS) * 0.15f;
    mEvent.mWet = Map(ValueTable::DryWet, chorusMix);
    mEvent.mFlag = open && chorusMix != 0.0f ? 1 : 0;
    Post(EV_CHORUS);

    const float left = RecordValue(TIME_LEFT_DELAY);
    const float right = RecordValue(TIME_RIGHT_DELAY);
    mEvent.mTimeLeft = Map(ValueTable::DelayTime, left);
    mEvent.mTimeRight = Map(ValueTable::DelayTime, right);
    if (RecordValue(SYNCHRO_DELAY) >= 0.5f)
    {
        SetTempoSync(left, true);
        mEvent.mDivisionRight = TempoDivision(right);
    }
    else
    {
        SetTempoSync(left, false);
        mEvent.mDivision = 1;
    }
    const float delayMix = RecordValue(DRY_WET_DELAY);
    mEvent.mFeedbackLeft = RecordValue(FEEDBACK_LEFT_DELAY);
    mEvent.mFeedbackRight = RecordValue(FEEDBACK_RIGHT_DELAY);
    mEvent.mFlag = open && delayMix != 0.0f ? 1 : 0;
    mEvent.mWet = Map(ValueTable::DryWet, delayMix);
    Post(EV_DELAY);
}

void TarvexProcessor::ApplySequencerButtons()
{
    mEvent.mFlag = RecordValue(STEP_SEQUENCEUR) >= 0.5f ? 1 : 0;
    Post(EV_SEQ_STEP);
    if (RecordValue(RESET_SEQUENCEUR) >= 0.5f)
        Post(EV_SEQ_RESET);
    // The run switch acts when it changes: the same value sent again (a host re-sending its
    // parameters, the other buttons of the group) neither starts nor halts the sequencer.
    const bool run = RecordValue(ON_OFF_SEQUENCEUR) >= 0.5f;
    if (run != mSequencerRunSwitch)
    {
        mSequencerRunSwitch = run;
        mEvent.mFlag = run ? 1 : 0;
        Post(EV_SEQ_RUN);
    }
}

void TarvexProcessor::ApplySequencerSettings()
{
    const float rate = RecordValue(RATE_SEQUENCEUR);
    const bool synced = RecordValue(SYNCHRO_SEQUENCEUR) >= 0.5f;
    SetTempoSync(rate, synced);
    if (!synced)
        mEvent.mDivision = 1;
    mEvent.mRate = Map(ValueTable::Rate, rate);
    mEvent.mFlag = RecordValue(SELECT_16_SEQUENCEUR) < 0.5f ? 1 : 0;
    mEvent.mOption = RecordValue(SELECT_RANDOM_SEQUENCEUR) >= 0.5f ? 1 : 0;
    const float skip = RecordValue(SKIP_RESET_SEQUENCEUR);
    mEvent.mStepSwitch = skip < kOneThird ? 0 : (skip < kTwoThirds ? 1 : 2);
    mEvent.mFlag2 = RecordValue(SEQ_START) >= 0.5f ? 1 : 0;
    mEvent.mAmount[0] = Map(ValueTable::Amount, RecordValue(AMOUNT_FM_SEQUENCEUR));
    mEvent.mAmount[1] = Map(ValueTable::Bipolar, RecordValue(AMOUNT_PWM_SEQUENCEUR));
    mEvent.mWidth = Map(ValueTable::SequencerWidth, RecordValue(WIDTH_SEQUENCEUR));
    Post(EV_SEQ_SETTINGS);
}

void TarvexProcessor::ApplyPortamento()
{
    mEvent.mLegato = RecordValue(LEGATO_ON) >= 0.5f ? 1 : 0;
    mEvent.mPortamentoOn = RecordValue(PORTAMENTO_ON) >= 0.5f ? 1 : 0;
    mEvent.mFlag = 0;
    mEvent.mPortamentoTime = Map(ValueTable::SmoothingTime, RecordValue(PORTAMENTO));
    Post(EV_PORTAMENTO);
}

void TarvexProcessor::ApplyMaster()
{
    mEvent.mRatio = Map(ValueTable::FineTune, RecordValue(TUNE_GENERAL));
    mEvent.mValue = Map(ValueTable::Volume, RecordValue(VOLUME_GENERAL));
    Post(EV_MASTER);
}

void TarvexProcessor::ApplyVoiceMode(bool modeChanged)
{
    const float mode = RecordValue(MONO_UNI_POLY);
    if (modeChanged)
        mEvent.mVoiceMode = mode < kOneThird ? 2 : (mode < kTwoThirds ? 1 : 0);
    const float detune = RecordValue(VOICE_DETUNE);
    // Polyphonic and unison spread the voices; monophonic uses the knob as drift instead.
    if (mode < kTwoThirds)
    {
        mEvent.mRatio = detune;
        Post(EV_UNISON_SPREAD);
        mEvent.mRatio = 0.1f;
        Post(EV_DRIFT);
    }
    else
    {
        mEvent.mRatio = detune;
        Post(EV_DRIFT);
        mEvent.mRatio = 0.1f;
        Post(EV_UNISON_SPREAD);
    }
    if (modeChanged)
        Post(EV_VOICE_MODE);
}

void TarvexProcessor::ApplyVoiceCount()
{
    const float repeat = RecordValue(KEYB_AUTO_REPEAT);
    if (repeat < kOneThird)
    {
        mEvent.mFlag = 1;
        PatchInput(42.0f, 1.0f, 69);
    }
    else if (repeat < kTwoThirds)
    {
        mEvent.mFlag = 0;
        PatchInput(-1.0f, 1.0f, 69);
    }
    else
    {
        mEvent.mFlag = 2;
        PatchInput(42.0f, 1.0f, 69);
    }
    const float position = RecordValue(NBR_VOICES);
    // A position loaded from outside (a state chunk) is kept inside 0..31 before it becomes a count.
    const int n = position >= 0.0f ? static_cast<int>(std::min(position, 31.0f) + 1.0f) : 1;
    mEvent.mVoiceCount = n == kVoiceCountPositionOf16 ? 16 : (n == kVoiceCountPositionOf32 ? 32 : n);
    Post(EV_VOICE_COUNT);
}

} // namespace Quenmar::Processor
