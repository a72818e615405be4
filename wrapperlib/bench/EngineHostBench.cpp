// The cost of hosting: a note and automation script rendered through the
// whole engine host (mixer, exchange, handler, re-buffering) and directly
// against the engine in its own 44-sample blocks. For each patch (the light
// initial patch with one note at a time, the demo patch with four-note chords,
// the engine's worst case with 32 notes at once) and each host block size it
// prints the time per host block of both paths and the hosting overhead per
// block (median, 99.9th percentile, maximum). Not a test: the figures depend
// on the machine.
//
//   enginehost_bench [seconds of audio per block size, default 30]

#include "wrapperlib/tests/EngineHost/EngineHostFixture.h"
#include "wrapperlib/tests/EngineHost/HostEvents.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/src/QuenmarProcessor/DenormalScope.h"
#include "wrapperlib/tests/EngineHost/EngineHost.h"

#include "library/DynamicLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

namespace
{
constexpr uint32_t kInstrument = 5;
constexpr float kRate = 44100.0f;
constexpr int32_t kEngineBlock = 44;
constexpr int64_t kNoteSpacing = 11025;
constexpr int64_t kNoteLength = 8000;

using Clock = std::chrono::steady_clock;

int64_t Since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

class OwnerWithDescription : public FakeOwner
{
public:
    OwnerWithDescription() : FakeOwner(false) {}
    std::optional<ParamId> GetMandatoryParamId(uint32_t index, uint32_t slot) const override
    {
        return index == 5 && slot == 0 ? GetParamIdFromName(kInstrument, "MIDI Channel") : std::nullopt;
    }
    std::optional<ParamId> GetReservedVstParamId(uint32_t index, uint32_t slot) const override
    {
        return index == 0 && slot == 0 ? GetParamIdFromName(kInstrument, "KeyboardNote1") : std::nullopt;
    }
};

class SilentHandler : public Processor::IProcessorHandler
{
public:
    void Log(const char*, int32_t) override {}
    void DumpData(const void*, size_t) override {}
};

float CutoffAt(int64_t sample)
{
    return 0.3f + 0.4f * static_cast<float>(sample % 44100) / 44100.0f;
}

int NoteAt(int64_t sample)
{
    return 48 + static_cast<int>((sample / kNoteSpacing) % 12);
}

/// A patch of the bench: host values by description name, and how many notes start together.
struct BenchPatch
{
    std::string mName;
    std::vector<std::pair<std::string, float>> mValues;
    int mChord = 1;
};

/// Chord note j of the notes starting at a sample: spread over four octaves.
int ChordNote(int64_t sample, int j)
{
    return NoteAt(sample) - 12 + ((j * 5) % 48);
}

/// The demo patch (tools/vst3host/demo/patch.txt: host titles and values) as description names.
std::vector<std::pair<std::string, float>> DemoPatch()
{
    std::vector<std::pair<std::string, float>> values;
    std::ifstream in(std::string(TARVEX_SOURCE_DIR) + "/tools/vst3host/demo/patch.txt");
    std::string line;
    const auto& descriptors = GetInstrumentParamDesc(kInstrument)->GetVstParamDescriptors();
    while (std::getline(in, line))
    {
        const size_t equal = line.find('=');
        if (line.empty() || line[0] == '#' || equal == std::string::npos)
            continue;
        const std::string title = line.substr(0, equal);
        for (const auto& descriptor : descriptors)
            if (descriptor.mDisplayName == title)
                values.emplace_back(descriptor.mName, std::stof(line.substr(equal + 1)));
    }
    return values;
}

/// A patch-panel source's value on a cable: item k + 2 of 65 for engine source k.
float Source(int source)
{
    return static_cast<float>(source + 2) / 64.0f;
}

/// The engine's worst case (as the engine's own bench plays it), by description name.
std::vector<std::pair<std::string, float>> WorstCasePatch()
{
    std::vector<std::pair<std::string, float>> patch = {
        {"Voice_Mode", 0.0f},
        {"Voice_Count", 1.0f},
        {"Env_TriggerSource", 1.0f},
        {"Env1_Sustain", 0.8f},
        {"Filter_Type", 1.0f},
        {"Filter_Resonance", 0.8f},
        {"Filter_FM3Amount", 0.5f},
        {"Noise_Level", 0.5f},
        {"Noise_Color", 0.5f},
        {"RingMod_Audio1Level", 1.0f},
        {"RingMod_Depth", 1.0f},
        {"RingMod_Quality", 1.0f},
        {"Osc2_PWMAmount", 0.3f},
        {"Osc1_FM2Amount", 0.2f},
        {"SH_Level", 1.0f},
        {"Osc1_Sync", 1.0f},
        {"Seq_Bus3Function", 0.5f},
        {"Patch_Osc3Fm4", Source(50)},
        {"Osc3_FM4Amount", 1.0f},
        {"Seq_Run", 1.0f},
        {"Patch_VpIn1", Source(43)},
        {"VP12_Lag", 0.3f},
        {"Patch_FilterFm1", Source(31)},
        {"Filter_FM1Amount", 0.3f},
        {"FX_PanelOpen", 1.0f},
        {"Chorus_DryWet", 0.5f},
        {"Delay_DryWet", 0.5f},
        {"Reverb_LeftAmount", 0.5f},
        {"Reverb_RightAmount", 0.5f},
    };
    for (int i = 1; i <= 5; ++i)
        patch.emplace_back("Filter_Audio" + std::to_string(i) + "Amount", 0.6f);
    return patch;
}

struct Statistics
{
    double mMedian = 0, mP999 = 0, mMax = 0, mMean = 0;
};

Statistics Summarise(std::vector<int64_t> values)
{
    Statistics s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    s.mMedian = static_cast<double>(values[values.size() / 2]);
    s.mP999 = static_cast<double>(values[std::min(values.size() - 1, values.size() * 999 / 1000)]);
    s.mMax = static_cast<double>(values.back());
    double total = 0;
    for (int64_t v : values)
        total += static_cast<double>(v);
    s.mMean = total / static_cast<double>(values.size());
    return s;
}

/// The whole hosting path; returns the nanoseconds of each host block and
/// the engine blocks each one ran.
void RunHosted(const std::string& engineFolder, const BenchPatch& patch, int32_t hostBlock, int64_t frames,
               std::vector<int64_t>& times, std::vector<uint32_t>& engineBlocks,
               std::vector<float>& initialValues)
{
    OwnerWithDescription owner;
    for (const auto& [name, value] : patch.mValues)
        if (const auto index = GetParamIdFromName(kInstrument, name))
            owner.SetParamValue(0, MakeParamId(0, *index), ParamValue(value));
    EngineHost host;
    host.GetManager().SetLibrarySearchFolders({engineFolder});
    host.Init(owner);
    host.SetSampleRate(kRate, std::nullopt);
    host.SetUpSlot(0, kInstrument);
    // The sound the description sets up, so that the direct run renders the same patch.
    PlugInHandler& handler = *host.GetManager().GetCurrentHandler(0);
    initialValues.assign(static_cast<size_t>(handler.GetInfo().mParameterNumber), 0.0f);
    for (size_t id = 0; id < initialValues.size(); ++id)
        handler.GetParameter(static_cast<uint32_t>(id), initialValues[id]);
    host.SetActive(true);
    const ParamId cutoff = GetParamIdFromName(kInstrument, "Filter_Cutoff").value_or(0);
    SlotTransitionState transition;
    HostProcess block(false, kRate);
    const int64_t blocks = frames / hostBlock;
    times.reserve(static_cast<size_t>(blocks));
    for (int64_t b = 0; b < blocks; ++b)
    {
        auto& data = block.Begin(hostBlock);
        const int64_t start = b * hostBlock;
        for (int32_t i = 0; i < hostBlock; ++i)
        {
            const int64_t n = start + i;
            for (int j = 0; j < patch.mChord; ++j)
            {
                if (n % kNoteSpacing == 0)
                    block.mEvents.NoteOn(i, static_cast<int16_t>(ChordNote(n, j)), 0.8f);
                if (n % kNoteSpacing == kNoteLength)
                    block.mEvents.NoteOff(i, static_cast<int16_t>(ChordNote(n, j)));
            }
        }
        block.mChanges.Add(cutoff, 0, CutoffAt(start));
        const auto t0 = Clock::now();
        host.Process(data, transition);
        times.push_back(Since(t0));
        engineBlocks.push_back(host.GetManager().GetCurrentHandler(0)->GetEngineBlocksThisCall());
        if (b % 64 == 0)
            host.Drain();
    }
    host.SetActive(false);
}

/// The engine alone in 44-sample blocks, grouped as the hosted run grouped
/// them; returns the nanoseconds of each group.
void RunDirect(const std::string& library, const BenchPatch& patch, int32_t hostBlock,
               const std::vector<uint32_t>& engineBlocks, const std::vector<float>& initialValues,
               std::vector<int64_t>& times)
{
    DynamicLibrary dynamic;
    dynamic.LoadLib(library, false);
    auto entry = dynamic.GetFunction<Processor::GetProcessorFactoryFunction>("GetProcessorFactory");
    std::unique_ptr<Processor::IProcessorFactory> factory(entry());
    std::unique_ptr<Processor::IProcessor> processor(factory->CreateProcessor());
    SilentHandler handler;
    processor->Initialize(&handler);
    const float rate = kRate;
    processor->SetSampleRate(&rate);
    auto* engine = static_cast<Processor::IProcessor_V9*>(processor.get());
    for (size_t id = 0; id < initialValues.size(); ++id)
        engine->SetParameter(static_cast<int32_t>(id), initialValues[id]);
    uint32_t cutoffEngineId = 0;
    char name[256];
    for (uint32_t i = 0; i < static_cast<uint32_t>(engine->GetParameterCount()); ++i)
    {
        uint32_t id = 0;
        if (engine->GetParameterInfo(i, &id, name) && std::string(name) == "COARSE_TUNE_FILTER")
            cutoffEngineId = id;
    }
    // As the hosted run without a host input bus: no main or side inputs.
    std::vector<float> left(kEngineBlock), right(kEngineBlock);
    float* out[2] = {left.data(), right.data()};
    Processor::HostProcessData data;
    data.mOutputs = out;
    data.mOutputCount = 2;
    data.mFrameCount = kEngineBlock;
    data.mTimingV3.mSampleRate = kRate;
    int64_t sample = 0;
    times.reserve(engineBlocks.size());
    for (size_t b = 0; b < engineBlocks.size(); ++b)
    {
        const int64_t hostStart = static_cast<int64_t>(b) * hostBlock;
        const auto t0 = Clock::now();
        for (uint32_t k = 0; k < engineBlocks[b]; ++k)
        {
            DenormalScope denormals;
            engine->BeginParameterChanges();
            engine->SetParameter(static_cast<int32_t>(cutoffEngineId), CutoffAt(hostStart));
            engine->EndParameterChanges();
            for (int64_t n = sample; n < sample + kEngineBlock; ++n)
                for (int j = 0; j < patch.mChord; ++j)
                {
                    uint32_t word = 0;
                    if (n % kNoteSpacing == 0)
                        word = 0x90u | (static_cast<uint32_t>(ChordNote(n, j)) << 8) | (102u << 16);
                    else if (n % kNoteSpacing == kNoteLength)
                        word = 0x80u | (static_cast<uint32_t>(ChordNote(n, j)) << 8);
                    if (word != 0)
                        engine->HandleShortMidi(&word);
                }
            engine->ProcessBlock(&data);
            sample += kEngineBlock;
        }
        times.push_back(Since(t0));
    }
    processor->Terminate();
}
} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
#if defined(TARVEX_ENGINE_LIBRARY)
    const std::string library = TARVEX_ENGINE_LIBRARY;
#else
    const std::string library;
#endif
    if (library.empty() || !std::filesystem::exists(library))
    {
        std::printf("the sound engine library is not built\n");
        return 1;
    }
    ProcessorDescriptors::GetInstance().Clear();
    ContentLoader loader(kInstrument, true, {"Generic"});
    if (loader.Load(std::string(TARVEX_SOURCE_DIR) + "/resources/Tarvex3.xml", "Bench") !=
        ContentLoader::kRead)
    {
        std::printf("the instrument's description did not load\n");
        return 1;
    }
    const std::string folder = std::filesystem::path(library).parent_path().string();
    const int64_t frames = static_cast<int64_t>(seconds) * 44100;
    std::printf("Hosting overhead per host block (%d s of audio per size, times in microseconds)\n", seconds);
    const int repetitions = 5;
    const std::vector<BenchPatch> patches = {
        {"light: the initial patch, one note at a time", {}, 1},
        {"typical: the demo patch, four-note chords", DemoPatch(), 4},
        {"worst case: the engine's heaviest patch, 32 notes at once", WorstCasePatch(), 32},
    };
    for (const BenchPatch& patch : patches)
    {
        std::printf("\n%s\n", patch.mName.c_str());
        std::printf("%6s | %9s %9s | %9s %9s %9s | %8s\n", "block", "engine", "hosted", "ovh med",
                    "ovh p99.9", "ovh max", "added");
        for (int32_t hostBlock : {32, 64, 256, 1024, 4096})
        {
            // Both paths run several times, alternating; each block keeps its
            // fastest time of all runs, which leaves out what other processes
            // on the machine cost it.
            std::vector<int64_t> hosted, direct;
            std::vector<uint32_t> engineBlocks;
            std::vector<float> values;
            {
                std::vector<int64_t> warm;
                std::vector<uint32_t> warmBlocks;
                RunHosted(folder, patch, hostBlock, 44100, warm, warmBlocks, values);
            }
            for (int r = 0; r < repetitions; ++r)
            {
                std::vector<int64_t> hostedRun, directRun;
                engineBlocks.clear();
                RunHosted(folder, patch, hostBlock, frames, hostedRun, engineBlocks, values);
                RunDirect(library, patch, hostBlock, engineBlocks, values, directRun);
                if (r == 0)
                {
                    hosted = hostedRun;
                    direct = directRun;
                    continue;
                }
                for (size_t i = 0; i < hosted.size(); ++i)
                {
                    hosted[i] = std::min(hosted[i], hostedRun[i]);
                    direct[i] = std::min(direct[i], directRun[i]);
                }
            }
            std::vector<int64_t> overhead(hosted.size());
            for (size_t i = 0; i < hosted.size(); ++i)
                overhead[i] = hosted[i] - direct[i];
            const Statistics h = Summarise(hosted);
            const Statistics d = Summarise(direct);
            const Statistics o = Summarise(overhead);
            std::printf("%6d | %9.2f %9.2f | %9.2f %9.2f %9.2f | %7.2f%%\n", hostBlock, d.mMedian / 1000.0,
                        h.mMedian / 1000.0, o.mMedian / 1000.0, o.mP999 / 1000.0, o.mMax / 1000.0,
                        100.0 * o.mMean / d.mMean);
        }
    }
    std::printf("engine, hosted: median time per host block; ovh: hosted minus engine per block; added: mean "
                "overhead\n"
                "over the mean engine time (target at 256 frames: under 5%%). Each block keeps its fastest "
                "of %d runs.\n",
                repetitions);
    return 0;
}
