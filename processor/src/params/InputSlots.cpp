#include "params/InputSlots.h"

#include "engine/EngineConstants.h"
#include "params/ParameterIds.h"

namespace Quenmar::Processor
{

namespace
{

constexpr int32_t kNone = -1;

constexpr int32_t kSlotParameters[kInputSlotCount] = {
    IN_FM1_OSC1,
    IN_FM2_OSC1,
    IN_FM3_OSC1,
    IN_FM4_OSC1,
    IN_PWM_OSC1,
    kNone, // 0-5
    IN_FM1_OSC2,
    IN_FM2_OSC2,
    IN_FM3_OSC2,
    IN_FM4_OSC2,
    IN_PWM_OSC2,
    kNone, // 6-11
    IN_FM1_OSC3,
    IN_FM2_OSC3,
    IN_FM3_OSC3,
    IN_FM4_OSC3,
    IN_PWM_OSC3,
    kNone, // 12-17
    IN_AUDIO1_FILTER,
    IN_AUDIO2_FILTER,
    IN_AUDIO3_FILTER,
    IN_AUDIO4_FILTER,
    IN_AUDIO5_FILTER, // 18-22
    IN_FM1_FILTER,
    IN_FM2_FILTER,
    IN_FM3_FILTER, // 23-25
    IN_TRIGG_ENVELOPPE_ADSR,
    IN_TRIGG_ENVELOPPE_ALL, // 26-27
    IN_AUDIO1_VCA,
    IN_AUDIO2_VCA,
    IN_AM_LIN_VCA,
    IN_AM_EXP_VCA, // 28-31
    IN_PAN_MIXER,
    IN_AUDIO1_MIXER,
    IN_AUDIO2_MIXER,
    IN_LEFT_MIXER,
    IN_RIGHT_MIXER, // 32-36
    IN_EXTERNE_VIBRATO,
    IN_AUDIO_REVERB,
    IN_AUDIO_ENV_FOLLOW,
    IN_AUDIO1_RINGMOD,
    IN_AUDIO2_RINGMOD, // 37-41
    IN_AUDIO_SAMPLE_HOLD,
    IN_CLOCK_SAMPLE_HOLD,
    IN_A_ELECT_SWITCH,
    IN_B_ELECT_SWITCH,
    IN_CLK_ELECT_SWITCH, // 42-46
    IN_1_VOLTAGE_PROCESSOR,
    IN_2_VOLTAGE_PROCESSOR,
    IN_3_VOLTAGE_PROCESSOR,
    IN_4_VOLTAGE_PROCESSOR, // 47-50
    IN_5_VOLTAGE_PROCESSOR,
    IN_6_VOLTAGE_PROCESSOR,
    IN_7_VOLTAGE_PROCESSOR,
    IN_8_VOLTAGE_PROCESSOR, // 51-54
    IN_1_TRACKING,
    IN_2_TRACKING,
    IN_3_TRACKING,
    IN_4_TRACKING, // 55-58
    IN_KEYBOARD_SEQUENCEUR,
    IN_CLOCK_FM_SEQUENCEUR,
    IN_CLOCK_PWM_SEQUENCEUR,
    IN_A_SEQUENCEUR, // 59-62
    IN_B_SEQUENCEUR,
    IN_TRIGG_ON_SEQUENCEUR,
    IN_TRIGG_OFF_SEQUENCEUR,
    IN_TRIGG_ON_OFF_SEQUENCEUR, // 63-66
    IN_TRIGG_STEP_SEQUENCEUR,
    IN_TRIGG_RESET_SEQUENCEUR,
    kNone,
    IN_AM_LFO, // 67-70
    IN_AM_1_VOLTAGE_PROCESSOR,
    IN_AM_3_VOLTAGE_PROCESSOR,
    IN_AM_5_VOLTAGE_PROCESSOR, // 71-73
    IN_AM_7_VOLTAGE_PROCESSOR,
    IN_TRIGG_PORTAMENTO,
    IN_LATCH_KEYBOARD, // 74-76
};

constexpr int32_t kNormalled[kInputSlotCount] = {
    54,    29,    16,    5,     kNone, kNone,               // oscillator 1
    54,    29,    16,    3,     27,    kNone,               // oscillator 2
    54,    27,    16,    5,     5,     kNone,               // oscillator 3
    26,    3,     8,     11,    27,                         // filter audio
    55,    16,    5,                                        // filter FM
    57,    57,                                              // envelope gates
    15,    26,    17,    16,                                // amplifier
    kNone, 15,    18,    kNone, kNone,                      // mixer
    39,    kNone, 24,    1,     5,                          // vibrato, reverb, follower, ring modulator
    27,    kNone, kNone, kNone, 28,                         // sample and hold, switch
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, // voltage processor
    kNone, kNone, kNone, kNone,                             // tracking
    54,    44,    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, // sequencer
    kNone, kNone,                                                         // repeat clock, LFO AM
    kNone, kNone, kNone, kNone,                                           // voltage processor AM
    kNone, kNone,                                                         // portamento trigger, latch
};

struct SlotByParameter
{
    int32_t mSlots[kParameterCount];
    constexpr SlotByParameter() : mSlots()
    {
        for (int32_t& slot : mSlots)
            slot = kNone;
        for (int32_t s = 0; s < kInputSlotCount; ++s)
            if (kSlotParameters[s] != kNone)
                mSlots[kSlotParameters[s]] = s;
    }
};

constexpr SlotByParameter kSlotByParameter;

} // namespace

int32_t SlotParameter(int32_t slot)
{
    return slot >= 0 && slot < kInputSlotCount ? kSlotParameters[slot] : kNone;
}

int32_t SlotNormalledSource(int32_t slot)
{
    return slot >= 0 && slot < kInputSlotCount ? kNormalled[slot] : kNone;
}

int32_t ParameterSlot(int32_t id)
{
    return id >= 0 && id < kParameterCount ? kSlotByParameter.mSlots[id] : kNone;
}

const int32_t* NormalledSources()
{
    return kNormalled;
}

} // namespace Quenmar::Processor
