// tarvex-host-bench: the engine's speed where users meet it, through the
// plug-in bundle in a VST3 host, beside the engine library alone in the same
// run. Each case plays a patch at 48 kHz for a number of seconds, through the
// plug-in (host blocks of 44 frames unless told) and through the engine alone
// (its own block size per call), and prints both real-time factors (seconds of
// audio per second of the rendering thread's CPU time), the share of a core
// they take, and what the plug-in adds per host block: in all, in its own
// process call (the bench calling it straight, with a process record of its
// own, beside the same blocks through the host) and in the host around it.
//
// Both sides play the same patch and the same notes, and before any figure is
// printed the two renders are compared sample by sample over the first second:
// when they differ (through the host or called straight) the bench fails
// (exit code 5), since the times of two different renders cannot be
// compared. For that the engine alone is driven
// with the calls the plug-in's engine receives, in their order (see
// RunEngine): the engine's detune spread and the oscillators' and the noise's
// chaotic generators carry the history of those calls into the sound.
//
//   tarvex-host-bench BUNDLE.vst3 [--case typical|idle|worst|everything|all]
//                     [--seconds N] [--rounds N] [--block FRAMES]
//
// The machine may be busy: each round runs both sides, alternating which goes
// first, and the median and best of the rounds are printed for each side. A
// case whose plug-in median misses its target ends the run with exit code 6.
// The plug-in's extra per block is a difference of a few per cent of a block's
// time, which two such runs drift more than: it is measured with the engine
// alone and two plug-in instances (through the host and called straight)
// rendering in step on one thread and one core, each block timed on every
// side in turn, with fresh instances each round, and printed as the median of
// the paired differences of all rounds, with the interquartile range of the
// plug-in's own ("own IQR"). Those renders are checked against each other too.

#include "BundleLibrary.h"
#include "HostError.h"
#include "PluginLoader.h"

#include "processor/ProcessorInterface.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <dlfcn.h>
#include <sched.h>
#include <xmmintrin.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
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
/// How far below the signal the two renders' sample difference must lie. The engine renders
/// the same samples on both sides when it gets the same calls; a looser check would let two
/// different patches through (a host parameter mapped to the wrong engine parameter once
/// rendered 2 dB apart yet within a level check).
constexpr double kSameSamplesDecibels = -60.0;
/// The engine's sample rate before the host's arrives (the plug-in builds its engine at it).
constexpr float kEngineDefaultRate = 44100.0f;
constexpr int kExitDifferentRenders = 5;
constexpr int kExitBelowTarget = 6;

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

using Patch = std::vector<std::pair<std::string, float>>;

/// Three oscillators into the ladder filter, both envelopes at work, chorus, delay and reverb,
/// as host (normalized) values by engine parameter name: the patch most sounds are made of.
Patch TypicalPatch()
{
    return {
        {"MONO_UNI_POLY", 0.0f},        {"NBR_VOICES", 1.0f},           {"CHOIX_TRIGG_ENVELOPPES", 1.0f},
        {"SUSTAIN_ENVELOPPE1", 0.8f},   {"TYPE_FILTER", 1.0f},          {"RESONANCE_FILTER", 0.5f},
        {"AMOUNT_AUDIO2_FILTER", 1.0f}, {"AMOUNT_AUDIO3_FILTER", 0.6f}, {"AMOUNT_AUDIO4_FILTER", 0.6f},
        {"AMOUNT_FM2_FILTER", 0.3f},    {"TRAPPE_EFFETS", 1.0f},        {"DRY_WET_CHORUS", 0.5f},
        {"DRY_WET_DELAY", 0.5f},        {"AMOUNT_LEFT_REVERB", 0.5f},   {"AMOUNT_RIGHT_REVERB", 0.5f},
    };
}

/// The ladder filter swept at audio rate, the high-quality ring modulator, the sequencer
/// running and playing oscillator 1, chorus, delay and reverb.
Patch WorstPatch()
{
    return {
        {"MONO_UNI_POLY", 0.0f},         {"NBR_VOICES", 1.0f},           {"CHOIX_TRIGG_ENVELOPPES", 1.0f},
        {"SUSTAIN_ENVELOPPE1", 0.8f},    {"TYPE_FILTER", 1.0f},          {"RESONANCE_FILTER", 0.8f},
        {"AMOUNT_FM3_FILTER", 0.5f},     {"AMOUNT_AUDIO1_FILTER", 0.6f}, {"AMOUNT_AUDIO1_RINGMOD", 1.0f},
        {"AMOUNT_AUDIO2_RINGMOD", 1.0f}, {"SELECT_HQ_RINGMOD", 1.0f},    {"SKIP_RESET_SEQUENCEUR", 0.5f},
        {"IN_FM3_OSC1", Source(50)},     {"AMOUNT_FM3_OSC1", 0.5f},      {"ON_OFF_SEQUENCEUR", 1.0f},
        {"TRAPPE_EFFETS", 1.0f},         {"DRY_WET_CHORUS", 0.5f},       {"DRY_WET_DELAY", 0.5f},
        {"AMOUNT_LEFT_REVERB", 0.5f},    {"AMOUNT_RIGHT_REVERB", 0.5f},
    };
}

/// The worst case with every other module at work too: all five filter inputs, oscillator 1
/// hard-synced with sample-and-hold FM, oscillator 2's width swept by the noise, the sequencer
/// on oscillator 3, and a lagged voltage-processor section on the filter.
Patch EverythingPatch()
{
    Patch patch = WorstPatch();
    for (int i = 1; i <= 5; ++i)
        patch.emplace_back("AMOUNT_AUDIO" + std::to_string(i) + "_FILTER", 0.6f);
    const Patch more = {
        {"LEVEL_NOISE", 0.5f},
        {"CUTOFFF_NOISE", 0.5f},
        {"AMOUNT_PWM_OSC2", 0.3f},
        {"AMOUNT_FM2_OSC1", 0.2f},
        {"LEVEL_SAMPLE_HOLD", 1.0f},
        {"SYNCHRO_OSC1", 1.0f},
        {"IN_FM4_OSC3", Source(50)},
        {"AMOUNT_FM4_OSC3", 1.0f},
        {"IN_1_VOLTAGE_PROCESSOR", Source(43)},
        {"LAG_1_2_VOLTAGE_PROCESSOR", 0.3f},
        {"IN_FM1_FILTER", Source(31)},
        {"AMOUNT_FM1_FILTER", 0.3f},
    };
    patch.insert(patch.end(), more.begin(), more.end());
    return patch;
}

struct BenchCase
{
    const char* mName;
    Patch (*mPatch)();
    int mVoices;          // held notes, 0 for none
    double mTargetFactor; // real-time factor the plug-in must reach
};

constexpr double kIdleTargetFactor = 1.0 / 0.003; // 0.3 % of a core

const BenchCase kCases[] = {
    {"typical", TypicalPatch, kVoices, 30.0},
    {"idle", TypicalPatch, 0, kIdleTargetFactor},
    {"worst", WorstPatch, kVoices, 15.0},
    {"everything", EverythingPatch, kVoices, 10.0},
};

struct Result
{
    double mRealTimeFactor = 0.0;
    double mCpuSeconds = 0.0;
    long mHostBlocks = 0; // calls the timed stretch took on this side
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
    if (kept == 0)
        for (auto& channel : result.mStart)
            channel.reserve(wanted);
    result.mStart[0].insert(result.mStart[0].end(), left, left + take);
    result.mStart[1].insert(result.mStart[1].end(), right, right + take);
    kept += take;
}

/// The largest magnitude of the kept start, for the record.
void KeepPeak(Result& result)
{
    for (const auto& channel : result.mStart)
        for (const float x : channel)
            result.mPeak = std::max(result.mPeak, static_cast<double>(std::fabs(x)));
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
        for (size_t i = 0; i < frames; ++i)
        {
            const double d = static_cast<double>(x[i + a.mLatency]) - y[i + b.mLatency];
            signal += static_cast<double>(x[i + a.mLatency]) * x[i + a.mLatency];
            difference += d * d;
        }
        const Measures mx = Measure(x, a.mLatency, frames);
        const Measures my = Measure(y, b.mLatency, frames);
        if (mx.mLevel > 0.0 && my.mLevel > 0.0)
        {
            largestLevel = std::max(largestLevel, std::fabs(10.0 * std::log10(my.mLevel / mx.mLevel)));
            const double brightness = std::sqrt((my.mMotion / my.mLevel) / (mx.mMotion / mx.mLevel));
            largestBrightness = std::max(largestBrightness, std::fabs(brightness - 1.0));
        }
        else if (mx.mLevel > 0.0 || my.mLevel > 0.0)
            return residual; // one side silent, the other not
    }
    residual.mLevelDecibels = largestLevel;
    residual.mBrightnessRatio = largestBrightness;
    // Two silent renders are the same; a difference against silence is not.
    if (difference == 0.0)
        residual.mSampleDecibels = -300.0;
    else if (signal > 0.0)
        residual.mSampleDecibels = 10.0 * std::log10(difference / signal);
    return residual;
}

// ---- Through the plug-in ---------------------------------------------------------------

/// The host parameters by the engine parameter they are bound to. A host lists a plug-in's
/// parameters in the tree of its units, not in the plug-in's own order, so the VST3 parameter
/// ID (the descriptor's position, for the first slot) is what names a descriptor, never the
/// position in the host's list.
std::map<std::string, juce::AudioProcessorParameter*> HostParameters(const std::string& bundlePath,
                                                                     juce::AudioPluginInstance& plugin)
{
    std::map<std::string, juce::AudioProcessorParameter*> parameterOf;
    const auto& vst = Description(bundlePath).GetVstParamDescriptors();
    for (auto* parameter : plugin.getParameters())
    {
        const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter);
        if (hosted == nullptr)
            continue;
        const juce::String id = hosted->getParameterID();
        const int position = id.getIntValue();
        if (juce::String(position) != id || position < 0 || static_cast<size_t>(position) >= vst.size())
            continue;
        const std::string& name = vst[static_cast<size_t>(position)].mProcessorParamName;
        if (!name.empty())
            parameterOf.emplace(name, parameter);
    }
    return parameterOf;
}

/// How the timed blocks reach the plug-in: through the host's own processing call, or straight
/// into the plug-in's process call with a process record of the bench's own. The second leaves
/// out what the host does around the call (JUCE's walks the change flags of every one of the
/// plug-in's parameters each block), so the two together part the plug-in's own time per block
/// from its host's.
enum class Call
{
    kThroughHost,
    kDirect,
};

/// The note-ons of the first timed block, as the host's event list carries them.
class NoteEvents : public Steinberg::Vst::IEventList
{
public:
    void Add(int pitch, float velocity)
    {
        Steinberg::Vst::Event e{};
        e.type = Steinberg::Vst::Event::kNoteOnEvent;
        e.noteOn.pitch = static_cast<Steinberg::int16>(pitch);
        e.noteOn.velocity = velocity;
        e.noteOn.noteId = -1;
        if (mCount < kCapacity)
            mEvents[mCount++] = e;
    }
    void Clear() { mCount = 0; }

    Steinberg::int32 PLUGIN_API getEventCount() override { return mCount; }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        if (index < 0 || index >= mCount)
            return Steinberg::kInvalidArgument;
        e = mEvents[index];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event&) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    static constexpr Steinberg::int32 kCapacity = 128;
    Steinberg::Vst::Event mEvents[kCapacity] = {};
    Steinberg::int32 mCount = 0;
};

/// No parameter changes: the timed blocks change none.
class NoChanges : public Steinberg::Vst::IParameterChanges
{
public:
    Steinberg::int32 PLUGIN_API getParameterCount() override { return 0; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32) override
    {
        return nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID&,
                                                                  Steinberg::int32& index) override
    {
        index = -1;
        return nullptr;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

/// The plug-in's process call with the bench's own record: the host's buses (silent inputs, the
/// host's output buffer), the host's context with no play head, the notes and no changes.
class DirectCall
{
public:
    DirectCall(juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer, int block)
    {
        using namespace Steinberg::Vst;
        auto* component = static_cast<IComponent*>(plugin.getPlatformSpecificData());
        void* processor = nullptr;
        if (component == nullptr ||
            component->queryInterface(IAudioProcessor::iid, &processor) != Steinberg::kResultOk ||
            processor == nullptr)
            throw HostError(kExitLoad, "the plug-in offers no audio processor to call");
        mProcessor = static_cast<IAudioProcessor*>(processor);
        for (int32_t bus = 0; bus < component->getBusCount(kAudio, kInput); ++bus)
        {
            BusInfo info{};
            component->getBusInfo(kAudio, kInput, bus, info);
            mSilence.emplace_back(static_cast<size_t>(block), 0.0f);
            mInputPointers.emplace_back(static_cast<size_t>(std::max(info.channelCount, 0)),
                                        mSilence.back().data());
        }
        for (auto& pointers : mInputPointers)
        {
            AudioBusBuffers bus{};
            bus.numChannels = static_cast<Steinberg::int32>(pointers.size());
            bus.channelBuffers32 = pointers.data();
            mInputs.push_back(bus);
        }
        mOutput.numChannels = 2;
        mOutput.channelBuffers32 = const_cast<float**>(buffer.getArrayOfWritePointers());
        mContext.sampleRate = kRate;
        mData.processMode = kRealtime;
        mData.symbolicSampleSize = kSample32;
        mData.numSamples = block;
        mData.numInputs = static_cast<Steinberg::int32>(mInputs.size());
        mData.numOutputs = 1;
        mData.inputs = mInputs.empty() ? nullptr : mInputs.data();
        mData.outputs = &mOutput;
        mData.inputParameterChanges = &mNoChanges;
        mData.inputEvents = &mNotes;
        mData.processContext = &mContext;
    }
    ~DirectCall() { mProcessor->release(); }
    DirectCall(const DirectCall&) = delete;
    DirectCall& operator=(const DirectCall&) = delete;

    NoteEvents& Notes() { return mNotes; }
    void Process()
    {
        mOutput.silenceFlags = 0;
        mProcessor->process(mData);
    }

private:
    Steinberg::Vst::IAudioProcessor* mProcessor = nullptr;
    std::vector<std::vector<float>> mSilence;
    std::vector<std::vector<float*>> mInputPointers;
    std::vector<Steinberg::Vst::AudioBusBuffers> mInputs;
    Steinberg::Vst::AudioBusBuffers mOutput{};
    Steinberg::Vst::ProcessContext mContext{};
    Steinberg::Vst::ProcessData mData{};
    NoteEvents mNotes;
    NoChanges mNoChanges;
};

/// One plug-in instance set up for a case: the patch set through its host parameters, prepared,
/// past the lead-in, with the case's notes waiting for the first block it renders.
class PluginSide
{
public:
    PluginSide(const std::string& bundlePath, const BenchCase& c, int block, Call call)
        : mBundle(bundlePath),
          mPlugin(CreatePlugin(mFormat, FindAudioModules(mFormat, mBundle).front(), kRate, block))
    {
        const auto parameterOf = HostParameters(bundlePath, *mPlugin);
        for (const auto& [name, value] : c.mPatch())
        {
            const auto it = parameterOf.find(name);
            if (it == parameterOf.end())
                throw HostError(kExitUsage, std::string("the plug-in has no parameter bound to ") + name);
            it->second->setValue(value);
            ++mResult.mParametersSet;
        }
        mPlugin->setNonRealtime(false);
        mPlugin->prepareToPlay(kRate, block);
        mResult.mLatency = static_cast<size_t>(std::max(0, mPlugin->getLatencySamples()));
        mBuffer.setSize(std::max(2, mPlugin->getTotalNumOutputChannels()), block);
        for (int i = 0; i < kLeadInFrames / block; ++i)
        {
            mBuffer.clear();
            mPlugin->processBlock(mBuffer, mMidi);
        }
        if (call == Call::kDirect)
            mDirect = std::make_unique<DirectCall>(*mPlugin, mBuffer, block);
        for (int n = 0; n < c.mVoices; ++n)
        {
            const auto on = juce::MidiMessage::noteOn(1, 40 + n, static_cast<juce::uint8>(100));
            mMidi.addEvent(on, 0);
            if (mDirect)
                mDirect->Notes().Add(40 + n, on.getFloatVelocity());
        }
    }
    ~PluginSide()
    {
        mDirect.reset();
        mPlugin->releaseResources();
    }
    PluginSide(const PluginSide&) = delete;
    PluginSide& operator=(const PluginSide&) = delete;

    int Frames() const { return mBuffer.getNumSamples(); }
    /// Silent inputs for the next block: the bench's work, not the plug-in's.
    void Clear() { mBuffer.clear(); }
    /// One host block, through the host or straight into the plug-in's process call.
    void Render()
    {
        if (mDirect)
        {
            mDirect->Process();
            mDirect->Notes().Clear();
        }
        else
        {
            mPlugin->processBlock(mBuffer, mMidi);
            mMidi.clear();
        }
    }
    void Keep(size_t& kept)
    {
        KeepStart(mResult, mBuffer.getReadPointer(0), mBuffer.getReadPointer(1),
                  static_cast<size_t>(Frames()), kept);
    }
    Result& GetResult() { return mResult; }

private:
    BundleLibrary mBundle;
    juce::VST3PluginFormat mFormat;
    std::unique_ptr<juce::AudioPluginInstance> mPlugin;
    juce::AudioBuffer<float> mBuffer;
    juce::MidiBuffer mMidi;
    std::unique_ptr<DirectCall> mDirect;
    Result mResult;
};

/// The real-time factor and CPU time of a stretch of blocks.
void Finish(Result& result, double cpu, long blocks, int frames)
{
    KeepPeak(result);
    result.mCpuSeconds = cpu;
    result.mHostBlocks = blocks;
    result.mRealTimeFactor = static_cast<double>(blocks) * frames / kRate / cpu;
}

Result RunPlugin(const std::string& bundlePath, const BenchCase& c, double seconds, int block,
                 Call call = Call::kThroughHost)
{
    PluginSide side(bundlePath, c, block, call);
    const long blocks = static_cast<long>(seconds * kRate / block);
    size_t kept = 0;
    // One clock reading for the whole stretch: a reading per block costs about as much as an idle
    // engine block. What the loop does besides processing (clearing, keeping the first second)
    // is a few copies of one block.
    const double start = ThreadCpuSeconds();
    for (long i = 0; i < blocks; ++i)
    {
        side.Clear();
        side.Render();
        side.Keep(kept);
    }
    const double cpu = ThreadCpuSeconds() - start;
    Result result = std::move(side.GetResult());
    Finish(result, cpu, blocks, block);
    return result;
}

// ---- The engine alone ------------------------------------------------------------------

Processor::IProcessorFactory& EngineFactory(const std::string& bundlePath)
{
    // Loaded once and kept: the factory belongs to the library.
    static Processor::IProcessorFactory* factory = [&bundlePath]
    {
        const std::string path = bundlePath + "/Contents/x86_64-linux/.engine/tarvexProcessor";
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            throw HostError(kExitLoad, "cannot load " + path + ": " + dlerror());
        auto factoryOf =
            reinterpret_cast<Processor::GetProcessorFactoryFunction>(dlsym(library, "GetProcessorFactory"));
        if (factoryOf == nullptr)
            throw HostError(kExitLoad, path + " exports no GetProcessorFactory");
        return factoryOf();
    }();
    return *factory;
}

/// Denormals flushed while it lives, as the plug-in's engine host does around every engine call.
class FlushDenormals
{
public:
    FlushDenormals() : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | kFlushBits); }
    ~FlushDenormals() { _mm_setcsr(mSaved); }
    FlushDenormals(const FlushDenormals&) = delete;
    FlushDenormals& operator=(const FlushDenormals&) = delete;

private:
    static constexpr unsigned int kFlushBits = 0x8040u; // flush to zero, denormals are zero
    unsigned int mSaved;
};

/// The engine alone, driven as the plug-in's engine host drives it, call for call: the plug-in
/// builds its engine at the engine's default rate and sets it up twice (on creation and on
/// activation), each time after a reset; the host's rate arrives with its first preparation; the
/// host's parameter values reach the engine in VST3 parameter-ID order, once from the controller
/// (which the host tells of each value) and once with the first block's parameter changes.
/// The order matters: each voice-mode value continues the detune spread's sequence, and a
/// voice-mode or voice-count value releases the notes and stops the sequencer. Set up past the
/// lead-in, with the case's notes given for the first block it renders. Renders with denormals
/// flushed: a FlushDenormals must live around it.
class EngineSide
{
public:
    EngineSide(const std::string& bundlePath, const BenchCase& c)
    {
        mBase.reset(EngineFactory(bundlePath).CreateProcessor());
        mProcessor = dynamic_cast<Processor::IProcessor_V9*>(mBase.get());
        if (mProcessor == nullptr)
            throw HostError(kExitLoad, "the engine does not offer interface version 9");
        mProcessor->Initialize(nullptr);
        const auto idOf = ParameterIds();
        const auto setUp = SetUpSequence(bundlePath);
        for (int pass = 0; pass < 2; ++pass)
        {
            mProcessor->Reset();
            mProcessor->SetSampleRate(&kEngineDefaultRate);
            for (const auto& [name, value] : setUp)
                if (const auto it = idOf.find(name); it != idOf.end())
                    mProcessor->SetParameter(it->second, value);
        }
        mProcessor->SetSampleRate(&kRate32);
        SetPatch(bundlePath, c, idOf);
        SetUpBuffers();
        const FlushDenormals flush;
        for (int i = 0; i < kLeadInFrames / Frames(); ++i)
            Render();
        // Notes reach this engine as packed short messages (status, note, velocity) before the
        // block they start in, as the plug-in passes its host's notes on.
        for (int n = 0; n < c.mVoices; ++n)
        {
            const uint32_t word = 0x90u | (static_cast<uint32_t>(40 + n) << 8) | (100u << 16);
            mProcessor->HandleShortMidi(&word);
        }
    }
    ~EngineSide() { mProcessor->Terminate(); }
    EngineSide(const EngineSide&) = delete;
    EngineSide& operator=(const EngineSide&) = delete;

    int Frames() const { return static_cast<int>(mData.mFrameCount); }
    /// Nothing to clear: the engine's inputs stay silent.
    void Clear() {}
    void Render() { mProcessor->ProcessBlock(&mData); }
    void Keep(size_t& kept) { KeepStart(mResult, mLeft.data(), mRight.data(), mData.mFrameCount, kept); }
    Result& GetResult() { return mResult; }

private:
    static constexpr float kRate32 = static_cast<float>(kRate);

    std::map<std::string, int32_t> ParameterIds() const
    {
        std::map<std::string, int32_t> idOf;
        for (int32_t i = 0; i < mProcessor->GetParameterCount(); ++i)
        {
            char name[256] = {};
            uint32_t id = 0;
            if (mProcessor->GetParameterInfo(static_cast<uint32_t>(i), &id, name))
                idOf.emplace(name, static_cast<int32_t>(id));
        }
        return idOf;
    }

    /// The host's values by VST3 parameter ID, the last value of each, twice.
    void SetPatch(const std::string& bundlePath, const BenchCase& c,
                  const std::map<std::string, int32_t>& idOf)
    {
        std::map<size_t, std::pair<int32_t, float>> changes;
        const auto& vst = Description(bundlePath).GetVstParamDescriptors();
        for (const auto& [name, value] : c.mPatch())
        {
            const auto it = idOf.find(name);
            const auto position =
                std::find_if(vst.begin(), vst.end(),
                             [&name = name](const auto& d) { return d.mProcessorParamName == name; });
            if (it == idOf.end() || position == vst.end())
                throw HostError(kExitUsage, std::string("the engine has no parameter ") + name);
            changes[static_cast<size_t>(position - vst.begin())] = {it->second,
                                                                    EngineValue(bundlePath, name, value)};
            ++mResult.mParametersSet;
        }
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& [position, change] : changes)
                mProcessor->SetParameter(change.first, change.second);
    }

    void SetUpBuffers()
    {
        const auto frames = static_cast<size_t>(std::max(1, mProcessor->GetInfo()->mBlockSize));
        for (auto* channel : {&mLeft, &mRight, &mInLeft, &mInRight})
            channel->assign(frames, 0.0f);
        mOutputs = {mLeft.data(), mRight.data()};
        mInputs = {mInLeft.data(), mInRight.data()};
        mData.mInputs = mInputs.data();
        mData.mInputCount = 2;
        mData.mAuxInputs = mInputs.data();
        mData.mAuxInputCount = 2;
        mData.mOutputs = mOutputs.data();
        mData.mOutputCount = 2;
        mData.mFrameCount = static_cast<uint32_t>(frames);
        mData.mTiming.mSampleRate = kRate32;
        mData.mTimingV3 = mData.mTiming;
    }

    std::unique_ptr<Processor::IProcessor> mBase;
    Processor::IProcessor_V9* mProcessor = nullptr;
    std::vector<float> mLeft, mRight, mInLeft, mInRight;
    std::array<float*, 2> mOutputs{};
    std::array<float*, 2> mInputs{};
    Processor::HostProcessData mData;
    Result mResult;
};

Result RunEngine(const std::string& bundlePath, const BenchCase& c, double seconds)
{
    const FlushDenormals flush;
    EngineSide side(bundlePath, c);
    const long blocks = static_cast<long>(seconds * kRate / side.Frames());
    size_t kept = 0;
    const double start = ThreadCpuSeconds();
    for (long i = 0; i < blocks; ++i)
    {
        side.Render();
        side.Keep(kept);
    }
    const double cpu = ThreadCpuSeconds() - start;
    Result result = std::move(side.GetResult());
    Finish(result, cpu, blocks, side.Frames());
    return result;
}

// ---- The plug-in's extra, paired -------------------------------------------------------

double MonotonicSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Keeps the calling thread on the core it runs on while it lives, within the cores it may use.
class StayOnThisCore
{
public:
    StayOnThisCore()
    {
        const int cpu = sched_getcpu();
        mPinned = cpu >= 0 && sched_getaffinity(0, sizeof(mAllowed), &mAllowed) == 0;
        if (!mPinned)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        mPinned = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~StayOnThisCore()
    {
        if (mPinned)
            sched_setaffinity(0, sizeof(mAllowed), &mAllowed);
    }
    StayOnThisCore(const StayOnThisCore&) = delete;
    StayOnThisCore& operator=(const StayOnThisCore&) = delete;

private:
    cpu_set_t mAllowed{};
    bool mPinned = false;
};

/// What the plug-in adds per host block, a value per stretch: in all, in its own process call
/// and in the host around that call; and the three renders, to check.
struct PairedCosts
{
    std::vector<double> mAll, mOwn, mHost;
    Result mEngine, mThroughHost, mDirect;
};

/// The three sides render the case in step on this thread, a short stretch of the same frames
/// each in turn, the order turning from stretch to stretch, each stretch timed on its own: what
/// the machine's load and clock do to one side in a stretch they do to the others, and a stretch
/// an interruption spoils drops out of the medians. Wall time, read per block (a cheap clock, read
/// alike on every side), so that preemption marks a stretch plainly rather than hiding in it. The
/// thread stays on one core: a move to another would change one side's caches alone.
PairedCosts RunPaired(const std::string& bundlePath, const BenchCase& c, double seconds, int block)
{
    const FlushDenormals flush;
    const StayOnThisCore core;
    EngineSide engine(bundlePath, c);
    PluginSide host(bundlePath, c, block, Call::kThroughHost);
    PluginSide direct(bundlePath, c, block, Call::kDirect);
    // A stretch is the fewest frames both block sizes fill.
    const int frames = std::lcm(block, engine.Frames());
    const int hostBlocks = frames / block;
    const long stretches = static_cast<long>(seconds * kRate / frames);
    size_t kept[3] = {};
    PairedCosts costs;
    for (auto* list : {&costs.mAll, &costs.mOwn, &costs.mHost})
        list->reserve(static_cast<size_t>(stretches));
    const auto timed = [](auto& side, int count, size_t& sideKept)
    {
        double spent = 0.0;
        for (int i = 0; i < count; ++i)
        {
            side.Clear();
            const double start = MonotonicSeconds();
            side.Render();
            spent += MonotonicSeconds() - start;
            side.Keep(sideKept);
        }
        return spent;
    };
    for (long s = 0; s < stretches; ++s)
    {
        double spent[3] = {};
        for (int k = 0; k < 3; ++k)
            switch ((s + k) % 3)
            {
            case 0:
                spent[0] = timed(engine, frames / engine.Frames(), kept[0]);
                break;
            case 1:
                spent[1] = timed(host, hostBlocks, kept[1]);
                break;
            default:
                spent[2] = timed(direct, hostBlocks, kept[2]);
                break;
            }
        const double perBlock = 1e6 / hostBlocks;
        costs.mAll.push_back((spent[1] - spent[0]) * perBlock);
        costs.mOwn.push_back((spent[2] - spent[0]) * perBlock);
        costs.mHost.push_back((spent[1] - spent[2]) * perBlock);
    }
    costs.mEngine = std::move(engine.GetResult());
    costs.mThroughHost = std::move(host.GetResult());
    costs.mDirect = std::move(direct.GetResult());
    for (auto* result : {&costs.mEngine, &costs.mThroughHost, &costs.mDirect})
        KeepPeak(*result);
    return costs;
}

double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

double Median(std::vector<double> values)
{
    return Quantile(std::move(values), 0.5);
}

double LoadAverage()
{
    double load = -1.0;
    if (FILE* file = std::fopen("/proc/loadavg", "r"))
    {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1.0;
        std::fclose(file);
    }
    return load;
}

/// False, with the reason on standard error, when a side renders other samples than the engine
/// alone: the times of two different renders cannot be compared.
bool RenderedAlike(const BenchCase& c, const Result& engine, const Result& render, const char* side)
{
    const Residual residual = Compare(engine, render);
    if (residual.mSampleDecibels <= kSameSamplesDecibels)
        return true;
    std::fprintf(stderr,
                 "tarvex-host-bench: error: %s: %s and the engine alone render different audio "
                 "over the first %.1f s (difference at %.1f dB against the signal, levels %.2f dB apart, "
                 "brightness %.1f %% apart, peaks %.4f and %.4f): their times cannot be compared\n",
                 c.mName, side, kCompareSeconds, residual.mSampleDecibels, residual.mLevelDecibels,
                 100.0 * residual.mBrightnessRatio, engine.mPeak, render.mPeak);
    return false;
}

struct Factors
{
    std::vector<double> mEngine, mPlugin;
};

/// The real-time factors of both sides, each run on its own, in rounds that alternate which
/// side goes first, so that no side always runs on a cache the other warmed.
Factors RunRounds(const std::string& bundle, const BenchCase& c, double seconds, int rounds, int block)
{
    Factors factors;
    for (int round = 0; round < rounds; ++round)
    {
        Result e, p;
        if (round % 2 == 0)
        {
            e = RunEngine(bundle, c, seconds);
            p = RunPlugin(bundle, c, seconds, block);
        }
        else
        {
            p = RunPlugin(bundle, c, seconds, block);
            e = RunEngine(bundle, c, seconds);
        }
        factors.mEngine.push_back(e.mRealTimeFactor);
        factors.mPlugin.push_back(p.mRealTimeFactor);
    }
    return factors;
}

/// The paired differences of a number of rounds, each with instances of its own: where an
/// instance's memory lies moves its speed by a per cent or so for its life, more than the
/// plug-in's extra in a busy case, and fresh instances each round spread that luck over both
/// sides. False, with the reason on standard error, when the sides in step render differently.
bool RunPairedRounds(const std::string& bundle, const BenchCase& c, double seconds, int rounds, int block,
                     PairedCosts& all)
{
    for (int round = 0; round < rounds; ++round)
    {
        const PairedCosts paired = RunPaired(bundle, c, seconds, block);
        // The sides in step are other instances beside each other: they must still render alike.
        if (!RenderedAlike(c, paired.mEngine, paired.mThroughHost, "the plug-in, in step") ||
            !RenderedAlike(c, paired.mEngine, paired.mDirect, "the plug-in called directly, in step"))
            return false;
        all.mAll.insert(all.mAll.end(), paired.mAll.begin(), paired.mAll.end());
        all.mOwn.insert(all.mOwn.end(), paired.mOwn.begin(), paired.mOwn.end());
        all.mHost.insert(all.mHost.end(), paired.mHost.begin(), paired.mHost.end());
    }
    return true;
}

/// Checks that every side renders the case alike, times the real-time factors in rounds and the
/// plug-in's extra per block in step with the engine alone. False when the renders differ or the
/// plug-in misses the case's target.
bool RunCase(const std::string& bundle, const BenchCase& c, double seconds, int rounds, int block,
             bool& renderedAlike)
{
    const double compareSeconds = kCompareSeconds + 0.1;
    const Result engine = RunEngine(bundle, c, compareSeconds);
    const Result plugin = RunPlugin(bundle, c, compareSeconds, block);
    const Result called = RunPlugin(bundle, c, compareSeconds, block, Call::kDirect);
    if (!RenderedAlike(c, engine, plugin, "the plug-in") ||
        !RenderedAlike(c, engine, called, "the plug-in called directly"))
    {
        renderedAlike = false;
        return false;
    }
    const Residual residual = Compare(engine, plugin);

    const Factors factors = RunRounds(bundle, c, seconds, rounds, block);
    PairedCosts paired;
    if (!RunPairedRounds(bundle, c, seconds, rounds, block, paired))
    {
        renderedAlike = false;
        return false;
    }
    const double engineMedian = Median(factors.mEngine);
    const double pluginMedian = Median(factors.mPlugin);
    const double pluginBest = *std::max_element(factors.mPlugin.begin(), factors.mPlugin.end());
    const double engineBest = *std::max_element(factors.mEngine.begin(), factors.mEngine.end());
    const bool met = pluginMedian >= c.mTargetFactor;
    std::printf("%-10s %7d %10.1f %10.1f %10.1f %10.1f %9.3f %9.3f %8.2f %8.2f %8.2f %8.2f %9.0fx %7.1f %s\n",
                c.mName, c.mVoices, engineMedian, engineBest, pluginMedian, pluginBest, 100.0 / engineMedian,
                100.0 / pluginMedian, Median(paired.mAll), Median(paired.mOwn),
                Quantile(paired.mOwn, 0.75) - Quantile(paired.mOwn, 0.25), Median(paired.mHost),
                c.mTargetFactor, residual.mSampleDecibels, met ? "ok" : "BELOW TARGET");
    std::fflush(stdout);
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    std::string bundle;
    std::string which = "all";
    double seconds = 10.0;
    int rounds = 5;
    int block = kEngineBlock;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (arg == "--block" && i + 1 < argc)
            block = std::atoi(argv[++i]);
        else if (arg == "--case" && i + 1 < argc)
            which = argv[++i];
        else
            bundle = arg;
    }
    const bool known =
        which == "all" || std::any_of(std::begin(kCases), std::end(kCases),
                                      [&which](const BenchCase& c) { return which == c.mName; });
    if (bundle.empty() || !known || seconds <= 0.0 || rounds < 1 || block < 1 || block > 16384 ||
        kLeadInFrames % block != 0)
    {
        std::fprintf(stderr,
                     "usage: %s BUNDLE.vst3 [--case typical|idle|worst|everything|all] [--seconds N] "
                     "[--rounds N] [--block FRAMES dividing %d]\n",
                     argv[0], kLeadInFrames);
        return kExitUsage;
    }
    try
    {
        juce::ScopedJuceInitialiser_GUI juce;
        std::printf(
            "tarvex-host-bench: %.0f s at 48 kHz per run, %d rounds per case, host blocks of %d frames, "
            "load %.2f\n",
            seconds, rounds, block, LoadAverage());
        std::printf("%-10s %7s %10s %10s %10s %10s %9s %9s %8s %8s %8s %8s %10s %7s\n", "case", "voices",
                    "engine x", "best", "plug-in x", "best", "engine %", "plug-in %", "us/block", "own us",
                    "own IQR", "host us", "target", "diff dB");
        bool met = true;
        bool alike = true;
        for (const BenchCase& c : kCases)
            if (which == "all" || which == c.mName)
                met = RunCase(bundle, c, seconds, rounds, block, alike) && met;
        std::printf("load %.2f at the end (real-time factors are medians of the rounds; %% is of one core; "
                    "us per host block are medians, and own IQR the interquartile range, of the differences "
                    "between the sides rendering in step)\n",
                    LoadAverage());
        if (!alike)
            return kExitDifferentRenders;
        return met ? kExitOk : kExitBelowTarget;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "tarvex-host-bench: error: %s\n", error.what());
        return kExitRender;
    }
}
