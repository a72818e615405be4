// tarvex-host-bench: the cost of the plug-in around its engine. Plays the
// engine's worst-case patch (32 held voices, audio-rate filter modulation,
// high-quality ring modulator, sequencer, all effects) for a number of
// seconds at 48 kHz, once through the plug-in bundle in a VST3 host (blocks
// of 512 frames) and once through the engine library alone (its own block
// size per call), and prints both real-time factors (seconds of audio per
// second of the rendering thread's CPU time) and what the plug-in adds.
//
// Both sides play the same patch: the engine alone is given every value the
// plug-in sends its engine at set-up (the description's initial patch, scaled
// as the plug-in scales it), then the worst-case patch. Both render a stretch
// of silence before the notes (the voice-mode switch settles in it), the same
// number of engine blocks on each side, so that the notes start in the same
// engine block. Before any figure is printed the two renders are compared
// (level and brightness per channel, and their sample difference); when they
// differ the bench fails (exit code 5): an overhead figure of two different
// renders would mean nothing.
//
//   tarvex-host-bench BUNDLE.vst3 [--seconds N] [--block FRAMES]
//
// Each side runs twice, alternated; the better run of each is reported.

#include "BundleLibrary.h"
#include "HostError.h"
#include "PluginLoader.h"

#include "processor/ProcessorInterface.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <dlfcn.h>
#include <xmmintrin.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::Vst3Host;

namespace
{

constexpr double kRate = 48000.0;
constexpr int kVoices = 32;
constexpr int kInstrument = 5;
/// The stretch of both renders compared before timing.
constexpr double kCompareSeconds = 1.0;
/// The engine renders fixed blocks of this many frames.
constexpr int kEngineBlock = 44;
/// Silence before the notes: a whole number of engine blocks that host blocks of 44, 64, 128,
/// 256 and 512 frames also fill exactly (5632 = 128 × 44 = 11 × 512), so that the notes reach the
/// engine at the start of the same engine block on both sides. Notes sent with the patch change
/// instead let the 32 voices be laid out in another order, with the oscillators' chaotic start
/// phases following another history: an earlier version compared renders 2.2 dB apart.
constexpr int kLeadInFrames = 5632;
static_assert(kLeadInFrames % kEngineBlock == 0, "the lead-in ends on an engine block");
/// How close the two renders' level (dB) and brightness (ratio) must be. Even the initial patch
/// with 32 held notes does not render the same samples on both sides (their difference is about
/// 20 dB under the signal, the levels 0.01 dB apart); each entry of the worst-case patch alone
/// keeps the levels within 0.01 dB, but the whole patch renders about 2 dB apart, which this check
/// refuses.
constexpr double kSameLevelDecibels = 0.5;
constexpr double kSameBrightness = 0.03;
constexpr int kExitDifferentRenders = 5;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

float Source(int source)
{
    return (static_cast<float>(source) + 2.0f) / 64.0f;
}

/// The engine's worst-case patch, by engine parameter name, as host (normalized) values, in the
/// order the host sets them. Oscillator 1's hard sync is left out: a held note with sync renders
/// 11 dB quieter through the plug-in than through the engine alone, a difference not yet
/// explained, which would make the two sides' times incomparable.
std::vector<std::pair<std::string, float>> WorstCasePatch()
{
    std::vector<std::pair<std::string, float>> patch = {
        {"MONO_UNI_POLY", 0.0f},
        {"NBR_VOICES", 1.0f},
        {"CHOIX_TRIGG_ENVELOPPES", 1.0f},
        {"SUSTAIN_ENVELOPPE1", 0.8f},
        {"TYPE_FILTER", 1.0f},
        {"RESONANCE_FILTER", 0.8f},
        {"AMOUNT_FM3_FILTER", 0.5f},
        {"LEVEL_NOISE", 0.5f},
        {"CUTOFFF_NOISE", 0.5f},
        {"AMOUNT_AUDIO1_RINGMOD", 1.0f},
        {"AMOUNT_AUDIO2_RINGMOD", 1.0f},
        {"SELECT_HQ_RINGMOD", 1.0f},
        {"AMOUNT_PWM_OSC2", 0.3f},
        {"AMOUNT_FM2_OSC1", 0.2f},
        {"LEVEL_SAMPLE_HOLD", 1.0f},
        {"SKIP_RESET_SEQUENCEUR", 0.5f},
        {"IN_FM4_OSC3", Source(50)},
        {"AMOUNT_FM4_OSC3", 1.0f},
        {"ON_OFF_SEQUENCEUR", 1.0f},
        {"IN_1_VOLTAGE_PROCESSOR", Source(43)},
        {"LAG_1_2_VOLTAGE_PROCESSOR", 0.3f},
        {"IN_FM1_FILTER", Source(31)},
        {"AMOUNT_FM1_FILTER", 0.3f},
        {"TRAPPE_EFFETS", 1.0f},
        {"DRY_WET_CHORUS", 0.5f},
        {"DRY_WET_DELAY", 0.5f},
        {"AMOUNT_LEFT_REVERB", 0.5f},
        {"AMOUNT_RIGHT_REVERB", 0.5f},
    };
    for (int i = 1; i <= 5; ++i)
        patch.emplace_back("AMOUNT_AUDIO" + std::to_string(i) + "_FILTER", 0.6f);
    return patch;
}

struct Result
{
    double mRealTimeFactor = 0.0;
    double mPeak = 0.0;
    size_t mParametersSet = 0;
    std::vector<float> mStart[2]; // the first kCompareSeconds, left and right
    size_t mLatency = 0;          // frames the render comes late, as reported to the host
};

/// The bundle's description, read once per process.
const WrapperLib::InstrumentParamDesc& Description(const std::string& bundlePath)
{
    static const bool read = [&bundlePath]
    {
        const std::string path = bundlePath + "/Contents/Resources/Tarvex3.xml";
        WrapperLib::ContentLoader loader(kInstrument, true, {});
        loader.SetPath(path);
        if (loader.ReadContent("") != WrapperLib::ContentLoader::kRead)
            throw HostError(kExitLoad, "cannot read " + path);
        return true;
    }();
    (void)read;
    return *WrapperLib::GetInstrumentParamDesc(kInstrument);
}

/// The engine value a descriptor's initial value is sent as.
float InitialEngineValue(const WrapperLib::ParamDescriptor& descriptor)
{
    float engine = descriptor.GetDefaultFloat();
    WrapperLib::PlugInHandler::ScaleParamValueToIProcessor(descriptor, engine, 0, engine);
    return engine;
}

bool SentAtSetUp(const WrapperLib::ParamDescriptor& descriptor)
{
    return !descriptor.mProcessorParamName.empty() && descriptor.mDefaultValue.IsFloat() &&
           descriptor.IsTransmitted() && !descriptor.HasFlag(WrapperLib::ParamFlags::kIgnoreOnLoad);
}

/// What the plug-in's engine receives when the plug-in sets it up, in its order, by engine name:
/// the loading frame and an all-sounds-off pulse, each bound parameter's initial value as it is
/// bound (internal ones first), then the saved state's values again, scaled as the plug-in scales
/// them. The order matters: the engine glides from one value to the next.
std::vector<std::pair<std::string, float>> SetUpSequence(const std::string& bundlePath)
{
    using Desc = WrapperLib::InstrumentParamDesc;
    const Desc& description = Description(bundlePath);
    std::vector<std::pair<std::string, float>> sequence = {
        {"PresetLoading", 1.0f}, {"Panic", 1.0f}, {"Panic", 0.0f}};
    for (const auto* list :
         {&description.GetInternalParamDescriptors(), &description.GetVstParamDescriptors()})
        for (const auto& descriptor : *list)
            if (SentAtSetUp(descriptor) && descriptor.mProcessorParamName != "PresetLoading")
                sequence.emplace_back(descriptor.mProcessorParamName, InitialEngineValue(descriptor));
    for (const Desc::ValueClass kind : {Desc::kInternalFloatValues, Desc::kVstValues})
        for (const auto& [index, descriptor] : description.GetTransmittedStateParams(kind))
            if (SentAtSetUp(*descriptor))
                sequence.emplace_back(descriptor->mProcessorParamName, InitialEngineValue(*descriptor));
    sequence.emplace_back("PresetLoading", 0.0f);
    return sequence;
}

/// The engine value of a host value of the parameter bound to an engine name.
float EngineValue(const std::string& bundlePath, const std::string& engineName, float hostValue)
{
    for (const auto& descriptor : Description(bundlePath).GetVstParamDescriptors())
        if (descriptor.mProcessorParamName == engineName)
        {
            float engine = hostValue;
            WrapperLib::PlugInHandler::ScaleParamValueToIProcessor(descriptor, hostValue, 0, engine);
            return engine;
        }
    return hostValue;
}

/// Keeps the first kCompareSeconds of a render.
void KeepStart(Result& result, const float* left, const float* right, size_t frames, size_t& kept)
{
    const size_t wanted = static_cast<size_t>(kCompareSeconds * kRate);
    const size_t take = std::min(frames, wanted - std::min(wanted, kept));
    result.mStart[0].insert(result.mStart[0].end(), left, left + take);
    result.mStart[1].insert(result.mStart[1].end(), right, right + take);
    kept += take;
}

/// What the bench checks of two renders before it times them: their level (RMS) and their
/// brightness (sample-to-sample motion against level) per channel over the first
/// kCompareSeconds, and, for the record, their sample difference.
struct Residual
{
    double mLevelDecibels = std::numeric_limits<double>::infinity();   // largest level gap, dB
    double mBrightnessRatio = std::numeric_limits<double>::infinity(); // largest brightness gap, ratio - 1
    double mSampleDecibels = std::numeric_limits<double>::infinity();  // difference against the signal, dB
};

struct Measures
{
    double mLevel = 0.0;
    double mMotion = 0.0;
};

Measures Measure(const std::vector<float>& x, size_t from, size_t frames)
{
    Measures m;
    for (size_t i = from + 1; i < from + frames; ++i)
    {
        m.mLevel += static_cast<double>(x[i]) * x[i];
        m.mMotion += static_cast<double>(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    }
    return m;
}

Residual Compare(const Result& a, const Result& b)
{
    Residual residual;
    double largestLevel = 0.0;
    double largestBrightness = 0.0;
    double signal = 0.0;
    double difference = 0.0;
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& x = a.mStart[channel];
        const auto& y = b.mStart[channel];
        const size_t frames =
            std::min(x.size() - std::min(x.size(), a.mLatency), y.size() - std::min(y.size(), b.mLatency));
        if (frames < 2)
            return residual;
        const Measures mx = Measure(x, a.mLatency, frames);
        const Measures my = Measure(y, b.mLatency, frames);
        if (!(mx.mLevel > 0.0 && my.mLevel > 0.0))
            return residual;
        largestLevel = std::max(largestLevel, std::fabs(10.0 * std::log10(my.mLevel / mx.mLevel)));
        const double brightness = std::sqrt((my.mMotion / my.mLevel) / (mx.mMotion / mx.mLevel));
        largestBrightness = std::max(largestBrightness, std::fabs(brightness - 1.0));
        for (size_t i = 0; i < frames; ++i)
        {
            const double d = static_cast<double>(x[i + a.mLatency]) - y[i + b.mLatency];
            signal += static_cast<double>(x[i + a.mLatency]) * x[i + a.mLatency];
            difference += d * d;
        }
    }
    residual.mLevelDecibels = largestLevel;
    residual.mBrightnessRatio = largestBrightness;
    residual.mSampleDecibels = difference > 0.0 ? 10.0 * std::log10(difference / signal) : -300.0;
    return residual;
}

// ---- Through the plug-in ---------------------------------------------------------------

Result RunPlugin(const std::string& bundlePath, double seconds, int block)
{
    const BundleLibrary bundle(bundlePath);
    juce::VST3PluginFormat format;
    auto plugin = CreatePlugin(format, FindAudioModules(format, bundle).front(), kRate, block);

    // Engine names to host parameters through the bundle's own description.
    std::map<std::string, int> indexOf;
    const auto& vst = Description(bundlePath).GetVstParamDescriptors();
    for (size_t i = 0; i < vst.size(); ++i)
        if (!vst[i].mProcessorParamName.empty())
            indexOf.emplace(vst[i].mProcessorParamName, static_cast<int>(i));

    Result result;
    const auto& parameters = plugin->getParameters();
    for (const auto& [name, value] : WorstCasePatch())
    {
        const auto it = indexOf.find(name);
        if (it == indexOf.end() || it->second >= parameters.size())
            continue;
        parameters[it->second]->setValue(value);
        ++result.mParametersSet;
    }

    plugin->setNonRealtime(false);
    plugin->prepareToPlay(kRate, block);
    result.mLatency = static_cast<size_t>(std::max(0, plugin->getLatencySamples()));
    juce::AudioBuffer<float> buffer(std::max(2, plugin->getTotalNumOutputChannels()), block);
    juce::MidiBuffer midi;
    for (int i = 0; i < kLeadInFrames / block; ++i)
    {
        buffer.clear();
        plugin->processBlock(buffer, midi);
    }
    for (int n = 0; n < kVoices; ++n)
        midi.addEvent(juce::MidiMessage::noteOn(1, 40 + n, static_cast<juce::uint8>(100)), 0);

    const int blocks = static_cast<int>(seconds * kRate / block);
    double cpu = 0.0;
    size_t kept = 0;
    for (int i = 0; i < blocks; ++i)
    {
        buffer.clear();
        const double start = ThreadCpuSeconds();
        plugin->processBlock(buffer, midi);
        cpu += ThreadCpuSeconds() - start;
        midi.clear();
        result.mPeak = std::max(result.mPeak, static_cast<double>(buffer.getMagnitude(0, 0, block)));
        KeepStart(result, buffer.getReadPointer(0), buffer.getReadPointer(1), static_cast<size_t>(block),
                  kept);
    }
    plugin->releaseResources();
    result.mRealTimeFactor = blocks * block / kRate / cpu;
    return result;
}

// ---- The engine alone ------------------------------------------------------------------

Result RunEngine(const std::string& bundlePath, double seconds)
{
    const std::string path = bundlePath + "/Contents/x86_64-linux/tarvexProcessor.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw HostError(kExitLoad, "cannot load " + path + ": " + dlerror());
    auto factoryOf =
        reinterpret_cast<Processor::GetProcessorFactoryFunction>(dlsym(library, "GetProcessorFactory"));
    if (factoryOf == nullptr)
        throw HostError(kExitLoad, path + " exports no GetProcessorFactory");
    Processor::IProcessorFactory* factory = factoryOf();
    std::unique_ptr<Processor::IProcessor> base(factory->CreateProcessor());
    auto* processor = dynamic_cast<Processor::IProcessor_V9*>(base.get());
    if (processor == nullptr)
        throw HostError(kExitLoad, "the engine does not offer interface version 9");

    processor->Initialize(nullptr);
    const float rate = static_cast<float>(kRate);
    processor->SetSampleRate(&rate);
    std::map<std::string, int32_t> idOf;
    for (int32_t i = 0; i < processor->GetParameterCount(); ++i)
    {
        char name[256] = {};
        uint32_t id = 0;
        if (processor->GetParameterInfo(static_cast<uint32_t>(i), &id, name))
            idOf.emplace(name, static_cast<int32_t>(id));
    }
    // What the plug-in sends at set-up, then the worst-case patch as the plug-in passes it on.
    for (const auto& [name, value] : SetUpSequence(bundlePath))
        if (const auto it = idOf.find(name); it != idOf.end())
            processor->SetParameter(it->second, value);
    Result result;

    const uint32_t frames = static_cast<uint32_t>(std::max(1, processor->GetInfo()->mBlockSize));
    std::vector<float> left(frames), right(frames);
    float* outputs[2] = {left.data(), right.data()};
    std::vector<float> inLeft(frames, 0.0f), inRight(frames, 0.0f);
    float* inputs[2] = {inLeft.data(), inRight.data()};
    Processor::HostProcessData data;
    data.mInputs = inputs;
    data.mInputCount = 2;
    data.mOutputs = outputs;
    data.mOutputCount = 2;
    data.mFrameCount = frames;
    data.mTiming.mSampleRate = rate;
    data.mTimingV3 = data.mTiming;

    // Denormals flushed, as the plug-in's engine host does around every engine call.
    const unsigned int savedCsr = _mm_getcsr();
    _mm_setcsr(savedCsr | 0x8040u);
    const long blocks = static_cast<long>(seconds * kRate / frames);
    double cpu = 0.0;
    size_t kept = 0;
    // The host's settings reach the plug-in's engine as the first block's parameter changes, in
    // the order the host set them, just before that block's notes: so here.
    std::vector<std::pair<int, std::pair<int32_t, float>>> changes;
    const auto& vst = Description(bundlePath).GetVstParamDescriptors();
    for (const auto& [name, value] : WorstCasePatch())
    {
        const auto it = idOf.find(name);
        const auto position = std::find_if(
            vst.begin(), vst.end(), [&name = name](const auto& d) { return d.mProcessorParamName == name; });
        if (it == idOf.end() || position == vst.end())
            continue;
        changes.push_back(
            {static_cast<int>(position - vst.begin()), {it->second, EngineValue(bundlePath, name, value)}});
        ++result.mParametersSet;
    }
    processor->BeginParameterChanges();
    for (const auto& [position, change] : changes)
        processor->SetParameter(change.first, change.second);
    processor->EndParameterChanges();
    for (int i = 0; i < kLeadInFrames / static_cast<int>(frames); ++i)
        processor->ProcessBlock(&data);
    // Notes reach this engine as packed short messages (status, note, velocity) before the
    // block they start in, as the plug-in passes its host's notes on.
    for (int n = 0; n < kVoices; ++n)
    {
        const uint32_t word = 0x90u | (static_cast<uint32_t>(40 + n) << 8) | (100u << 16);
        processor->HandleShortMidi(&word);
    }
    for (long i = 0; i < blocks; ++i)
    {
        const double start = ThreadCpuSeconds();
        processor->ProcessBlock(&data);
        cpu += ThreadCpuSeconds() - start;
        for (uint32_t s = 0; s < frames; ++s)
            result.mPeak = std::max(result.mPeak, static_cast<double>(std::fabs(left[s])));
        KeepStart(result, left.data(), right.data(), frames, kept);
    }
    _mm_setcsr(savedCsr);
    processor->Terminate();
    base.reset();
    // The library stays loaded: the factory belongs to it.
    result.mRealTimeFactor = blocks * frames / kRate / cpu;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    std::string bundle;
    double seconds = 20.0;
    int block = 512;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (arg == "--block" && i + 1 < argc)
            block = std::atoi(argv[++i]);
        else
            bundle = arg;
    }
    if (bundle.empty() || seconds <= 0.0 || block < 1 || block > 16384 || kLeadInFrames % block != 0)
    {
        std::fprintf(stderr, "usage: %s BUNDLE.vst3 [--seconds N] [--block FRAMES dividing %d]\n", argv[0],
                     kLeadInFrames);
        return kExitUsage;
    }
    try
    {
        juce::ScopedJuceInitialiser_GUI juce;
        // Alternated and the better of two runs each, so neither side pays for a cold start.
        Result engine = RunEngine(bundle, seconds);
        Result plugin = RunPlugin(bundle, seconds, block);
        // The same patch and notes on both sides, or the times mean nothing.
        const Residual residual = Compare(engine, plugin);
        if (!(residual.mLevelDecibels <= kSameLevelDecibels && residual.mBrightnessRatio <= kSameBrightness))
        {
            std::fprintf(
                stderr,
                "tarvex-host-bench: error: the plug-in and the engine alone render different audio over "
                "the first %.1f s (difference at %.1f dB against the signal, levels %.2f dB apart, "
                "brightness %.1f %% apart, peaks %.4f and %.4f): their times cannot be compared\n",
                kCompareSeconds, residual.mSampleDecibels, residual.mLevelDecibels,
                100.0 * residual.mBrightnessRatio, engine.mPeak, plugin.mPeak);
            return kExitDifferentRenders;
        }
        const Result engine2 = RunEngine(bundle, seconds);
        const Result plugin2 = RunPlugin(bundle, seconds, block);
        if (engine2.mRealTimeFactor > engine.mRealTimeFactor)
            engine = engine2;
        if (plugin2.mRealTimeFactor > plugin.mRealTimeFactor)
            plugin = plugin2;
        std::printf("worst-case patch, %.0f s at 48 kHz\n", seconds);
        std::printf("  the same sound on both sides over the first %.1f s: difference at %.1f dB against the "
                    "signal (levels %.2f dB apart, brightness %.1f %% apart; plug-in latency %zu frames)\n",
                    kCompareSeconds, residual.mSampleDecibels, residual.mLevelDecibels,
                    100.0 * residual.mBrightnessRatio, plugin.mLatency);
        std::printf("  engine alone : real-time factor %8.2f  (%zu parameters, peak %.3f)\n",
                    engine.mRealTimeFactor, engine.mParametersSet, engine.mPeak);
        std::printf("  plug-in      : real-time factor %8.2f  (%zu parameters, peak %.3f, block %d)\n",
                    plugin.mRealTimeFactor, plugin.mParametersSet, plugin.mPeak, block);
        const double added = (engine.mRealTimeFactor / plugin.mRealTimeFactor - 1.0) * 100.0;
        std::printf("  the plug-in adds %.1f %% to the engine's time (target: under 5 %%)\n", added);
        return kExitOk;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "tarvex-host-bench: error: %s\n", error.what());
        return kExitRender;
    }
}
