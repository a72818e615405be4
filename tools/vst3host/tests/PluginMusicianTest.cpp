// The instrument as a musician meets it through the bundle: what a fresh
// instance plays, what each parameter's text says and reads back, and a tour
// of the modules where one obvious move of a knob audibly changes the sound.
#include "AudioAnalysis.h"
#include "PhraseRenderer.h"
#include "PluginLoader.h"
#include "tools/vst3host/tests/BundleTestSupport.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

using namespace Quenmar;
using namespace Quenmar::Vst3Host;
using namespace Quenmar::Vst3Host::Testing;

namespace
{

std::vector<std::vector<std::string>> ReadTable(const std::string& file)
{
    std::ifstream in(std::string(TARVEX_SOURCE_DIR) + "/tools/gen-description/" + file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::stringstream stream(line);
        std::string cell;
        while (std::getline(stream, cell, '\t'))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

/// What the description's tables promise a continuous parameter shows at
/// both ends of its travel.
struct Promise
{
    std::string mUnit;
    double mAtZero = 0.0;
    double mAtOne = 0.0;
};

std::map<std::string, Promise> ContinuousPromises()
{
    std::map<std::string, std::pair<std::string, std::vector<double>>> tables;
    for (const auto& row : ReadTable("Tarvex3Mappings.tsv"))
    {
        std::vector<double> points;
        std::stringstream stream(row.at(2));
        double point = 0.0;
        while (stream >> point)
            points.push_back(point);
        tables[row.at(0)] = {row.at(1), points};
    }
    std::map<std::string, Promise> promises;
    for (const auto& row : ReadTable("Tarvex3Params.tsv"))
    {
        const std::string& mapping = row.at(9);
        if (row.at(1) != "vst" || row.at(8) != "-" || mapping == "-")
            continue;
        Promise promise;
        // Hosts get the unit the values are in; its display form ("ms-s-prec-2-1",
        // "Hz-kHz") only tells the editor how to write them.
        promise.mUnit = row.at(7) == "-" ? "" : row.at(7).substr(0, row.at(7).find('-'));
        if (mapping.rfind("linear:", 0) == 0)
        {
            const auto colon = mapping.find(':', 7);
            promise.mAtZero = std::stod(mapping.substr(7, colon - 7));
            promise.mAtOne = std::stod(mapping.substr(colon + 1));
        }
        else
        {
            // Hosts read every range rising: a falling table shows its last point at 0.
            const auto& [conversion, points] = tables.at(mapping.substr(mapping.find(':') + 1));
            auto shown = [&conversion = conversion](double v)
            {
                if (conversion == "x100" || conversion == "reverse-x100")
                    return v * 100.0;
                if (conversion == "x5")
                    return v * 5.0;
                if (conversion == "cents")
                    return 1200.0 * std::log2(v);
                return v;
            };
            const bool falling = conversion.rfind("reverse-", 0) == 0;
            promise.mAtZero = shown(falling ? points.back() : points.front());
            promise.mAtOne = shown(falling ? points.front() : points.back());
        }
        promises[row.at(2)] = promise;
    }
    return promises;
}

/// A rough brightness: how much the signal moves from sample to sample
/// against its level (rises with the spectral centroid).
double Brightness(const juce::AudioBuffer<float>& audio, int from, int frames)
{
    const float* x = audio.getReadPointer(0);
    double level = 0.0;
    double motion = 0.0;
    for (int i = from + 1; i < from + frames; ++i)
    {
        level += static_cast<double>(x[i]) * x[i];
        motion += static_cast<double>(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    }
    return level > 0.0 ? std::sqrt(motion / level) : 0.0;
}

double Mean(const juce::AudioBuffer<float>& audio, int channel, int from, int frames)
{
    double sum = 0.0;
    for (int i = from; i < from + frames; ++i)
        sum += audio.getSample(channel, i);
    return sum / frames;
}

int Seconds(double s)
{
    return static_cast<int>(s * kRate);
}

/// The level in dB of channel 0 at one frequency over [from, from + frames)
/// (a Hann-windowed Goertzel filter).
double LevelAt(const juce::AudioBuffer<float>& audio, double hz, int from, int frames)
{
    const double w = 2.0 * M_PI * hz / kRate;
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / frames);
        const double s = window * audio.getSample(0, from + i) + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    return 10.0 * std::log10(power / (static_cast<double>(frames) * frames) + 1e-30);
}

double NoteHz(int pitch)
{
    return 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
}

class PluginMusician : public BundleFixture
{
};

} // namespace

// ------------------------------------------------------------------ defaults

// The description's defaults are what a fresh instance holds and plays.
TEST_F(PluginMusician, AFreshInstanceHoldsTheDescriptionDefaults)
{
    auto plugin = Load();
    const auto& descriptors = BundleDescriptors();
    for (auto* parameter : plugin->getParameters())
    {
        auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(parameter);
        const auto& descriptor = descriptors[static_cast<size_t>(hosted->getParameterID().getIntValue())];
        if (descriptor.mProcessorParamName.empty())
            continue; // MIDI controller helpers start unset
        EXPECT_NEAR(parameter->getValue(), descriptor.GetDefaultFloat(), 1e-6) << descriptor.mName;
        EXPECT_NEAR(parameter->getDefaultValue(), descriptor.GetDefaultFloat(), 1e-6) << descriptor.mName;
    }
}

TEST_F(PluginMusician, TheDefaultsArePlayable)
{
    auto plugin = Load();
    // Nothing played: silence.
    const auto quiet = RenderPhrase(*plugin, {}, kRate, kBlock, 0.5);
    EXPECT_LT(MeasureLevels(quiet, 0, quiet.getNumSamples()).mPeak, 1e-4f);

    // One note: a tone at its pitch, heard before the default patch's delayed
    // vibrato sets in.
    const auto note = RenderPhrase(*plugin, {{69, 0.0, 0.6, 100}}, kRate, kBlock, 0.6);
    const float held = MeasureLevels(note, Seconds(0.2), Seconds(0.3)).mRms;
    EXPECT_GT(held, 0.01f);
    const double heard = EstimatePitch(note, kRate, Seconds(0.02), Seconds(0.15));
    EXPECT_NEAR(12.0 * std::log2(heard / 440.0), 0.0, 0.5) << heard << " Hz";
    // Released on note-off, and no DC left behind (below -40 dB of the note).
    const int after = Seconds(0.8);
    const int rest = note.getNumSamples() - after;
    EXPECT_LT(MeasureLevels(note, after, rest).mRms, held * 0.01f);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT(std::fabs(Mean(note, channel, after, rest)), held * 0.01f) << "channel " << channel;
}

// A chord on a fresh instance: every note of it sounds, at the keys' own
// pitches, and holds at its level while the keys are down.
TEST_F(PluginMusician, TheDefaultPatchPlaysAHeldChord)
{
    auto plugin = Load();
    const int chord[] = {48, 52, 55};
    std::vector<NoteEvent> notes;
    for (int pitch : chord)
        notes.push_back({pitch, 0.0, 2.0, 100});
    const auto audio = RenderPhrase(*plugin, notes, kRate, kBlock, 0.5);
    const int from = Seconds(0.5);
    const int frames = Seconds(1.0);
    for (int pitch : chord)
    {
        // Each fundamental stands well above the quarter tones around it,
        // and none of the notes sounds an octave lower instead.
        const double at = LevelAt(audio, NoteHz(pitch), from, frames);
        EXPECT_GT(at, LevelAt(audio, NoteHz(pitch) * std::pow(2.0, 0.5 / 12.0), from, frames) + 20.0)
            << pitch;
        EXPECT_GT(at, LevelAt(audio, NoteHz(pitch) / 2.0, from, frames) + 20.0) << pitch;
    }
    const float early = MeasureLevels(audio, Seconds(0.3), Seconds(0.2)).mRms;
    const float late = MeasureLevels(audio, Seconds(1.7), Seconds(0.2)).mRms;
    EXPECT_GT(late, early * 0.7f) << "a held chord fades: " << early << " then " << late;
}

// Eight voices (the default count) at full velocity: loud, but no sample at or
// over full scale.
TEST_F(PluginMusician, AFullVelocityChordOfEightVoicesDoesNotClip)
{
    auto plugin = Load();
    SetBundleParameters(*plugin, {{"Voice_Mode", 0.0f}});
    std::vector<NoteEvent> chord;
    for (int pitch : {48, 52, 55, 59, 60, 64, 67, 71})
        chord.push_back({pitch, 0.0, 1.0, 127});
    const auto audio = RenderPhrase(*plugin, chord, kRate, kBlock, 0.6);
    const AudioLevels levels = MeasureLevels(audio, 0, Seconds(1.0));
    EXPECT_GT(levels.mRms, 0.02f);
    EXPECT_LT(levels.mPeak, 1.0f);
    const float held = MeasureLevels(audio, Seconds(0.3), Seconds(0.5)).mRms;
    const int after = Seconds(1.2);
    EXPECT_LT(MeasureLevels(audio, after, audio.getNumSamples() - after).mRms, held * 0.01f);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT(std::fabs(Mean(audio, channel, after, audio.getNumSamples() - after)), held * 0.01f);
}

// The demo the README's scripts/run plays (tools/vst3host/demo): its phrase on
// its patch peaks under -1 dBFS, and so does an eight-note full-velocity chord
// on that patch with all its notes sounding.
TEST_F(PluginMusician, TheDemoLeavesHeadroom)
{
    const std::string demo = std::string(TARVEX_SOURCE_DIR) + "/tools/vst3host/demo/";
    auto plugin = Load();
    std::ifstream patch(demo + "patch.txt");
    std::string line;
    int set = 0;
    while (std::getline(patch, line))
    {
        const size_t equal = line.find('=');
        if (line.empty() || line[0] == '#' || equal == std::string::npos)
            continue;
        auto& parameter = FindParameter(*plugin, line.substr(0, equal));
        parameter.setValue(std::stof(line.substr(equal + 1)));
        ++set;
    }
    ASSERT_GT(set, 10);
    std::vector<NoteEvent> phrase;
    std::ifstream notes(demo + "phrase.txt");
    while (std::getline(notes, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        NoteEvent note;
        if (fields >> note.mPitch >> note.mStart >> note.mLength >> note.mVelocity)
            phrase.push_back(note);
    }
    ASSERT_GT(phrase.size(), 5u);
    constexpr float kMinus1dB = 0.8912509f;
    const auto audio = RenderPhrase(*plugin, phrase, kRate, kBlock, 1.5);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT(audio.getMagnitude(channel, 0, audio.getNumSamples()), kMinus1dB)
            << "the phrase, channel " << channel;
    // All eight notes sounding: the patch's four voices raised to eight, and to the most.
    std::vector<NoteEvent> chord;
    for (int pitch : {48, 52, 55, 59, 60, 64, 67, 71})
        chord.push_back({pitch, 0.0, 1.0, 127});
    auto& voices = FindParameter(*plugin, "Voices");
    for (const char* count : {"8", "32"})
    {
        voices.setValue(voices.getValueForText(count));
        const auto loud = RenderPhrase(*plugin, chord, kRate, kBlock, 1.0);
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT(loud.getMagnitude(channel, 0, loud.getNumSamples()), kMinus1dB)
                << "the chord on " << count << " voices, channel " << channel;
    }
}

// -------------------------------------------------------------- display texts

// A continuous parameter shows its unit as the description gives it and, at
// both ends, the values of its mapping; every shown text reads back to its
// value. A switch shows its items and reads each back.
TEST_F(PluginMusician, EveryTextShowsItsUnitAndReadsBack)
{
    auto plugin = Load();
    const auto& descriptors = BundleDescriptors();
    const auto promises = ContinuousPromises();
    size_t continuous = 0;
    for (auto* parameter : plugin->getParameters())
    {
        auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(parameter);
        const auto& descriptor = descriptors[static_cast<size_t>(hosted->getParameterID().getIntValue())];
        SCOPED_TRACE(descriptor.mName);
        const int steps = parameter->getNumSteps();
        if (descriptor.mIsDiscrete)
        {
            const auto& items = descriptor.GetItemList().mItems;
            ASSERT_EQ(steps, static_cast<int>(items.size()));
            for (size_t item = 0; item < items.size(); ++item)
            {
                const float value = items.size() > 1 ? static_cast<float>(item) / (items.size() - 1) : 0.0f;
                const std::string text = parameter->getText(value, 128).toStdString();
                EXPECT_EQ(text, items[item]);
                EXPECT_NEAR(parameter->getValueForText(juce::String(text)), value, 1e-6) << text;
            }
            continue;
        }
        const auto promise = promises.find(descriptor.mName);
        if (promise == promises.end())
            continue; // controllers and helpers: no mapping to show
        ++continuous;
        EXPECT_EQ(parameter->getLabel().toStdString(), promise->second.mUnit);
        for (float value : {0.0f, 0.5f, 1.0f})
        {
            const std::string text = parameter->getText(value, 128).toStdString();
            const double shown = std::strtod(text.c_str(), nullptr);
            if (value != 0.5f)
            {
                const double promised = value == 0.0f ? promise->second.mAtZero : promise->second.mAtOne;
                EXPECT_NEAR(shown, promised, 0.01 * std::fabs(promised) + 0.01) << text;
            }
            // Read back within what the printed digits can hold.
            const float back = parameter->getValueForText(juce::String(text));
            const std::string again = parameter->getText(back, 128).toStdString();
            EXPECT_EQ(again, text) << value << " -> '" << text << "' -> " << back;
        }
    }
    EXPECT_GT(continuous, 100u);
}

// ----------------------------------------------------------------------- tour

// One musically obvious move per module group, against the default patch: the
// render changes in the direction a musician expects.
TEST_F(PluginMusician, ATourOfTheModules)
{
    enum class Measure
    {
        Pitch,      // Hz heard while the note holds (before the vibrato)
        Brightness, // sample-to-sample motion against level while the note holds
        Level,      // RMS while the note holds
        Tail,       // RMS from 0.05 s to 0.5 s after the note-off
    };
    struct Case
    {
        const char* mWhat;
        std::vector<std::pair<std::string, float>> mFrom;
        std::vector<std::pair<std::string, float>> mTo;
        Measure mMeasure;
        double mRatio; // to / from at least this (above 1), or at most (below 1)
    };
    const std::vector<Case> cases = {
        {"oscillators: range -1 octave to tuned doubles the pitch",
         {{"Osc1_Range", 0.5f}, {"Osc2_Range", 0.5f}, {"Osc3_Range", 0.5f}},
         {{"Osc1_Range", 0.75f}, {"Osc2_Range", 0.75f}, {"Osc3_Range", 0.75f}},
         Measure::Pitch,
         1.9},
        {"oscillators: coarse tune down an octave halves the pitch",
         {},
         {{"Osc1_Coarse", 0.25f}, {"Osc2_Coarse", 0.25f}, {"Osc3_Coarse", 0.25f}},
         Measure::Pitch,
         0.55},
        // A low pass (the default filter) opened wide, then closed down.
        {"filter: cutoff down makes the tone darker",
         {{"Filter_Type", 1.0f}, {"Filter_Cutoff", 0.85f}},
         {{"Filter_Cutoff", 0.35f}},
         Measure::Brightness,
         0.8},
        {"envelopes: a longer release makes a longer tail",
         {},
         {{"Env1_Release", 0.6f}},
         Measure::Tail,
         10.0},
        {"amplifier: a lower VCA level is quieter", {}, {{"VCA_Audio1Level", 0.4f}}, Measure::Level, 0.5},
        {"master: volume down is quieter", {}, {{"Master_Volume", 0.3f}}, Measure::Level, 0.5},
        {"effects: the delay on adds echoes after the note",
         {},
         {{"FX_PanelOpen", 1.0f}, {"Delay_On", 1.0f}, {"Delay_DryWet", 0.6f}},
         Measure::Tail,
         10.0},
        {"effects: reverb adds a tail",
         {},
         {{"Reverb_LeftAmount", 0.8f}, {"Reverb_RightAmount", 0.8f}},
         Measure::Tail,
         10.0},
    };
    auto measure = [](const juce::AudioBuffer<float>& audio, Measure what)
    {
        switch (what)
        {
        case Measure::Pitch:
            return EstimatePitch(audio, kRate, Seconds(0.02), Seconds(0.15));
        case Measure::Brightness:
            return Brightness(audio, Seconds(0.1), Seconds(0.3));
        case Measure::Level:
            return static_cast<double>(MeasureLevels(audio, Seconds(0.1), Seconds(0.3)).mRms);
        case Measure::Tail:
            return static_cast<double>(MeasureLevels(audio, Seconds(0.45), Seconds(0.45)).mRms) + 1e-9;
        }
        return 0.0;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        const std::vector<NoteEvent> note = {{57, 0.0, 0.4, 110}};
        auto plugin = Load();
        SetBundleParameters(*plugin, c.mFrom);
        const double from = measure(RenderPhrase(*plugin, note, kRate, kBlock, 0.6), c.mMeasure);
        SetBundleParameters(*plugin, c.mTo);
        const double to = measure(RenderPhrase(*plugin, note, kRate, kBlock, 0.6), c.mMeasure);
        ASSERT_GT(from, 0.0);
        if (c.mRatio > 1.0)
            EXPECT_GE(to / from, c.mRatio) << from << " -> " << to;
        else
            EXPECT_LE(to / from, c.mRatio) << from << " -> " << to;
        plugin.reset();
        mBundle.reset();
    }
}
