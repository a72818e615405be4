// Display texts: the value of a parameter in the units a musician reads.

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

struct TextCase
{
    std::vector<std::pair<int32_t, float>> mSettings;
    int32_t mId;
    const char* mText;
};

TEST(ProcessorTexts, ValuesInTheirUnits)
{
    const TextCase cases[] = {
        {{{FINE_TUNE_OSC2, 1.0f}}, FINE_TUNE_OSC2, "+100.00 %"},
        {{{FINE_TUNE_OSC2, 0.5f}}, FINE_TUNE_OSC2, "+0.00 %"},
        {{{FINE_TUNE_OSC2, 0.0f}}, FINE_TUNE_OSC2, "-100.00 %"},
        {{{RANGE_OSC1, 0.5f}, {COARSE_TUNE_OSC1, 0.53f}}, COARSE_TUNE_OSC1, "+1 Semitone"},
        {{{RANGE_OSC1, 0.5f}, {COARSE_TUNE_OSC1, 1.0f}}, COARSE_TUNE_OSC1, "+24 Semitones"},
        {{{RANGE_OSC1, 0.5f}, {COARSE_TUNE_OSC1, 0.5f}}, COARSE_TUNE_OSC1, "0 Semitones"},
        {{{RANGE_OSC1, 0.5f}, {COARSE_TUNE_OSC1, 0.48f}}, COARSE_TUNE_OSC1, "-1 Semitone"},
        {{{RANGE_OSC1, 0.0f}, {COARSE_TUNE_OSC1, 0.5f}}, COARSE_TUNE_OSC1, "1.0000 Hz"},
        {{{COARSE_TUNE_FILTER, 0.5f}, {FINE_TUNE_FILTER, 0.5f}}, COARSE_TUNE_FILTER, "300 Hz"},
        {{{COARSE_TUNE_FILTER, 1.0f}, {FINE_TUNE_FILTER, 1.0f}}, FINE_TUNE_FILTER, "21189 Hz"},
        {{{ATTACK_ENVELOPPE1, 0.5f}}, ATTACK_ENVELOPPE1, "100.0 ms"},
        {{{ATTACK_ENVELOPPE1, 0.75f}}, ATTACK_ENVELOPPE1, "1.00 s"},
        {{{ATTACK_ENVELOPPE1, 1.0f}}, ATTACK_ENVELOPPE1, "10.00 s"},
        {{{DECAY_ENVELOPPE1, 1.0f}}, DECAY_ENVELOPPE1, "10.00 s"},
        {{{CUTOFFF_NOISE, 0.2f}}, CUTOFFF_NOISE, "Low Freq.Noise: 0.20"},
        {{{CUTOFFF_NOISE, 0.25f}}, CUTOFFF_NOISE, "    Pink Noise: 0.25"},
        {{{CUTOFFF_NOISE, 0.5f}}, CUTOFFF_NOISE, "   White Noise: 0.50"},
        {{{MIXE_1_2_VOLTAGE_PROCESSOR, 0.25f}}, MIXE_1_2_VOLTAGE_PROCESSOR, "In 1: 75 %, In 2: 25 %"},
        {{{AMOUNT_PAN_MIXER, 0.5f}}, AMOUNT_PAN_MIXER, "Left:0.50 Right:0.50"},
        {{{SYNCHRO_SAMPLE_HOLD, 0.0f}, {RATE_SAMPLE_HOLD, 0.47f}}, RATE_SAMPLE_HOLD, "Tempo"},
        {{{SYNCHRO_SAMPLE_HOLD, 1.0f}, {RATE_SAMPLE_HOLD, 0.47f}}, RATE_SAMPLE_HOLD, "4.10 Hz"},
        {{{SYNCHRO_LFO, 1.0f}, {SPEED_LFO, 0.43f}}, SPEED_LFO, "Tempo/2.0"},
        {{{SYNCHRO_LFO, 1.0f}, {SPEED_LFO, 0.47f}}, SPEED_LFO, "Tempo"},
        {{{SYNCHRO_LFO, 1.0f}, {SPEED_LFO, 0.5f}}, SPEED_LFO, "Tempo*2.0"},
        {{{WIDTH_SEQUENCEUR, 0.0f}}, WIDTH_SEQUENCEUR, "1 %"},
        {{{WIDTH_SEQUENCEUR, 0.5f}}, WIDTH_SEQUENCEUR, "40 %"},
        {{{WIDTH_SEQUENCEUR, 1.0f}}, WIDTH_SEQUENCEUR, "99 %"},
        {{{COARSE_BENDER_OSC, 0.0f}}, COARSE_BENDER_OSC, "1 Semitone"},
        {{{COARSE_BENDER_OSC, 0.25f}}, COARSE_BENDER_OSC, "1 Octave"},
        {{{COARSE_BENDER_OSC, 0.1f}}, COARSE_BENDER_OSC, "5 Semitones"},
        {{{COARSE_BENDER_OSC, 1.0f}}, COARSE_BENDER_OSC, "4 Octaves"},
        {{{NBR_VOICES, 3.0f / 9.0f}, {MONO_UNI_POLY, 0.5f}}, MONO_UNI_POLY, "Unison 4 Voices"},
        {{{MONO_UNI_POLY, 0.0f}}, MONO_UNI_POLY, "Polyphonic"},
        {{{SET_PAS3_SEQUENCEUR, 0.5f}}, SET_PAS3_SEQUENCEUR, "0 semitones"},
        {{{SET_PAS3_SEQUENCEUR, 0.75f}}, SET_PAS3_SEQUENCEUR, "+12.00 semitones"},
        {{{SET_PAS3_SEQUENCEUR, 0.25f}}, SET_PAS3_SEQUENCEUR, "-12.00 semitones"},
        {{{TYPE_FILTER, 0.9f}}, TYPE_FILTER, "Low Pass 24 dB"},
        {{{TYPE_FILTER, 0.9f}, {RESONANCE_FILTER, 1.0f}}, RESONANCE_FILTER, "1.00"},
        {{{NOTCH_FREQ_FILTER, 0.5f}}, NOTCH_FREQ_FILTER, "1.00 (Notch)"},
        {{{VOLUME_GENERAL, 0.7f}}, VOLUME_GENERAL, "0.00 dB"},
        {{{TIME_LEFT_DELAY, 0.5f}}, TIME_LEFT_DELAY, "200.00 ms"},
        {{{SYNCHRO_SAMPLE_HOLD, 0.0f}}, SYNCHRO_SAMPLE_HOLD, "Midi Sync"},
        {{{KEYB_AUTO_REPEAT, 0.9f}}, KEYB_AUTO_REPEAT, "Keyb Gate"},
        {{{SKIP_RESET_SEQUENCEUR, 0.5f}}, SKIP_RESET_SEQUENCEUR, "Off"},
        {{{SYNCHRO_SEQUENCEUR, 1.0f}, {AMOUNT_FM_SEQUENCEUR, 0.0f}}, AMOUNT_FM_SEQUENCEUR, "No Modulation"},
        {{{AMOUNT_FM_SEQUENCEUR, 0.7f}}, AMOUNT_FM_SEQUENCEUR, "0.5000 ( ==  Frequency * 8)"},
        {{{VOICE_DETUNE, 1e30f}}, VOICE_DETUNE, "1000000015047466219876688855040.00"},
    };
    for (const TextCase& c : cases)
    {
        auto processor = MakeConfiguredProcessor();
        for (const auto& [id, value] : c.mSettings)
            processor->SetParameter(id, value);
        EXPECT_STREQ(processor->ValueToText(c.mId), c.mText) << "id " << c.mId;
    }
}

TEST(ProcessorTexts, FilterFmAmountShowsKeyboardTracking)
{
    auto processor = MakeConfiguredProcessor();
    processor->SetParameter(AMOUNT_FM1_FILTER, 0.411f);
    EXPECT_STREQ(processor->ValueToText(AMOUNT_FM1_FILTER), "1.00");
    processor->SetParameter(IN_FM1_FILTER, (15.0f + 2.0f) / 64.0f);
    EXPECT_STREQ(processor->ValueToText(AMOUNT_FM1_FILTER), "0.11");
}

TEST(ProcessorTexts, IdsWithoutADisplayRuleGiveTheEmptyText)
{
    auto processor = MakeConfiguredProcessor();
    for (const int32_t id :
         {283, -1, kParameterCount, 1000, static_cast<int32_t>(IN_FM1_OSC1), static_cast<int32_t>(NBR_VOICES),
          static_cast<int32_t>(SEQ_LED3), static_cast<int32_t>(SYNCHRO_OSC2)})
        EXPECT_STREQ(processor->ValueToText(id), "") << id;
}

} // namespace
} // namespace Quenmar::Processor::Test
