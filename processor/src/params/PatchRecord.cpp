#include "params/PatchRecord.h"

#include "params/ParameterIds.h"

#include <cstring>

namespace Quenmar::Processor
{

namespace
{

struct Field
{
    int32_t mId; // kUnused for a field no parameter uses
    float mDefault;
};

constexpr int32_t kUnused = -1;

// The parameter fields from offset 36 on, in record order, with the default patch.
constexpr Field kFields[] = {
    // Oscillator 1
    {WIDTH_OSC1, 0.5f},
    {FINE_TUNE_OSC1, 0.5f},
    {COARSE_TUNE_OSC1, 0.5f},
    {AMOUNT_FM1_OSC1, 1.0f},
    {AMOUNT_FM2_OSC1, 0.0f},
    {AMOUNT_FM3_OSC1, 0.0f},
    {AMOUNT_FM4_OSC1, 0.0f},
    {AMOUNT_PWM_OSC1, 0.0f},
    {RANGE_OSC1, 0.5f},
    {SYNCHRO_OSC1, 0.0f},
    {IN_FM1_OSC1, -1.0f},
    {IN_FM2_OSC1, -1.0f},
    {IN_FM3_OSC1, -1.0f},
    {IN_FM4_OSC1, -1.0f},
    {IN_PWM_OSC1, -1.0f},
    // Oscillator 2
    {WIDTH_OSC2, 0.5f},
    {FINE_TUNE_OSC2, 0.5f},
    {COARSE_TUNE_OSC2, 0.5f},
    {AMOUNT_FM1_OSC2, 0.0f},
    {AMOUNT_FM2_OSC2, 0.0f},
    {AMOUNT_FM3_OSC2, 0.0f},
    {AMOUNT_FM4_OSC2, 0.0f},
    {AMOUNT_PWM_OSC2, 0.0f},
    {RANGE_OSC2, 0.5f},
    {SYNCHRO_OSC2, 0.0f},
    {IN_FM1_OSC2, -1.0f},
    {IN_FM2_OSC2, -1.0f},
    {IN_FM3_OSC2, -1.0f},
    {IN_FM4_OSC2, -1.0f},
    {IN_PWM_OSC2, -1.0f},
    // Oscillator 3
    {WIDTH_OSC3, 0.5f},
    {FINE_TUNE_OSC3, 0.5f},
    {COARSE_TUNE_OSC3, 0.5f},
    {AMOUNT_FM1_OSC3, 0.0f},
    {AMOUNT_FM2_OSC3, 0.0f},
    {AMOUNT_FM3_OSC3, 0.0f},
    {AMOUNT_FM4_OSC3, 0.0f},
    {AMOUNT_PWM_OSC3, 0.0f},
    {RANGE_OSC3, 0.5f},
    {SYNCHRO_OSC3, 0.0f},
    {IN_FM1_OSC3, -1.0f},
    {IN_FM2_OSC3, -1.0f},
    {IN_FM3_OSC3, -1.0f},
    {IN_FM4_OSC3, -1.0f},
    {IN_PWM_OSC3, -1.0f},
    // Filter
    {FINE_TUNE_FILTER, 0.5f},
    {COARSE_TUNE_FILTER, 0.5f},
    {RESONANCE_FILTER, 0.5f},
    {NOTCH_FREQ_FILTER, 0.5f},
    {AMOUNT_AUDIO1_FILTER, 0.0f},
    {AMOUNT_AUDIO2_FILTER, 1.0f},
    {AMOUNT_AUDIO3_FILTER, 0.0f},
    {AMOUNT_AUDIO4_FILTER, 0.0f},
    {AMOUNT_AUDIO5_FILTER, 0.0f},
    {AMOUNT_FM1_FILTER, 0.0f},
    {AMOUNT_FM2_FILTER, 0.0f},
    {AMOUNT_FM3_FILTER, 0.0f},
    {TYPE_FILTER, 0.0f},
    {IN_AUDIO1_FILTER, -1.0f},
    {IN_AUDIO2_FILTER, -1.0f},
    {IN_AUDIO3_FILTER, -1.0f},
    {IN_AUDIO4_FILTER, -1.0f},
    {IN_AUDIO5_FILTER, -1.0f},
    {IN_FM1_FILTER, -1.0f},
    {IN_FM2_FILTER, -1.0f},
    {IN_FM3_FILTER, -1.0f},
    // Envelopes
    {ATTACK_ENVELOPPE1, 0.0f},
    {DECAY_ENVELOPPE1, 0.0f},
    {SUSTAIN_ENVELOPPE1, 1.0f},
    {RELEASE_ENVELOPPE1, 0.0f},
    {ATTACK_ENVELOPPE2, 0.0f},
    {RELEASE_ENVELOPPE2, 0.0f},
    {START_ENVELOPPES, 0.0f},
    {CHOIX_TRIGG_ENVELOPPES, 0.0f},
    {IN_TRIGG_ENVELOPPE_ADSR, -1.0f},
    {IN_TRIGG_ENVELOPPE_ALL, -1.0f},
    // Amplifier
    {AMOUNT_AUDIO1_VCA, 1.0f},
    {AMOUNT_AUDIO2_VCA, 0.0f},
    {AMOUNT_AM_LIN_VCA, 0.0f},
    {AMOUNT_AM_EXP_VCA, 1.0f},
    {IN_AUDIO1_VCA, -1.0f},
    {IN_AUDIO2_VCA, -1.0f},
    {IN_AM_LIN_VCA, -1.0f},
    {IN_AM_EXP_VCA, -1.0f},
    {MODE_AM1_VCA, 0.0f},
    {MODE_AM2_VCA, 1.0f},
    // Mixer
    {AMOUNT_AUDIO1_MIXER, 0.0f},
    {AMOUNT_AUDIO2_MIXER, 1.0f},
    {AMOUNT_PAN_MIXER, 0.5f},
    {IN_AUDIO1_MIXER, -1.0f},
    {IN_AUDIO2_MIXER, -1.0f},
    {IN_LEFT_MIXER, -1.0f},
    {IN_RIGHT_MIXER, -1.0f},
    {IN_PAN_MIXER, -1.0f},
    // Reverb
    {AMOUNT_LEFT_REVERB, 0.0f},
    {AMOUNT_RIGHT_REVERB, 0.0f},
    {IN_AUDIO_REVERB, -1.0f},
    // Envelope follower
    {AMOUNT_AUDIO_ENV_FOLLOW, 0.0f},
    {IN_AUDIO_ENV_FOLLOW, -1.0f},
    // Ring modulator
    {AMOUNT_AUDIO1_RINGMOD, 0.0f},
    {AMOUNT_AUDIO2_RINGMOD, 0.0f},
    {SELECT_DC_RINGMOD, 0.0f},
    {SELECT_HQ_RINGMOD, 0.0f},
    {IN_AUDIO1_RINGMOD, -1.0f},
    {IN_AUDIO2_RINGMOD, -1.0f},
    // Noise
    {CUTOFFF_NOISE, 0.0f},
    {LEVEL_NOISE, 0.0f},
    // Sample and hold
    {LEVEL_SAMPLE_HOLD, 0.0f},
    {RATE_SAMPLE_HOLD, 0.5f},
    {SYNCHRO_SAMPLE_HOLD, 0.0f},
    {IN_AUDIO_SAMPLE_HOLD, -1.0f},
    {IN_CLOCK_SAMPLE_HOLD, -1.0f},
    // Electronic switch
    {IN_A_ELECT_SWITCH, -1.0f},
    {IN_B_ELECT_SWITCH, -1.0f},
    {IN_CLK_ELECT_SWITCH, -1.0f},
    // Voltage processors
    {MIXE_1_2_VOLTAGE_PROCESSOR, 0.0f},
    {MIXE_3_4_VOLTAGE_PROCESSOR, 0.5f},
    {MIXE_5_6_VOLTAGE_PROCESSOR, 0.5f},
    {LEVEL_7_VOLTAGE_PROCESSOR, 0.0f},
    {LAG_1_2_VOLTAGE_PROCESSOR, 0.0f},
    {LAG_3_4_VOLTAGE_PROCESSOR, 0.0f},
    {LAG_5_6_VOLTAGE_PROCESSOR, 0.0f},
    {LAG_7_VOLTAGE_PROCESSOR, 0.0f},
    {LINK_3_4_VOLTAGE_PROCESSOR, 0.0f},
    {LINK_5_6_VOLTAGE_PROCESSOR, 0.0f},
    {LINK_7_VOLTAGE_PROCESSOR, 0.0f},
    {INV_1_2_VOLTAGE_PROCESSOR, 0.0f},
    {INV_3_4_VOLTAGE_PROCESSOR, 0.0f},
    {INV_5_6_VOLTAGE_PROCESSOR, 0.0f},
    {INV_7_VOLTAGE_PROCESSOR, 0.0f},
    {IN_1_VOLTAGE_PROCESSOR, -1.0f},
    {IN_2_VOLTAGE_PROCESSOR, -1.0f},
    {IN_3_VOLTAGE_PROCESSOR, -1.0f},
    {IN_4_VOLTAGE_PROCESSOR, -1.0f},
    {IN_5_VOLTAGE_PROCESSOR, -1.0f},
    {IN_6_VOLTAGE_PROCESSOR, -1.0f},
    {IN_7_VOLTAGE_PROCESSOR, -1.0f},
    {IN_8_VOLTAGE_PROCESSOR, -1.0f},
    {IN_AM_1_VOLTAGE_PROCESSOR, -1.0f},
    {IN_AM_3_VOLTAGE_PROCESSOR, -1.0f},
    {IN_AM_5_VOLTAGE_PROCESSOR, -1.0f},
    {IN_AM_7_VOLTAGE_PROCESSOR, -1.0f},
    {AMOUNT_AM_1_VOLTAGE_PROCESSOR, 0.5f},
    {AMOUNT_AM_3_VOLTAGE_PROCESSOR, 0.5f},
    {AMOUNT_AM_5_VOLTAGE_PROCESSOR, 0.5f},
    {AMOUNT_AM_7_VOLTAGE_PROCESSOR, 0.5f},
    // Tracking units
    {AMOUNT_1_TRACKING, 0.5f},
    {AMOUNT_2_TRACKING, 0.5f},
    {AMOUNT_3_TRACKING, 0.5f},
    {AMOUNT_4_TRACKING, 0.5f},
    {SMOOTH_1_TRACKING, 0.5f},
    {SMOOTH_2_TRACKING, 0.5f},
    {SMOOTH_3_TRACKING, 0.5f},
    {SMOOTH_4_TRACKING, 0.5f},
    {FREQ_1_TRACKING, 0.5f},
    {FREQ_2_TRACKING, 0.5f},
    {FREQ_3_TRACKING, 0.5f},
    {FREQ_4_TRACKING, 0.5f},
    {SYNCHRO_1_TRACKING, 0.0f},
    {SYNCHRO_2_TRACKING, 0.0f},
    {SYNCHRO_3_TRACKING, 0.0f},
    {SYNCHRO_4_TRACKING, 0.0f},
    {IN_1_TRACKING, -1.0f},
    {IN_2_TRACKING, -1.0f},
    {IN_3_TRACKING, -1.0f},
    {IN_4_TRACKING, -1.0f},
    // LFO
    {SPEED_LFO, 0.5f},
    {DEPTH_VIBRATO, 0.5f},
    {DELAI_VIBRATO, 0.5f},
    {SYNCHRO_LFO, 0.0f},
    {AMOUNT_AM_LFO, 0.5f},
    {IN_EXTERNE_VIBRATO, -1.0f},
    {IN_AM_LFO, -1.0f},
    // Chorus
    {RATE_CHORUS, 0.5f},
    {DEPTH_CHORUS, 0.5f},
    {DRY_WET_CHORUS, 0.0f},
    {ON_CHORUS, 0.0f},
    // Delay
    {FEEDBACK_LEFT_DELAY, 0.5f},
    {FEEDBACK_RIGHT_DELAY, 0.5f},
    {TIME_LEFT_DELAY, 0.5f},
    {TIME_RIGHT_DELAY, 0.5f},
    {SYNCHRO_DELAY, 0.0f},
    {DRY_WET_DELAY, 0.0f},
    {ON_DELAY, 0.0f},
    // Sequencer
    {SET_PAS1_SEQUENCEUR, 0.5f},
    {SET_PAS2_SEQUENCEUR, 0.5f},
    {SET_PAS3_SEQUENCEUR, 0.5f},
    {SET_PAS4_SEQUENCEUR, 0.5f},
    {SET_PAS5_SEQUENCEUR, 0.5f},
    {SET_PAS6_SEQUENCEUR, 0.5f},
    {SET_PAS7_SEQUENCEUR, 0.5f},
    {SET_PAS8_SEQUENCEUR, 0.5f},
    {SET_PAS9_SEQUENCEUR, 0.5f},
    {SET_PAS10_SEQUENCEUR, 0.5f},
    {SET_PAS11_SEQUENCEUR, 0.5f},
    {SET_PAS12_SEQUENCEUR, 0.5f},
    {SET_PAS13_SEQUENCEUR, 0.5f},
    {SET_PAS14_SEQUENCEUR, 0.5f},
    {SET_PAS15_SEQUENCEUR, 0.5f},
    {SET_PAS16_SEQUENCEUR, 0.5f},
    {SELECT_16_SEQUENCEUR, 0.0f},
    {SELECT_RANDOM_SEQUENCEUR, 0.0f},
    {SWITCH_PAS1_SEQUENCEUR, 0.0f},
    {SWITCH_PAS2_SEQUENCEUR, 0.0f},
    {SWITCH_PAS3_SEQUENCEUR, 0.0f},
    {SWITCH_PAS4_SEQUENCEUR, 0.0f},
    {SWITCH_PAS5_SEQUENCEUR, 0.0f},
    {SWITCH_PAS6_SEQUENCEUR, 0.0f},
    {SWITCH_PAS7_SEQUENCEUR, 0.0f},
    {SWITCH_PAS8_SEQUENCEUR, 0.0f},
    {SWITCH_PAS9_SEQUENCEUR, 0.0f},
    {SWITCH_PAS10_SEQUENCEUR, 0.0f},
    {SWITCH_PAS11_SEQUENCEUR, 0.0f},
    {SWITCH_PAS12_SEQUENCEUR, 0.0f},
    {SWITCH_PAS13_SEQUENCEUR, 0.0f},
    {SWITCH_PAS14_SEQUENCEUR, 0.0f},
    {SWITCH_PAS15_SEQUENCEUR, 0.0f},
    {SWITCH_PAS16_SEQUENCEUR, 0.0f},
    {SYNCHRO_SEQUENCEUR, 0.0f},
    {RATE_SEQUENCEUR, 0.5f},
    {AMOUNT_FM_SEQUENCEUR, 0.0f}, // the derived sequencer FM position
    {AMOUNT_PWM_SEQUENCEUR, 1.0f},
    {WIDTH_SEQUENCEUR, 0.5f},
    {STEP_SEQUENCEUR, 0.0f},
    {RESET_SEQUENCEUR, 0.0f},
    {ON_OFF_SEQUENCEUR, 0.0f},
    {SKIP_RESET_SEQUENCEUR, 0.0f},
    {SEQ_START, 1.0f},
    {IN_KEYBOARD_SEQUENCEUR, -1.0f},
    {IN_CLOCK_FM_SEQUENCEUR, -1.0f},
    {IN_CLOCK_PWM_SEQUENCEUR, -1.0f},
    {IN_A_SEQUENCEUR, -1.0f},
    {IN_B_SEQUENCEUR, -1.0f},
    {IN_TRIGG_ON_SEQUENCEUR, -1.0f},
    {IN_TRIGG_OFF_SEQUENCEUR, -1.0f},
    {IN_TRIGG_ON_OFF_SEQUENCEUR, -1.0f},
    {IN_TRIGG_STEP_SEQUENCEUR, -1.0f},
    {IN_TRIGG_RESET_SEQUENCEUR, -1.0f},
    // Voices and keyboard
    {VOICE_DETUNE, 0.0f},
    {MONO_UNI_POLY, 1.0f},
    {NBR_VOICES, 0.09375f}, // the derived voice-count position
    {KEYBOARD_HOLD, 0.0f},
    {PORTAMENTO, 0.5f},
    {PORTAMENTO_MANUEL, 0.0f},
    {PORTAMENTO_ON, 0.0f},
    {LEGATO_ON, 0.0f},
    {AMOUNT_EXTERNAL_AUDIO, 0.0f},
    {OSC1_INVERT_SAW, 0.0f},
    {OSC2_INVERT_SAW, 0.0f},
    {OSC3_INVERT_SAW, 0.0f},
    {IN_TRIGG_PORTAMENTO, -1.0f},
    {IN_LATCH_KEYBOARD, -1.0f},
    // Three fields no parameter uses
    {kUnused, 0.0f},
    {kUnused, 0.0f},
    {kUnused, 0.0f},
    // Performance
    {PITCH_WHEEL_CONTROL, 0.5f},
    {MODULATION_WHEEL_CONTROL, 0.0f},
    {COARSE_BENDER_OSC, 0.0f},
    {SELECT_A440, 0.0f},
    {VOLUME_GENERAL, 0.5f},
    {TUNE_GENERAL, 0.5f},
    {KEYB_AUTO_REPEAT, 0.5f},
    {TRAPPE_EFFETS, 0.0f},
};

constexpr int kFieldCount = sizeof(kFields) / sizeof(kFields[0]);
static_assert(kFieldCount == 263);
static_assert(kPatchFieldsOffset + 4 * kFieldCount == kPatchCurvesOffset);

struct OffsetTable
{
    int32_t mOffsets[kParameterCount];
    constexpr OffsetTable() : mOffsets()
    {
        for (int32_t& offset : mOffsets)
            offset = -1;
        for (int i = 0; i < kFieldCount; ++i)
            if (kFields[i].mId != kUnused)
                mOffsets[kFields[i].mId] = static_cast<int32_t>(kPatchFieldsOffset + 4 * i);
    }
};

constexpr OffsetTable kOffsetTable;

void WriteText(uint8_t* record, size_t offset, const char* text)
{
    std::memcpy(record + offset, text, std::strlen(text) + 1);
}

} // namespace

int32_t PatchFieldOffset(int32_t id)
{
    if (id < 0 || id >= kParameterCount)
        return -1;
    return kOffsetTable.mOffsets[id];
}

void WriteDefaultPatch(uint8_t* record)
{
    WriteText(record, kPatchNameOffset, "defaut");
    const float one = 1.0f;
    std::memcpy(record, &one, sizeof(one));
    WriteText(record, kPatchVersionOffset, "Tarvex-v2 V2.0");
    for (int i = 0; i < kFieldCount; ++i)
    {
        if (kFields[i].mId == kUnused)
            continue;
        std::memcpy(record + kPatchFieldsOffset + 4 * i, &kFields[i].mDefault, sizeof(float));
    }
    std::memset(record + kPatchCurvesOffset, 0, 4 * kPatchCurveBytes);
    std::memset(record + kPatchClosingOffset, 0, 4);
}

} // namespace Quenmar::Processor
