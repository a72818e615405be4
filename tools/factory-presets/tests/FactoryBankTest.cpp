// The factory bank as a musician auditions it: every preset of the bundle
// played through the plug-in (C3 held 2 s, then C-E-G for 2 s, then 2 s of
// silence, at 48 kHz) and measured against what its bank and type promise.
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

struct BankPreset
{
    std::string mPack;
    std::string mName;
    std::string mType;
    std::string mSubtype;
    bool mPatchesCables = false;
};

std::vector<BankPreset> ReadBank()
{
    std::ifstream in(std::string(TARVEX_SOURCE_DIR) + "/resources/presets/factory_presets.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    // "Panel Default" (item 1 of the 65 in the cable lists) is the panel's own wiring.
    // Choosing which waveform feeds the filter, or sending to the reverb, is
    // mixing rather than patching a modulation.
    constexpr double kPanelDefault = 1.0 / 64.0;
    const std::set<std::string> mixing = {"Patch_FilterAudioIn2", "Patch_FilterAudioIn3",
                                          "Patch_FilterAudioIn4", "Patch_ReverbIn"};
    std::vector<BankPreset> bank;
    for (const auto& row : table.at("presets"))
    {
        BankPreset preset{row.at("pack"), row.at("name"), row.at("type"), row.at("subtype")};
        for (const auto& [name, value] : row.at("params").items())
            if (name.rfind("Patch_", 0) == 0 && mixing.count(name) == 0 &&
                std::fabs(value.get<double>() - kPanelDefault) > 1e-4)
                preset.mPatchesCables = true;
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

/// The seconds from a sound's start (its first millisecond above -40 dB of its
/// loudest) to its first millisecond within 3 dB of its loudest, over [0, end) seconds.
double AttackSeconds(const juce::AudioBuffer<float>& audio, double end)
{
    const int step = Frames(0.001);
    std::vector<double> levels;
    for (int start = 0; start + step <= Frames(end); start += step)
        levels.push_back(Db(Rms(audio, start, step)));
    const double loudest = *std::max_element(levels.begin(), levels.end());
    const auto onset =
        std::find_if(levels.begin(), levels.end(), [&](double l) { return l > loudest - 40.0; });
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

/// Renders the whole bank once per test program; each case reads the renders.
/// Each preset in an instance of its own, as a new track would load it. The
/// instances are made, loaded and prepared here, on the message thread, and
/// a batch of them plays at once, each on a thread of its own.
const std::vector<Measures>& Renders()
{
    static std::vector<Measures> renders;
    static bool done = false;
    if (done)
        return renders;
    done = true;
    juce::VST3PluginFormat format;
    BundleLibrary bundle(TARVEX3_BUNDLE);
    const auto classes = FindAudioModules(format, bundle);
    const std::vector<NoteEvent> phrase = {{kC3, 0.0, kNoteSeconds, 100},
                                           {kC3, kNoteSeconds, kNoteSeconds, 100},
                                           {kC3 + 4, kNoteSeconds, kNoteSeconds, 100},
                                           {kC3 + 7, kNoteSeconds, kNoteSeconds, 100}};
    const std::vector<BankPreset> bank = ReadBank();
    renders.resize(bank.size());
    for (size_t first = 0; first < bank.size(); first += kInstancesAtOnce)
    {
        const size_t count = std::min(kInstancesAtOnce, bank.size() - first);
        std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;
        for (size_t i = 0; i < count; ++i)
        {
            const BankPreset& preset = bank[first + i];
            plugins.push_back(CreatePlugin(format, classes.front(), kRate, kBlock));
            std::ostringstream log;
            LoadPresetFile(*plugins.back(),
                           FindFactoryPreset(TARVEX3_BUNDLE, preset.mPack + "/" + preset.mName), log);
            plugins.back()->setNonRealtime(true);
            plugins.back()->prepareToPlay(kRate, kBlock);
        }
        std::vector<std::thread> players;
        for (size_t i = 0; i < count; ++i)
            players.emplace_back(
                [&, i]
                {
                    Measures& measures = renders[first + i];
                    measures.mPreset = bank[first + i];
                    measures.mAudio = PlayPreparedPhrase(*plugins[i], phrase, kRate, kBlock, kTailSeconds);
                    measures.mLoudness = IntegratedLoudness(measures.mAudio, kRate);
                    measures.mPrint = TakeFingerprint(measures.mAudio);
                });
        for (std::thread& player : players)
            player.join();
        for (auto& plugin : plugins)
            plugin->releaseResources();
    }
    if (const char* keep = std::getenv("TARVEX_BANK_RENDERS"))
        for (const Measures& measures : renders)
            WriteWav24(juce::File(std::string(keep) + "/" + measures.mPreset.mName + ".wav"), measures.mAudio,
                       kRate);
    return renders;
}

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
        // Before the first echo of any delay.
        const double hz = LowestPartial(m.mAudio, Frames(0.03), Frames(0.15));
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
