// The factory bank as a musician auditions it: every preset of the bundle
// played through the plug-in (C3 held 2 s, then C-E-G for 2 s, then 2 s of
// silence, at 48 kHz) and measured against what its bank, type, name and
// description promise. A preset with reverb plays the phrase once more with
// its reverb's returns at 0, and every preset plays C3 then C4 for its glide.
#include "AudioAnalysis.h"
#include "HostPresets.h"
#include "Loudness.h"
#include "PhraseRenderer.h"
#include "PluginLoader.h"
#include "WavWriter.h"
#include "tools/vst3host/tests/BundleTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <thread>

using namespace Quenmar::Vst3Host;
using namespace Quenmar::Vst3Host::Testing;

namespace
{

constexpr int kC3 = 48;
constexpr double kNoteSeconds = 2.0;
constexpr double kTailSeconds = 2.0;

// What a preset must measure. Loudness in LUFS, levels in dBFS.
constexpr double kLoudnessTarget = -20.0;
constexpr double kLoudnessSpread = 4.0;
/// Drums and effects may sit lower in a mix, down to this.
constexpr double kQuietLoudnessFloor = -28.0;
/// The highest sample a preset may reach: below full scale with a little room.
constexpr float kPeakCeiling = 0.98f;
/// The mean of a channel, relative to its RMS, that counts as DC.
constexpr double kDcRatio = 0.02;
/// The last quarter second of the tail: below this, and this far below the loudest moment.
constexpr double kSilenceCeilingDb = -60.0;
constexpr double kSilenceBelowPeakDb = 45.0;
/// A held note that holds: its end no more than this below its start.
constexpr double kHoldDropDb = 6.0;
/// The first note within this many semitones of C (in an octave the type allows).
constexpr double kPitchToleranceSemitones = 0.5;
/// Two presets closer than this (dB, spectrum and envelope together) are one sound twice.
constexpr double kMinDistanceDb = 3.0;
/// Distinct pitches (a semitone or more apart) a sequence plays over its held note.
constexpr int kSequencePitches = 3;

/// "Panel Default" (item 1 of the 65 in the cable lists) is the panel's own wiring.
constexpr double kPanelDefault = 1.0 / 64.0;
/// The cable list's items in steps of one 64th: "None", "Panel Default", then the sources.
constexpr int kCableItems = 64;

struct BankPreset
{
    std::string mPack;
    std::string mName;
    std::string mType;
    std::string mSubtype;
    std::string mComment;
    std::vector<std::string> mCharacteristics;
    bool mPatchesCables = false;
    /// Either reverb return above 0: the preset asks for its reverb.
    bool mReverbReturns = false;
    bool mPortamento = false;
    /// The item of the reverb's input cable.
    int mReverbCable = 1;
};

std::vector<BankPreset> ReadBank()
{
    std::ifstream in(std::string(TARVEX_SOURCE_DIR) + "/resources/presets/factory_presets.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    // Choosing which waveform feeds the filter, or sending to the reverb, is
    // mixing rather than patching a modulation.
    const std::set<std::string> mixing = {"Patch_FilterAudioIn2", "Patch_FilterAudioIn3",
                                          "Patch_FilterAudioIn4", "Patch_ReverbIn"};
    std::vector<BankPreset> bank;
    for (const auto& row : table.at("presets"))
    {
        BankPreset preset{row.at("pack"),    row.at("name"),
                          row.at("type"),    row.at("subtype"),
                          row.at("comment"), row.at("characteristics").get<std::vector<std::string>>()};
        for (const auto& [name, value] : row.at("params").items())
        {
            if (name.rfind("Patch_", 0) == 0 && mixing.count(name) == 0 &&
                std::fabs(value.get<double>() - kPanelDefault) > 1e-4)
                preset.mPatchesCables = true;
            if ((name == "Reverb_LeftAmount" || name == "Reverb_RightAmount") && value.get<double>() > 0.0)
                preset.mReverbReturns = true;
            if (name == "Porta_On" && value.get<double>() > 0.5)
                preset.mPortamento = true;
            if (name == "Patch_ReverbIn")
                preset.mReverbCable = static_cast<int>(std::lround(value.get<double>() * kCableItems));
        }
        bank.push_back(preset);
    }
    return bank;
}

bool IsQuietType(const std::string& type)
{
    return type == "Drums" || type == "Sound Effects";
}

bool IsPitchedType(const std::string& type)
{
    return type != "Drums" && type != "Sound Effects" && type != "Sequence";
}

bool IsSustaining(const BankPreset& preset)
{
    static const std::set<std::string> types = {"Pad",           "Organ", "Strings",
                                                "Brass & Winds", "Lead",  "Template"};
    static const std::set<std::string> plucked = {"Plucked Strings", "Plucked Lead", "Percussive Lead"};
    return types.count(preset.mType) > 0 && plucked.count(preset.mSubtype) == 0;
}

/// The octaves (in semitones from the key) a type may sound the key in.
std::vector<int> AllowedOctaves(const std::string& type)
{
    if (type == "Bass")
        return {-24, -12, 0};
    return {0, 12};
}

int Frames(double seconds)
{
    return static_cast<int>(std::lround(seconds * kRate));
}

double Db(double level)
{
    return 20.0 * std::log10(std::max(level, 1e-12));
}

double Rms(const juce::AudioBuffer<float>& audio, int start, int frames)
{
    double sum = 0.0;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = start; i < start + frames; ++i)
            sum += static_cast<double>(audio.getSample(channel, i)) * audio.getSample(channel, i);
    return std::sqrt(sum / (2.0 * frames));
}

void Fft(std::vector<std::complex<double>>& data)
{
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * M_PI / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto u = data[i + k];
                const auto v = data[i + k + length / 2] * w;
                data[i + k] = u + v;
                data[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

/// The sound's fingerprint: third-octave band levels over both notes (level
/// removed) and the envelope in 50 ms steps (relative to its loudest step).
struct Fingerprint
{
    std::vector<double> mBands;
    std::vector<double> mEnvelope;
};

Fingerprint TakeFingerprint(const juce::AudioBuffer<float>& audio)
{
    constexpr size_t kFftSize = 4096;
    constexpr double kFloorDb = -60.0;
    std::vector<double> power(kFftSize / 2, 0.0);
    const int end = Frames(2.0 * kNoteSeconds);
    for (int start = 0; start + static_cast<int>(kFftSize) <= end; start += static_cast<int>(kFftSize))
    {
        std::vector<std::complex<double>> data(kFftSize);
        for (size_t i = 0; i < kFftSize; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / kFftSize);
            data[i] = window * 0.5 *
                      (audio.getSample(0, start + static_cast<int>(i)) +
                       audio.getSample(1, start + static_cast<int>(i)));
        }
        Fft(data);
        for (size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm(data[k]);
    }
    Fingerprint print;
    for (double low = 40.0; low < 16000.0; low *= std::pow(2.0, 1.0 / 3.0))
    {
        const double high = low * std::pow(2.0, 1.0 / 3.0);
        double sum = 1e-20;
        for (size_t k = 0; k < power.size(); ++k)
        {
            const double frequency = static_cast<double>(k) * kRate / kFftSize;
            if (frequency >= low && frequency < high)
                sum += power[k];
        }
        print.mBands.push_back(10.0 * std::log10(sum));
    }
    const double loudest = *std::max_element(print.mBands.begin(), print.mBands.end());
    for (double& band : print.mBands)
        band = std::max(band - loudest, kFloorDb);
    const double mean = std::accumulate(print.mBands.begin(), print.mBands.end(), 0.0) /
                        static_cast<double>(print.mBands.size());
    for (double& band : print.mBands)
        band -= mean;

    const int step = Frames(0.05);
    for (int start = 0; start + step <= audio.getNumSamples(); start += step)
        print.mEnvelope.push_back(Db(Rms(audio, start, step)));
    const double peak = *std::max_element(print.mEnvelope.begin(), print.mEnvelope.end());
    for (double& value : print.mEnvelope)
        value = std::max(value - peak, kFloorDb);
    return print;
}

double Distance(const Fingerprint& a, const Fingerprint& b)
{
    const auto meanSquare = [](const std::vector<double>& x, const std::vector<double>& y)
    {
        double sum = 0.0;
        const size_t n = std::min(x.size(), y.size());
        for (size_t i = 0; i < n; ++i)
            sum += (x[i] - y[i]) * (x[i] - y[i]);
        return n > 0 ? sum / static_cast<double>(n) : 0.0;
    };
    return std::sqrt(0.5 * meanSquare(a.mBands, b.mBands) + 0.5 * meanSquare(a.mEnvelope, b.mEnvelope));
}

/// The lowest partial within kPartialRangeDb of the strongest one, in Hz, over
/// [start, start + frames) of the two channels' sum; 0 for silence. A note's
/// lowest partial is its pitch, whatever its filter makes loudest.
double LowestPartial(const juce::AudioBuffer<float>& audio, int start, int frames)
{
    constexpr size_t kSize = 16384;
    constexpr double kPartialRangeDb = 30.0;
    constexpr double kLowestHz = 25.0;
    frames = std::min<int>(frames, static_cast<int>(kSize));
    std::vector<std::complex<double>> data(kSize);
    for (int i = 0; i < frames; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / frames);
        data[static_cast<size_t>(i)] =
            window * (audio.getSample(0, start + i) + audio.getSample(1, start + i));
    }
    Fft(data);
    std::vector<double> level(kSize / 2);
    for (size_t k = 0; k < level.size(); ++k)
        level[k] = 10.0 * std::log10(std::norm(data[k]) + 1e-30);
    const double binHz = kRate / kSize;
    const auto first = static_cast<size_t>(kLowestHz / binHz);
    const double loudest = *std::max_element(level.begin() + static_cast<long>(first), level.end());
    if (loudest < -100.0)
        return 0.0;
    for (size_t k = first + 1; k + 1 < level.size(); ++k)
        if (level[k] > loudest - kPartialRangeDb && level[k] >= level[k - 1] && level[k] > level[k + 1])
        {
            // The peak between bins, from the parabola through the three levels.
            const double a = level[k - 1], b = level[k], c = level[k + 1];
            const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
            return (static_cast<double>(k) + offset) * binHz;
        }
    return 0.0;
}

/// The pitch in semitones from C3 in successive windows of [start, end) seconds; NaN where there is none.
std::vector<double> PitchTrack(const juce::AudioBuffer<float>& audio, double start, double end, double window)
{
    std::vector<double> track;
    for (double at = start; at + window <= end; at += window)
    {
        const double hz = LowestPartial(audio, Frames(at), Frames(window));
        track.push_back(hz > 0.0 ? 12.0 * std::log2(hz / (440.0 * std::pow(2.0, (kC3 - 69) / 12.0)))
                                 : std::nan(""));
    }
    return track;
}

/// What a preset's kind promises a listener, beyond its loudness and tail.
enum class Promise
{
    None,
    PitchSteps,         // a sequence or a sample-and-hold: its pitch jumps between steps
    InharmonicPartials, // a bell: partials off the harmonic series
    FastAttack,         // a pluck or a percussion: at its level at once
    SlowAttack,         // a pad: swells in
};

/// The kinds, by type, subtype or a word of the name (the first row that matches).
struct PromiseRow
{
    const char* mField; // "type", "subtype" or "name"
    const char* mWord;
    Promise mPromise;
};

constexpr PromiseRow kPromises[] = {
    {"type", "Sequence", Promise::PitchSteps},
    {"name", "Sample And Hold", Promise::PitchSteps},
    {"subtype", "Bells", Promise::InharmonicPartials},
    {"name", "Bells", Promise::InharmonicPartials},
    {"type", "Drums", Promise::FastAttack},
    {"subtype", "Plucked", Promise::FastAttack},
    {"subtype", "Percussive", Promise::FastAttack},
    {"subtype", "Mallets", Promise::FastAttack},
    {"type", "Pad", Promise::SlowAttack},
};

/// A pluck or a percussion reaches its level within this.
constexpr double kFastAttackSeconds = 0.020;
/// A pad takes at least this to swell to its level.
constexpr double kSlowAttackSeconds = 0.150;
/// The share of a bell's energy that must lie off its lowest partial's harmonics:
/// a tenth is heard as a clang (a harmonic tone keeps well under a thousandth there).
constexpr double kInharmonicShare = 0.1;

bool HasWord(const std::string& text, const std::string& word)
{
    return (" " + text + " ").find(" " + word + " ") != std::string::npos;
}

Promise PromiseOf(const BankPreset& preset)
{
    for (const PromiseRow& row : kPromises)
    {
        const std::string field(row.mField);
        const std::string& text =
            field == "type" ? preset.mType : (field == "subtype" ? preset.mSubtype : preset.mName);
        if (field == "type" ? text == row.mWord : HasWord(text, row.mWord))
            return row.mPromise;
    }
    return Promise::None;
}

/// The level of every millisecond of [0, end) seconds, dB.
std::vector<double> MillisecondLevels(const juce::AudioBuffer<float>& audio, double end)
{
    const int step = Frames(0.001);
    std::vector<double> levels;
    for (int start = 0; start + step <= Frames(end); start += step)
        levels.push_back(Db(Rms(audio, start, step)));
    return levels;
}

/// A sound's start: its first millisecond above -40 dB of its loudest.
std::vector<double>::const_iterator Onset(const std::vector<double>& levels)
{
    const double loudest = *std::max_element(levels.begin(), levels.end());
    return std::find_if(levels.begin(), levels.end(), [&](double l) { return l > loudest - 40.0; });
}

/// The seconds from a sound's start to its first millisecond within 3 dB of
/// its loudest, over [0, end) seconds.
double AttackSeconds(const juce::AudioBuffer<float>& audio, double end)
{
    const std::vector<double> levels = MillisecondLevels(audio, end);
    const double loudest = *std::max_element(levels.begin(), levels.end());
    const auto onset = Onset(levels);
    const auto top = std::find_if(onset, levels.end(), [&](double l) { return l >= loudest - 3.0; });
    return static_cast<double>(top - onset) * 0.001;
}

/// The share of the energy of [start, start + frames) above 0.8 times the lowest
/// partial that lies off that partial's harmonics (more than 3 % or 4 bins away).
double InharmonicShare(const juce::AudioBuffer<float>& audio, int start, int frames)
{
    constexpr size_t kSize = 16384;
    const double f0 = LowestPartial(audio, start, frames);
    if (f0 <= 0.0)
        return 0.0;
    frames = std::min<int>(frames, static_cast<int>(kSize));
    std::vector<std::complex<double>> data(kSize);
    for (int i = 0; i < frames; ++i)
        data[static_cast<size_t>(i)] = (0.5 - 0.5 * std::cos(2.0 * M_PI * i / frames)) *
                                       (audio.getSample(0, start + i) + audio.getSample(1, start + i));
    Fft(data);
    const double binHz = kRate / kSize;
    double all = 0.0;
    double off = 0.0;
    for (size_t k = static_cast<size_t>(0.8 * f0 / binHz); k < kSize / 2; ++k)
    {
        const double hz = static_cast<double>(k) * binHz;
        const double harmonic = std::max(1.0, std::round(hz / f0)) * f0;
        const double power = std::norm(data[k]);
        all += power;
        if (std::fabs(hz - harmonic) > std::max(0.03 * harmonic, 4.0 * binHz))
            off += power;
    }
    return all > 0.0 ? off / all : 0.0;
}

/// The distinct pitches (whole semitones from C3) heard over the first held note.
std::set<long> PitchesHeld(const juce::AudioBuffer<float>& audio)
{
    std::set<long> heard;
    for (const double pitch : PitchTrack(audio, 0.05, kNoteSeconds, 0.1))
        if (!std::isnan(pitch))
            heard.insert(std::lround(pitch));
    return heard;
}

struct Measures
{
    BankPreset mPreset;
    juce::AudioBuffer<float> mAudio;
    double mLoudness = 0.0;
    Fingerprint mPrint;
};

/// Instances that play side by side while the bank renders: the bank's time
/// is a test run's longest, most of all under a sanitizer.
constexpr size_t kInstancesAtOnce = 8;

/// What the bank plays: its phrase as each preset stands, the same with the
/// reverb's returns at 0 (only for the presets that turn them up: at 0 the
/// reverb does not run, and a render is its own dry sound), or the glide phrase.
enum class Take
{
    Bank,
    Dry,
    Glide,
};

/// The glide phrase: C3, then the octave above, each note on its own (so that
/// a monophonic preset plays the second note too, and a polyphonic one's
/// first note has faded). The first note is long enough for a glide from
/// where the keyboard rests after loading to land.
constexpr double kGlideFirstSeconds = 0.9;
constexpr double kGlideFrom = 1.2;
constexpr double kGlideNoteSeconds = 1.0;
constexpr double kGlideTailSeconds = 0.2;

/// Plays a take of the bank, each preset in an instance of its own, as a new
/// track would load it, and returns its renders (empty for a preset the take
/// leaves out). The instances are made, loaded and prepared here, on the
/// message thread, and a batch of them plays at once, each on a thread of its own.
std::vector<juce::AudioBuffer<float>> PlayBank(const std::vector<BankPreset>& bank, Take take)
{
    juce::VST3PluginFormat format;
    BundleLibrary bundle(TARVEX3_BUNDLE);
    const auto classes = FindAudioModules(format, bundle);
    const std::vector<NoteEvent> phrase =
        take == Take::Glide ? std::vector<NoteEvent>{{kC3, 0.0, kGlideFirstSeconds, 100},
                                                     {kC3 + 12, kGlideFrom, kGlideNoteSeconds, 100}}
                            : std::vector<NoteEvent>{{kC3, 0.0, kNoteSeconds, 100},
                                                     {kC3, kNoteSeconds, kNoteSeconds, 100},
                                                     {kC3 + 4, kNoteSeconds, kNoteSeconds, 100},
                                                     {kC3 + 7, kNoteSeconds, kNoteSeconds, 100}};
    const double tail = take == Take::Glide ? kGlideTailSeconds : kTailSeconds;
    std::vector<size_t> played;
    for (size_t i = 0; i < bank.size(); ++i)
        if (take != Take::Dry || bank[i].mReverbReturns)
            played.push_back(i);
    std::vector<juce::AudioBuffer<float>> renders(bank.size());
    for (size_t first = 0; first < played.size(); first += kInstancesAtOnce)
    {
        const size_t count = std::min(kInstancesAtOnce, played.size() - first);
        std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;
        for (size_t i = 0; i < count; ++i)
        {
            const BankPreset& preset = bank[played[first + i]];
            plugins.push_back(CreatePlugin(format, classes.front(), kRate, kBlock));
            std::ostringstream log;
            LoadPresetFile(*plugins.back(),
                           FindFactoryPreset(TARVEX3_BUNDLE, preset.mPack + "/" + preset.mName), log);
            if (take == Take::Dry)
                for (const char* name : {"Reverb_LeftAmount", "Reverb_RightAmount"})
                    if (auto* parameter = FindBundleParameter(*plugins.back(), name))
                        parameter->setValue(0.0f);
            plugins.back()->setNonRealtime(true);
            plugins.back()->prepareToPlay(kRate, kBlock);
        }
        std::vector<std::thread> players;
        for (size_t i = 0; i < count; ++i)
            players.emplace_back(
                [&, i] {
                    renders[played[first + i]] = PlayPreparedPhrase(*plugins[i], phrase, kRate, kBlock, tail);
                });
        for (std::thread& player : players)
            player.join();
        for (auto& plugin : plugins)
            plugin->releaseResources();
    }
    if (const char* keep = std::getenv("TARVEX_BANK_RENDERS"))
    {
        const char* suffix = take == Take::Bank ? "" : (take == Take::Dry ? " (dry)" : " (glide)");
        for (const size_t i : played)
            WriteWav24(juce::File(std::string(keep) + "/" + bank[i].mName + suffix + ".wav"), renders[i],
                       kRate);
    }
    return renders;
}

/// The bank's phrase, rendered once per test program; each case reads the renders.
const std::vector<Measures>& Renders()
{
    static std::vector<Measures> renders;
    static bool done = false;
    if (done)
        return renders;
    done = true;
    const std::vector<BankPreset> bank = ReadBank();
    std::vector<juce::AudioBuffer<float>> audio = PlayBank(bank, Take::Bank);
    renders.resize(bank.size());
    for (size_t first = 0; first < bank.size(); first += kInstancesAtOnce)
    {
        std::vector<std::thread> measurers;
        for (size_t i = first; i < std::min(bank.size(), first + kInstancesAtOnce); ++i)
            measurers.emplace_back(
                [&, i]
                {
                    Measures& measures = renders[i];
                    measures.mPreset = bank[i];
                    measures.mAudio = std::move(audio[i]);
                    measures.mLoudness = IntegratedLoudness(measures.mAudio, kRate);
                    measures.mPrint = TakeFingerprint(measures.mAudio);
                });
        for (std::thread& measurer : measurers)
            measurer.join();
    }
    return renders;
}

/// The other takes, rendered once per test program, in the bank's order.
const std::vector<juce::AudioBuffer<float>>& TakeRenders(Take take)
{
    static std::map<Take, std::vector<juce::AudioBuffer<float>>> takes;
    if (takes.count(take) == 0)
        takes[take] = PlayBank(ReadBank(), take);
    return takes[take];
}

// The reverb as heard.
//
// Its return is the render less the same preset played with its returns at 0
// (the reverb adds into the output, nothing else hears it). A reverb you hear
// is within kReverbWetFloorDb of the dry sound, and it rings on after the last
// note: the sound stays within kRingRangeDb of its loudest at least
// kReverbTailSeconds longer than it does dry (a sound that still rings at the
// render's end counts until then, so that a long release can only make the
// figure smaller).
constexpr double kReverbWetFloorDb = -24.0;
constexpr double kReverbTailSeconds = 0.25;
constexpr double kRingRangeDb = 60.0;

/// The seconds after `from` during which the sound, in 50 ms steps, last lies
/// within kRingRangeDb of its loudest step (0 when it falls below at once).
double RingSeconds(const juce::AudioBuffer<float>& audio, double from)
{
    const int step = Frames(0.05);
    double loudest = -200.0;
    for (int start = 0; start + step <= audio.getNumSamples(); start += step)
        loudest = std::max(loudest, Db(Rms(audio, start, step)));
    double last = from;
    for (int start = Frames(from); start + step <= audio.getNumSamples(); start += step)
        if (Db(Rms(audio, start, step)) > loudest - kRingRangeDb)
            last = static_cast<double>(start + step) / kRate;
    return last - from;
}

struct ReverbFigures
{
    /// The return's level relative to the dry sound over the whole render, dB.
    double mWetDb = -200.0;
    /// How long the sound rings on after the last note, with and without the reverb.
    double mRing = 0.0;
    double mDryRing = 0.0;
};

/// The figures of a render and its dry take (empty when the preset's returns are at 0).
ReverbFigures MeasureReverb(const juce::AudioBuffer<float>& audio, const juce::AudioBuffer<float>& dry)
{
    const double lastNoteOff = 2.0 * kNoteSeconds;
    ReverbFigures figures;
    figures.mRing = RingSeconds(audio, lastNoteOff);
    figures.mDryRing = figures.mRing;
    if (dry.getNumSamples() != audio.getNumSamples())
        return figures;
    juce::AudioBuffer<float> wet(audio);
    for (int channel = 0; channel < 2; ++channel)
        wet.addFrom(channel, 0, dry, channel, 0, dry.getNumSamples(), -1.0f);
    const int frames = dry.getNumSamples();
    figures.mWetDb = Db(Rms(wet, 0, frames)) - Db(Rms(dry, 0, frames));
    figures.mDryRing = RingSeconds(dry, lastNoteOff);
    return figures;
}

/// The lower-case name, characteristics and description of a preset, for the
/// words that promise a sound.
std::string Wording(const BankPreset& preset)
{
    std::string text = preset.mName + " " + preset.mComment;
    for (const std::string& characteristic : preset.mCharacteristics)
        text += " " + characteristic;
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Mentions(const BankPreset& preset, const char* stem)
{
    return Wording(preset).find(stem) != std::string::npos;
}

/// A preset named or described for its reverb, or one that turns its returns up.
bool PromisesReverb(const BankPreset& preset)
{
    return preset.mReverbReturns || Mentions(preset, "reverb");
}

// Glide as heard: over the glide phrase's octave, the pitch passes through the
// notes between for at least kMinGlideSeconds (a shorter glide is heard as a
// jump) and lands on the octave within kMaxGlideSeconds of the key.
constexpr double kMinGlideSeconds = 0.08;
constexpr double kMaxGlideSeconds = 0.45;
constexpr double kGlideWindowSeconds = 0.04;
constexpr double kGlideHopSeconds = 0.01;
/// The octave is reached when the track stays this close to it.
constexpr double kLandedSemitones = 0.5;
/// "Between the notes": a semitone clear of each.
constexpr double kBetweenSemitones = 1.0;

struct GlideFigures
{
    /// The time the pitch spends between the two notes.
    double mBetweenSeconds = 0.0;
    /// From the second key until the pitch stays on its note; NaN when it never does.
    double mLandSeconds = std::nan("");
};

double SemitonesFromC3(double hz)
{
    return hz > 0.0 ? 12.0 * std::log2(hz / (440.0 * std::pow(2.0, (kC3 - 69) / 12.0))) : std::nan("");
}

GlideFigures MeasureGlide(const juce::AudioBuffer<float>& audio)
{
    GlideFigures figures;
    // The first note's own pitch, in whatever octave the preset plays it, at its end.
    const double settleSeconds = 0.3;
    const double fromPitch = SemitonesFromC3(
        LowestPartial(audio, Frames(kGlideFirstSeconds - settleSeconds), Frames(settleSeconds - 0.02)));
    if (std::isnan(fromPitch))
        return figures;
    const double toPitch = fromPitch + 12.0;
    const double end = kGlideFrom + kGlideNoteSeconds - kGlideWindowSeconds;
    double landed = std::nan("");
    int between = 0;
    for (double at = kGlideFrom; at <= end; at += kGlideHopSeconds)
    {
        const double pitch = SemitonesFromC3(LowestPartial(audio, Frames(at), Frames(kGlideWindowSeconds)));
        const bool onTarget = !std::isnan(pitch) && std::fabs(pitch - toPitch) < kLandedSemitones;
        if (!onTarget)
            landed = std::nan("");
        else if (std::isnan(landed))
            landed = at + kGlideWindowSeconds;
        if (!std::isnan(pitch) && pitch > fromPitch + kBetweenSemitones &&
            pitch < toPitch - kBetweenSemitones)
            ++between;
    }
    figures.mBetweenSeconds = between * kGlideHopSeconds;
    figures.mLandSeconds = landed - kGlideFrom;
    return figures;
}

/// A preset named or described for its glide, or one that turns portamento on.
bool PromisesGlide(const BankPreset& preset)
{
    return preset.mPortamento || Mentions(preset, "glid") || Mentions(preset, "portamento");
}

// An organ's percussion as heard: its partials above the fundamental strike at
// least kPercussionDb above the level they hold (a click that is not heard over
// the held tone is no percussion), and have fallen back by kPercussionDecaySeconds.
constexpr double kPercussionDb = 6.0;
constexpr double kPercussionDecaySeconds = 0.5;
constexpr double kPercussionDecayedDb = 3.0;
/// Where the strike is measured: this long, this soon after the sound's onset.
constexpr double kStrikeSeconds = 0.05;
constexpr double kStrikeDelaySeconds = 0.005;
/// The held tone: this long, from this far into the first note.
constexpr double kHeldSeconds = 0.3;
constexpr double kHeldFromSeconds = 1.2;

/// The mean power per sample of the partials above 1.5 times `f0` over [start, start + frames).
double PowerAbove(const juce::AudioBuffer<float>& audio, int start, int frames, double f0)
{
    constexpr size_t kSize = 16384;
    frames = std::min<int>(frames, static_cast<int>(kSize));
    std::vector<std::complex<double>> data(kSize);
    double windowPower = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / frames);
        windowPower += window * window;
        data[static_cast<size_t>(i)] =
            window * (audio.getSample(0, start + i) + audio.getSample(1, start + i));
    }
    Fft(data);
    double power = 0.0;
    for (size_t k = static_cast<size_t>(1.5 * f0 * kSize / kRate); k < kSize / 2; ++k)
        power += std::norm(data[k]);
    return power / std::max(windowPower, 1e-12);
}

struct PercussionFigures
{
    /// The partials above the fundamental at the strike, relative to their held level, dB.
    double mStrikeDb = 0.0;
    /// The same kPercussionDecaySeconds after the onset.
    double mDecayedDb = 0.0;
};

PercussionFigures MeasurePercussion(const juce::AudioBuffer<float>& audio)
{
    PercussionFigures figures;
    const double f0 = LowestPartial(audio, Frames(kHeldFromSeconds), Frames(kHeldSeconds));
    if (f0 <= 0.0)
        return figures;
    const std::vector<double> levels = MillisecondLevels(audio, kNoteSeconds);
    const double onset = static_cast<double>(Onset(levels) - levels.begin()) * 0.001;
    const double held = PowerAbove(audio, Frames(kHeldFromSeconds), Frames(kHeldSeconds), f0);
    const auto relative = [&](double at)
    {
        return 10.0 * std::log10(std::max(PowerAbove(audio, Frames(at), Frames(kStrikeSeconds), f0), 1e-30) /
                                 std::max(held, 1e-30));
    };
    figures.mStrikeDb = relative(onset + kStrikeDelaySeconds);
    figures.mDecayedDb = relative(onset + kPercussionDecaySeconds);
    return figures;
}

/// An organ named or described for its percussion.
bool PromisesPercussion(const BankPreset& preset)
{
    return preset.mType == "Organ" && Mentions(preset, "percussi");
}

/// The cable items whose signal is one for all voices (the output copies, the
/// reverb's own output, the external input, the raw LFO square, the wheels and
/// hold), besides "None" and "Panel Default" (the voices' mix). The reverb is
/// one for the whole instrument and reads its cable from the first voice only:
/// any other signal there is one voice's, and the reverb is silent while that
/// voice is.
const std::set<int> kAllVoicesCableItems = {0, 1, 23, 24, 25, 26, 44, 62, 63, 64};

} // namespace

TEST(FactoryBank, CoversTheBanksAndPatchesCables)
{
    const auto bank = ReadBank();
    EXPECT_GE(bank.size(), 64u);
    std::map<std::string, int> types;
    int cabled = 0;
    for (const BankPreset& preset : bank)
    {
        ++types[preset.mType];
        cabled += preset.mPatchesCables ? 1 : 0;
    }
    for (const char* type : {"Bass", "Lead", "Pad", "Keys", "Brass & Winds", "Strings", "Drums", "Sequence",
                             "Sound Effects", "Template"})
        EXPECT_GT(types[type], 0) << type;
    EXPECT_GE(3 * cabled, static_cast<int>(bank.size()))
        << cabled << " of " << bank.size() << " patch cables";
}

TEST(FactoryBank, EveryPresetLandsInItsLoudnessRange)
{
    std::vector<double> levels;
    for (const Measures& m : Renders())
    {
        const double floor =
            IsQuietType(m.mPreset.mType) ? kQuietLoudnessFloor : kLoudnessTarget - kLoudnessSpread;
        EXPECT_GE(m.mLoudness, floor) << m.mPreset.mName;
        EXPECT_LE(m.mLoudness, kLoudnessTarget + kLoudnessSpread) << m.mPreset.mName;
        levels.push_back(m.mLoudness);
        std::cout << "loudness " << m.mPreset.mName << " " << m.mLoudness << " LUFS\n";
    }
    ASSERT_FALSE(levels.empty());
    std::sort(levels.begin(), levels.end());
    std::cout << "loudness from " << levels.front() << " to " << levels.back() << " LUFS, median "
              << levels[levels.size() / 2] << "\n";
}

TEST(FactoryBank, NoPresetClipsOrLeavesDc)
{
    for (const Measures& m : Renders())
    {
        const int frames = m.mAudio.getNumSamples();
        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_LT(m.mAudio.getMagnitude(channel, 0, frames), kPeakCeiling) << m.mPreset.mName;
            double sum = 0.0;
            for (int i = 0; i < frames; ++i)
                sum += m.mAudio.getSample(channel, i);
            const double rms = m.mAudio.getRMSLevel(channel, 0, frames);
            EXPECT_LT(std::fabs(sum / frames), kDcRatio * rms) << m.mPreset.mName << " channel " << channel;
        }
    }
}

TEST(FactoryBank, EveryPresetFallsSilentWithinItsTail)
{
    for (const Measures& m : Renders())
    {
        const int end = m.mAudio.getNumSamples();
        const double last = Db(Rms(m.mAudio, end - Frames(0.25), Frames(0.25)));
        double loudest = -200.0;
        for (int start = 0; start + Frames(0.05) <= end; start += Frames(0.05))
            loudest = std::max(loudest, Db(Rms(m.mAudio, start, Frames(0.05))));
        EXPECT_LT(last, kSilenceCeilingDb) << m.mPreset.mName;
        EXPECT_LT(last, loudest - kSilenceBelowPeakDb) << m.mPreset.mName;
    }
}

TEST(FactoryBank, PitchedPresetsPlayTheirFirstNote)
{
    for (const Measures& m : Renders())
    {
        if (!IsPitchedType(m.mPreset.mType))
            continue;
        // Before the first echo of any delay. A preset that glides glides into
        // its first note from where the keyboard rests after loading (E4), and
        // is heard once that glide has landed.
        constexpr int kRestingKey = 64;
        const double at =
            PromisesGlide(m.mPreset) ? 0.03 + kMaxGlideSeconds * (kRestingKey - kC3) / 12.0 : 0.03;
        const double hz = LowestPartial(m.mAudio, Frames(at), Frames(0.15));
        const double semitones = 12.0 * std::log2(hz / (440.0 * std::pow(2.0, (kC3 - 69) / 12.0)));
        const auto octaves = AllowedOctaves(m.mPreset.mType);
        const bool inTune =
            std::any_of(octaves.begin(), octaves.end(),
                        [&](int octave) { return std::fabs(semitones - octave) < kPitchToleranceSemitones; });
        EXPECT_TRUE(inTune) << m.mPreset.mName << ": " << hz << " Hz, " << semitones << " semitones from C3";
    }
}

TEST(FactoryBank, SustainingPresetsHoldTheirNote)
{
    for (const Measures& m : Renders())
    {
        if (!IsSustaining(m.mPreset))
            continue;
        const double start = Db(Rms(m.mAudio, Frames(0.4), Frames(0.3)));
        const double end = Db(Rms(m.mAudio, Frames(1.6), Frames(0.3)));
        EXPECT_GT(end, start - kHoldDropDb) << m.mPreset.mName << ": " << start << " dB, then " << end;
    }
}

TEST(FactoryBank, SequencesMoveTheirPitch)
{
    for (const Measures& m : Renders())
    {
        if (m.mPreset.mType != "Sequence")
            continue;
        std::set<long> heard;
        for (const double pitch : PitchTrack(m.mAudio, 0.05, kNoteSeconds, 0.1))
            if (!std::isnan(pitch))
                heard.insert(std::lround(pitch));
        EXPECT_GE(static_cast<int>(heard.size()), kSequencePitches) << m.mPreset.mName;
    }
}

TEST(FactoryBank, NoTwoPresetsSoundAlike)
{
    const auto& renders = Renders();
    double closest = 1e9;
    std::string pair;
    for (size_t i = 0; i < renders.size(); ++i)
        for (size_t j = i + 1; j < renders.size(); ++j)
        {
            const double distance = Distance(renders[i].mPrint, renders[j].mPrint);
            EXPECT_GE(distance, kMinDistanceDb)
                << renders[i].mPreset.mName << " and " << renders[j].mPreset.mName;
            if (distance < closest)
            {
                closest = distance;
                pair = renders[i].mPreset.mName + " / " + renders[j].mPreset.mName;
            }
        }
    std::cout << "closest presets: " << pair << " at " << closest << " dB\n";
}

// Each preset sounds as its kind is named: a sequence or a sample-and-hold
// steps its pitch, a bell rings with partials off the harmonic series, a pluck
// or a percussion strikes at once and a pad swells in.
TEST(FactoryBank, EveryPresetShowsWhatItsKindPromises)
{
    std::map<Promise, int> checked;
    for (const Measures& m : Renders())
    {
        const Promise promise = PromiseOf(m.mPreset);
        ++checked[promise];
        const std::string& name = m.mPreset.mName;
        switch (promise)
        {
        case Promise::PitchSteps:
        {
            const auto heard = PitchesHeld(m.mAudio);
            EXPECT_GE(static_cast<int>(heard.size()), kSequencePitches) << name << " steps no pitch";
            break;
        }
        case Promise::InharmonicPartials:
        {
            const double share = InharmonicShare(m.mAudio, Frames(0.03), Frames(0.3));
            std::cout << "inharmonic share " << name << " " << share << "\n";
            EXPECT_GE(share, kInharmonicShare) << name << " rings on the harmonic series";
            break;
        }
        case Promise::FastAttack:
        {
            const double attack = AttackSeconds(m.mAudio, 0.5);
            std::cout << "attack " << name << " " << attack << " s\n";
            EXPECT_LT(attack, kFastAttackSeconds) << name << " strikes late";
            break;
        }
        case Promise::SlowAttack:
        {
            const double attack = AttackSeconds(m.mAudio, kNoteSeconds);
            std::cout << "attack " << name << " " << attack << " s\n";
            EXPECT_GE(attack, kSlowAttackSeconds) << name << " does not swell in";
            break;
        }
        case Promise::None:
            break;
        }
    }
    for (const Promise promise :
         {Promise::PitchSteps, Promise::InharmonicPartials, Promise::FastAttack, Promise::SlowAttack})
        EXPECT_GE(checked[promise], 2) << "too few presets of kind " << static_cast<int>(promise);
}

// The reverb is one for the whole instrument: its input cable carries the
// voices' mix or a signal that is one for all voices, never one voice's own.
TEST(FactoryBank, NoPresetFeedsTheReverbFromOneVoice)
{
    for (const BankPreset& preset : ReadBank())
        EXPECT_EQ(kAllVoicesCableItems.count(preset.mReverbCable), 1u)
            << preset.mName << " feeds the reverb from one voice's signal (cable item " << preset.mReverbCable
            << ")";
}

// A preset named or described for its reverb, or one that turns its returns
// up, has a reverb you hear, and it rings on after the last note.
TEST(FactoryBank, PresetsWithReverbRingOnAfterTheirNotes)
{
    int checked = 0;
    const auto& renders = Renders();
    const auto& dry = TakeRenders(Take::Dry);
    for (size_t i = 0; i < renders.size(); ++i)
    {
        const Measures& m = renders[i];
        const std::string& name = m.mPreset.mName;
        const ReverbFigures reverb = MeasureReverb(m.mAudio, dry[i]);
        std::cout << "reverb " << name << ": ";
        if (dry[i].getNumSamples() > 0)
            std::cout << "return " << reverb.mWetDb << " dB of the dry sound, ";
        else
            std::cout << "returns at 0, ";
        std::cout << "rings " << reverb.mRing << " s after the last note (dry " << reverb.mDryRing << " s)\n";
        if (!PromisesReverb(m.mPreset))
            continue;
        ++checked;
        EXPECT_GE(reverb.mWetDb, kReverbWetFloorDb) << name << ": its reverb is not heard";
        EXPECT_GE(reverb.mRing - reverb.mDryRing, kReverbTailSeconds)
            << name << ": its reverb leaves no tail";
    }
    EXPECT_GE(checked, 2) << "too few presets with reverb";
}

// A preset named or described for its glide, or one that turns portamento on,
// glides from one note to the next over a time a listener hears as a glide.
TEST(FactoryBank, GlidingPresetsGlideOverTheirTime)
{
    int checked = 0;
    const std::vector<BankPreset> bank = ReadBank();
    const auto& glides = TakeRenders(Take::Glide);
    for (size_t i = 0; i < bank.size(); ++i)
    {
        const std::string& name = bank[i].mName;
        const GlideFigures glide = MeasureGlide(glides[i]);
        std::cout << "glide " << name << ": " << glide.mBetweenSeconds << " s between C3 and C4, on C4 after "
                  << glide.mLandSeconds << " s\n";
        if (!PromisesGlide(bank[i]))
            continue;
        ++checked;
        EXPECT_GE(glide.mBetweenSeconds, kMinGlideSeconds) << name << " jumps to its next note";
        EXPECT_LE(glide.mLandSeconds, kMaxGlideSeconds) << name << " does not land on its next note";
    }
    EXPECT_GE(checked, 2) << "too few presets with glide";
}

// An organ named or described for its percussion strikes its partials above
// the held tone and falls back to it, as an organ's percussion decays.
TEST(FactoryBank, PercussiveOrgansStrikeThenHold)
{
    int checked = 0;
    for (const Measures& m : Renders())
    {
        const std::string& name = m.mPreset.mName;
        const PercussionFigures percussion = MeasurePercussion(m.mAudio);
        std::cout << "percussion " << name << ": partials above the fundamental " << percussion.mStrikeDb
                  << " dB at the strike, " << percussion.mDecayedDb << " dB after " << kPercussionDecaySeconds
                  << " s, against the held note\n";
        if (!PromisesPercussion(m.mPreset))
            continue;
        ++checked;
        EXPECT_GE(percussion.mStrikeDb, kPercussionDb) << name << " strikes no percussion";
        EXPECT_LE(percussion.mDecayedDb, kPercussionDecayedDb) << name << ": its percussion does not decay";
    }
    EXPECT_GE(checked, 1) << "no organ with percussion";
}
