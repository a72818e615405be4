// Display texts: the value of a parameter in the units a musician thinks in,
// computed from the patch record through the same tables as the engine.

#include "processor/TarvexProcessor.h"
#include "processor/SequencerFmSteps.h"

#include "params/ParameterIds.h"
#include "params/ParameterRows.h"
#include "params/ValueTables.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Quenmar::Processor
{

namespace
{

class TextWriter
{
public:
    explicit TextWriter(char* buffer) : mBuffer(buffer) {}

    template <class... Args> void Format(const char* format, Args... args)
    {
        std::snprintf(mBuffer, 256, format, args...);
    }
    void Text(const char* text) { std::snprintf(mBuffer, 256, "%s", text); }

    void Time(float ms)
    {
        if (ms >= 1000.0f)
            Format("%.2f s", static_cast<double>(ms * 0.001f));
        else
            Format("%.1f ms", static_cast<double>(ms));
    }
    void Tempo(float v)
    {
        const int d = TempoDivision(v);
        if (d < 0)
            Format("Tempo/%.1f", static_cast<double>(-d));
        else if (d == 1)
            Text("Tempo");
        else
            Format("Tempo*%.1f", static_cast<double>(d));
    }
    void Plain(float v) { Format("%.2f", static_cast<double>(v)); }

private:
    char* mBuffer;
};

double D(float value)
{
    return static_cast<double>(value);
}

/// A float that becomes an integer for display, kept inside what int can hold.
long Truncate(float value)
{
    if (!(value > -2.0e9f && value < 2.0e9f))
        return 0;
    return static_cast<long>(static_cast<int>(value));
}
} // namespace

const char* TarvexProcessor::ValueToText(int32_t id)
{
    std::memset(mValueText, 0, sizeof(mValueText));
    if (id < 0 || id >= kParameterCount)
        return mValueText;
    // The common forms come from the parameter table; the rest is written below.
    const ParameterRow& row = kParameterRows[id];
    TextWriter out(mValueText);
    const float v = RecordValue(id);
    switch (row.mText)
    {
    case ParamText::None:
        break;
    case ParamText::Plain:
        out.Plain(v);
        break;
    case ParamText::Map:
        out.Plain(Map(row.mTextTable, v));
        break;
    case ParamText::Time:
        out.Time(Map(row.mTextTable, v));
        break;
    case ParamText::OffOn:
        out.Text(v < 0.5f ? "Off" : "On");
        break;
    case ParamText::Custom:
        WriteValueText(id);
        break;
    }
    return mValueText;
}

void TarvexProcessor::WriteValueText(int32_t id)
{
    TextWriter out(mValueText);
    const float v = RecordValue(id);
    auto record = [this](int32_t other) { return RecordValue(other); };

    switch (id)
    {
    case FINE_TUNE_OSC1:
    case FINE_TUNE_OSC2:
    case FINE_TUNE_OSC3:
    case TUNE_GENERAL:
        return out.Format("%+.2f %%", D(1200.0f * std::log2(Map(ValueTable::FineTune, v))));
    case COARSE_TUNE_OSC1:
    case COARSE_TUNE_OSC2:
    case COARSE_TUNE_OSC3:
    {
        const float range = record(RANGE_OSC1 + 2 * ((id - COARSE_TUNE_OSC1) / 8));
        if (range < 1.0f / 6.0f)
            return out.Format("%.4f Hz", D(Map(ValueTable::LowFrequency, v)));
        const long n = -24 - Truncate(-48.0f * v);
        if (n == 0)
            return out.Text("0 Semitones");
        if (n == 1)
            return out.Text("+1 Semitone");
        if (n == -1)
            return out.Text("-1 Semitone");
        return out.Format("%+ld Semitones", n);
    }
    case AMOUNT_FM1_FILTER:
    {
        const float amount = Map(ValueTable::Amount, v);
        return out.Plain(record(IN_FM1_FILTER) == -1.0f ? amount * 9.0f : amount);
    }
    case AMOUNT_AM_LFO:
        return out.Format("%.4f", D(Map(ValueTable::Amount, v)));
    case COARSE_TUNE_FILTER:
    case FINE_TUNE_FILTER:
        return out.Format("%.0f Hz", D(Map(ValueTable::Cutoff, record(COARSE_TUNE_FILTER)) *
                                       Map(ValueTable::FineTune, record(FINE_TUNE_FILTER))));
    case RESONANCE_FILTER:
        return out.Plain(
            0.05f *
            Map(record(TYPE_FILTER) >= 0.8f ? ValueTable::LadderResonance : ValueTable::Resonance, v));
    case NOTCH_FREQ_FILTER:
        return out.Format(v > 0.495f && v < 0.505f ? "%.2f (Notch)" : "%.2f",
                          D(Map(ValueTable::NotchRatio, v)));
    case AMOUNT_PAN_MIXER:
    {
        const float p = Map(ValueTable::Pan, v);
        return out.Format("Left:%.2f Right:%.2f", D(1.0f - p), D(p));
    }
    case MIXE_1_2_VOLTAGE_PROCESSOR:
        return out.Format("In 1: %.0f %%, In 2: %.0f %%", D((1.0f - v) * 100.0f), D(v * 100.0f));
    case MIXE_3_4_VOLTAGE_PROCESSOR:
        return out.Format("In 3: %.0f %%, In 4: %.0f %%", D((1.0f - v) * 100.0f), D(v * 100.0f));
    case MIXE_5_6_VOLTAGE_PROCESSOR:
        return out.Format("In 5: %.0f %%, In 6: %.0f %%", D((1.0f - v) * 100.0f), D(v * 100.0f));
    case LEVEL_7_VOLTAGE_PROCESSOR:
        return out.Format("In 7: %.0f %%, In 8: %.0f %%", D((1.0f - v) * 100.0f), D(v * 100.0f));
    case CUTOFFF_NOISE:
        if (v < 0.25f)
            return out.Format("Low Freq.Noise: %.2f", D(v));
        if (v < 0.5f)
            return out.Format("    Pink Noise: %.2f", D(v));
        return out.Format("   White Noise: %.2f", D(v));
    case RATE_SAMPLE_HOLD:
        if (record(SYNCHRO_SAMPLE_HOLD) < 0.5f)
            return out.Tempo(v);
        return out.Format("%.2f Hz", D(Map(ValueTable::Rate, v)));
    case FREQ_1_TRACKING:
    case FREQ_2_TRACKING:
    case FREQ_3_TRACKING:
    case FREQ_4_TRACKING:
        if (record(SYNCHRO_1_TRACKING + (id - FREQ_1_TRACKING)) >= 0.5f)
            return out.Tempo(v);
        return out.Format("%.2f Hz", D(Map(ValueTable::Rate, v)));
    case SPEED_LFO:
        if (record(SYNCHRO_LFO) >= 0.5f)
            return out.Tempo(v);
        return out.Format("%.2f Hz", D(Map(ValueTable::Rate, v)));
    case RATE_SEQUENCEUR:
        if (record(SYNCHRO_SEQUENCEUR) >= 0.5f)
            return out.Tempo(v);
        return out.Format("%.2f Hz", D(Map(ValueTable::Rate, v)));
    case TIME_LEFT_DELAY:
    case TIME_RIGHT_DELAY:
        if (record(SYNCHRO_DELAY) >= 0.5f)
            return out.Tempo(v);
        return out.Format("%.2f ms", D(Map(ValueTable::DelayTime, v)));
    case RATE_CHORUS:
        return out.Format("%.2f Hz", D(Map(ValueTable::LowFrequency, v)));
    case AMOUNT_FM_SEQUENCEUR:
    {
        const float m = Map(ValueTable::Amount, v);
        const double value = D(m);
        if (record(SYNCHRO_SEQUENCEUR) >= 0.5f)
        {
            return out.Text(FindSyncedFmStep(m).mText);
        }
        if (m <= 0.16166666f)
            return out.Format("%.4f ( --> Frequency * 2 )", value);
        if (m < 0.17166667f)
            return out.Format("%.4f ( ==  Frequency * 2)", value);
        if (m <= 0.25916f)
            return out.Format("%.4f ( -->  Frequency * 3)", value);
        if (m < 0.26916f)
            return out.Format("%.4f ( ==  Frequency * 3)", value);
        if (m <= 0.32833335f)
            return out.Format("%.4f ( --> Frequency * 4)", value);
        if (m < 0.33833334f)
            return out.Format("%.4f ( ==  Frequency * 4)", value);
        if (m <= 0.425827f)
            return out.Format("%.4f ( -->  Frequency * 6)", value);
        if (m < 0.435827f)
            return out.Format("%.4f ( ==  Frequency * 6)", value);
        if (m <= 0.495f)
            return out.Format("%.4f ( --> Frequency * 8)", value);
        if (m < 0.505f)
            return out.Format("%.4f ( ==  Frequency * 8)", value);
        if (m <= 0.6616667f)
            return out.Format("%.4f ( --> Frequency * 16)", value);
        if (m < 0.6716667f)
            return out.Format("%.4f ( ==  Frequency * 16)", value);
        return out.Format("%.4f", value);
    }
    case WIDTH_SEQUENCEUR:
        return out.Format("%.0f %%", std::ceil(D(Map(ValueTable::SequencerWidth, v) * 100.0f)));
    case PITCH_WHEEL_CONTROL:
        return out.Format("%.3f", D(2.0f * v - 1.0f));
    case MODULATION_WHEEL_CONTROL:
        return out.Format("%.4f", D(v));
    case VOLUME_GENERAL:
        return out.Format("%.2f dB", D(Map(ValueTable::Volume, v)));

    // Switches
    case RANGE_OSC1:
    case RANGE_OSC2:
    case RANGE_OSC3:
        if (v < 0.2f)
            return out.Text("Low : 0.3 - 30 Hz");
        if (v < 0.4f)
            return out.Text("2 octaves below");
        if (v < 0.6f)
            return out.Text("1 octave below");
        if (v >= 0.8f)
            return out.Text("1 octaves above");
        return out.Text("Tuned");
    case SYNCHRO_OSC1:
        return out.Text(v >= 0.5f ? "Synchro 2 -> 1" : "Synchro Off");
    case TYPE_FILTER:
        if (v < 0.2f)
            return out.Text("Notch 12dB");
        if (v < 0.4f)
            return out.Text("Band Pass 12 dB");
        if (v < 0.6f)
            return out.Text("High Pass 12 dB");
        if (v >= 0.8f)
            return out.Text("Low Pass 24 dB");
        return out.Text("Low Pass 12 dB");
    case START_ENVELOPPES:
        return out.Text(v < 0.5f ? "KeyBoard Trigg" : "S&H Trigg");
    case CHOIX_TRIGG_ENVELOPPES:
        return out.Text(v >= 0.5f ? "KeyBoard Trigg" : "S&H Trigg");
    case LINK_3_4_VOLTAGE_PROCESSOR:
        return out.Text(v >= 0.5f ? "Link 3-4 -> 1-2" : "Off");
    case LINK_5_6_VOLTAGE_PROCESSOR:
        return out.Text(v >= 0.5f ? "Link 5-6 -> 3-4" : "Off");
    case LINK_7_VOLTAGE_PROCESSOR:
        return out.Text(v >= 0.5f ? "Link 7-8 -> 5-6" : "Off");
    case SYNCHRO_DELAY:
    case SYNCHRO_LFO:
    case SYNCHRO_SEQUENCEUR:
        return out.Text(v < 0.5f ? "free" : "Midi Sync");
    case SYNCHRO_SAMPLE_HOLD:
        return out.Text(v >= 0.5f ? "free" : "Midi Sync");
    case SELECT_16_SEQUENCEUR:
        return out.Text(v >= 0.5f ? "8/2" : "16/1");
    case SELECT_RANDOM_SEQUENCEUR:
        return out.Text(v >= 0.5f ? "Random" : "Sequential");
    case SKIP_RESET_SEQUENCEUR:
        if (v < kOneThird)
            return out.Text("Reset");
        return out.Text(v >= kTwoThirds ? "Skip" : "Off");
    case SEQ_START:
        return out.Text(v >= 0.5f ? "Gate" : "Trigger");
    case KEYBOARD_HOLD:
        return out.Text(v < 0.5f ? "Keyboard Hold" : "Off");
    case LEGATO_ON:
        return out.Text(v >= 0.5f ? "Legato" : "Retrigg");
    case KEYB_AUTO_REPEAT:
        if (v < kOneThird)
            return out.Text("On");
        return out.Text(v < kTwoThirds ? "Off" : "Keyb Gate");
    case MONO_UNI_POLY:
        if (v < kOneThird)
            return out.Text("Polyphonic");
        if (v >= kTwoThirds)
            return out.Text("Monophonic");
        return out.Format("Unison %ld Voices", Truncate(record(NBR_VOICES) + 1.0f));
    case COARSE_BENDER_OSC:
    {
        const long n = 1 - Truncate(-47.0f * v);
        switch (n)
        {
        case 1:
            return out.Text("1 Semitone");
        case 12:
            return out.Text("1 Octave");
        case 24:
            return out.Text("2 Octaves");
        case 36:
            return out.Text("3 Octaves");
        case 48:
            return out.Text("4 Octaves");
        default:
            return out.Format("%ld Semitones", n);
        }
    }
    default:
        break;
    }

    if (id >= SWITCH_PAS1_SEQUENCEUR && id <= SWITCH_PAS16_SEQUENCEUR)
    {
        if (v < kOneThird)
            return out.Text("Bus 3 (reset/skip function)");
        return out.Text(v >= kTwoThirds ? "Bus 1" : "Bus 2");
    }
    if (id >= SET_PAS1_SEQUENCEUR && id <= SET_PAS16_SEQUENCEUR)
    {
        const float s = (v - 0.5f) * 48.0f;
        if (s == 0.0f)
            return out.Text("0 semitones");
        if (s == 1.0f || s == -1.0f)
            return out.Format("%+.2f semitone", D(s));
        return out.Format("%+.2f semitones", D(s));
    }
}

} // namespace Quenmar::Processor
