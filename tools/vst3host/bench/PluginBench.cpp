// tarvex-host-bench: the cost of the plug-in around its engine. Plays the
// engine's worst-case patch (32 held voices, audio-rate filter modulation,
// high-quality ring modulator, sequencer, all effects) for a number of
// seconds at 48 kHz, once through the plug-in bundle in a VST3 host (blocks
// of 512 frames) and once through the engine library alone (its own block
// size per call), and prints both real-time factors (seconds of audio per
// second of the rendering thread's CPU time) and what the plug-in adds.
//
//   tarvex-host-bench BUNDLE.vst3 [--seconds N] [--block FRAMES]
//
// Each side runs twice, alternated; the better run of each is reported.

#include "tools/vst3host/BundleLibrary.h"
#include "tools/vst3host/HostError.h"
#include "tools/vst3host/PluginLoader.h"

#include "processor/include/processor/ProcessorInterface.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/QuenmarProcessor/ContentLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <dlfcn.h>
#include <xmmintrin.h>
#include <time.h>

#include <cstdio>
#include <cstring>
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

/// The engine's worst-case patch, by engine parameter name, in the order it is set.
std::vector<std::pair<std::string, float>> WorstCasePatch()
{
    std::vector<std::pair<std::string, float>> patch = {
        {"MONO_UNI_POLY", 0.0f},        {"NBR_VOICES", 1.0f},          {"CHOIX_TRIGG_ENVELOPPES", 1.0f},
        {"SUSTAIN_ENVELOPPE1", 0.8f},   {"TYPE_FILTER", 1.0f},         {"RESONANCE_FILTER", 0.8f},
        {"AMOUNT_FM3_FILTER", 0.5f},    {"LEVEL_NOISE", 0.5f},         {"CUTOFFF_NOISE", 0.5f},
        {"AMOUNT_AUDIO1_RINGMOD", 1.0f}, {"AMOUNT_AUDIO2_RINGMOD", 1.0f}, {"SELECT_HQ_RINGMOD", 1.0f},
        {"AMOUNT_PWM_OSC2", 0.3f},      {"AMOUNT_FM2_OSC1", 0.2f},     {"LEVEL_SAMPLE_HOLD", 1.0f},
        {"SYNCHRO_OSC1", 1.0f},         {"SKIP_RESET_SEQUENCEUR", 0.5f}, {"IN_FM4_OSC3", Source(50)},
        {"AMOUNT_FM4_OSC3", 1.0f},      {"ON_OFF_SEQUENCEUR", 1.0f},   {"IN_1_VOLTAGE_PROCESSOR", Source(43)},
        {"LAG_1_2_VOLTAGE_PROCESSOR", 0.3f}, {"IN_FM1_FILTER", Source(31)}, {"AMOUNT_FM1_FILTER", 0.3f},
        {"TRAPPE_EFFETS", 1.0f},        {"DRY_WET_CHORUS", 0.5f},      {"DRY_WET_DELAY", 0.5f},
        {"AMOUNT_LEFT_REVERB", 0.5f},   {"AMOUNT_RIGHT_REVERB", 0.5f},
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
};

// ---- Through the plug-in ---------------------------------------------------------------

Result RunPlugin(const std::string& bundlePath, double seconds, int block)
{
    const BundleLibrary bundle(bundlePath);
    juce::VST3PluginFormat format;
    auto plugin = CreatePlugin(format, FindAudioModules(format, bundle).front(), kRate, block);

    // Engine names to host parameters through the bundle's own description
    // (read once: the descriptions are kept for the process).
    static std::map<std::string, int> indexOf;
    if (indexOf.empty())
    {
        const std::string description = bundle.GetBundlePath() + "/Contents/Resources/Tarvex3.xml";
        WrapperLib::ContentLoader loader(5, true, {});
        loader.SetPath(description);
        if (loader.ReadContent("") != WrapperLib::ContentLoader::kRead)
            throw HostError(kExitLoad, "cannot read " + description);
        const auto& vst = WrapperLib::GetInstrumentParamDesc(5)->GetVstParamDescriptors();
        for (size_t i = 0; i < vst.size(); ++i)
            if (!vst[i].mProcessorParamName.empty())
                indexOf.emplace(vst[i].mProcessorParamName, static_cast<int>(i));
    }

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
    juce::AudioBuffer<float> buffer(std::max(2, plugin->getTotalNumOutputChannels()), block);
    juce::MidiBuffer midi;
    for (int n = 0; n < kVoices; ++n)
        midi.addEvent(juce::MidiMessage::noteOn(1, 40 + n, static_cast<juce::uint8>(100)), 0);

    const int blocks = static_cast<int>(seconds * kRate / block);
    double cpu = 0.0;
    for (int i = 0; i < blocks; ++i)
    {
        buffer.clear();
        const double start = ThreadCpuSeconds();
        plugin->processBlock(buffer, midi);
        cpu += ThreadCpuSeconds() - start;
        midi.clear();
        result.mPeak = std::max(result.mPeak, static_cast<double>(buffer.getMagnitude(0, 0, block)));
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
    auto factoryOf = reinterpret_cast<Processor::GetProcessorFactoryFunction>(dlsym(library, "GetProcessorFactory"));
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
    // Every parameter is sent once, as a host does when it sets a slot up.
    std::map<std::string, int32_t> idOf;
    for (int32_t i = 0; i < processor->GetParameterCount(); ++i)
    {
        char name[256] = {};
        uint32_t id = 0;
        if (!processor->GetParameterInfo(static_cast<uint32_t>(i), &id, name))
            continue;
        idOf.emplace(name, static_cast<int32_t>(id));
        float value = 0.0f;
        if (processor->GetParameter(static_cast<int32_t>(id), &value))
            processor->SetParameter(static_cast<int32_t>(id), value);
    }
    Result result;
    for (const auto& [name, value] : WorstCasePatch())
    {
        const auto it = idOf.find(name);
        if (it == idOf.end())
            continue;
        processor->SetParameter(it->second, value);
        ++result.mParametersSet;
    }

    const uint32_t frames = static_cast<uint32_t>(std::max(1, processor->GetInfo()->mBlockSize));
    std::vector<float> left(frames), right(frames);
    float* outputs[2] = {left.data(), right.data()};
    // Notes reach this engine as packed short messages: status, note, velocity.
    for (int n = 0; n < kVoices; ++n)
    {
        const uint32_t word = 0x90u | (static_cast<uint32_t>(40 + n) << 8) | (100u << 16);
        processor->HandleShortMidi(&word);
    }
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
    for (long i = 0; i < blocks; ++i)
    {
        const double start = ThreadCpuSeconds();
        processor->ProcessBlock(&data);
        cpu += ThreadCpuSeconds() - start;
        for (uint32_t s = 0; s < frames; ++s)
            result.mPeak = std::max(result.mPeak, static_cast<double>(std::fabs(left[s])));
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
    if (bundle.empty() || seconds <= 0.0 || block < 1 || block > 16384)
    {
        std::fprintf(stderr, "usage: %s BUNDLE.vst3 [--seconds N] [--block FRAMES]\n", argv[0]);
        return kExitUsage;
    }
    try
    {
        juce::ScopedJuceInitialiser_GUI juce;
        // Alternated and the better of two runs each, so neither side pays for a cold start.
        Result engine = RunEngine(bundle, seconds);
        Result plugin = RunPlugin(bundle, seconds, block);
        const Result engine2 = RunEngine(bundle, seconds);
        const Result plugin2 = RunPlugin(bundle, seconds, block);
        if (engine2.mRealTimeFactor > engine.mRealTimeFactor)
            engine = engine2;
        if (plugin2.mRealTimeFactor > plugin.mRealTimeFactor)
            plugin = plugin2;
        std::printf("worst-case patch, %.0f s at 48 kHz\n", seconds);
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
