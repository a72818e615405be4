// tarvex-bench: renders a minute of audio at 48 kHz through the processor, one
// 44-sample block per call as the plug-in hands them over, and prints the
// real-time factor (audio seconds per CPU second) and the 99.9th percentile
// and maximum time of a block against the block's own duration (0.917 ms).
//
//   tarvex-bench [--seconds N] [--case default|typical|idle|worst|everything|all]
//
// The last column is a 64-bit FNV-1a hash of every rendered sample's bits:
// a speed-up that must not change the sound keeps it as it was.
//
// Cases: "default" is the default patch playing one held note on its single
// voice; "typical" is a polyphonic patch of three oscillators into the ladder
// filter, both envelopes at work, chorus, delay and reverb on, with 32 held
// voices; "idle" is the typical patch with no note played; "worst" is a polyphonic patch with 32 held voices,
// the ladder filter modulated at audio rate, the high-quality ring modulator, the sequencer running, and
// chorus, delay and reverb on; "everything" adds every other module on top of the worst case.

#include "processor/bench/BenchPatches.h"
#include "engine/EngineConstants.h"
#include "params/ParameterIds.h"
#include "processor/TarvexProcessor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Quenmar::Processor;
using namespace Quenmar::Processor::BenchPatches;

constexpr float kRate = 48000.0f;
constexpr double kBlockSeconds = kEngineBlockLength / static_cast<double>(kRate);

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct BenchCase
{
    const char* mName;
    double mTarget; // required real-time factor
    void (*mSetUp)(TarvexProcessor&);
};

struct Result
{
    double mRealTimeFactor;
    double mP999Ms;
    double mMaxMs;
    int mVoicesRunning;
    double mPeak;
    uint64_t mHash;
};

Result Run(const BenchCase& c, double seconds)
{
    auto processor = std::make_unique<TarvexProcessor>();
    processor->Initialize(nullptr);
    processor->LoadDefaultPatch();
    processor->ReapplyAllParameters();
    float rate = kRate;
    processor->SetSampleRate(&rate);
    c.mSetUp(*processor);

    float left[kEngineBlockLength];
    float right[kEngineBlockLength];
    float* outputs[2] = {left, right};
    TimingInfo timing;
    timing.mSampleRate = kRate;
    timing.mTempo = 120.0f;
    timing.mPlaying = true;

    // Warm-up: a second of audio, not measured.
    for (int b = 0; b < static_cast<int>(1.0 / kBlockSeconds); ++b)
        processor->Process(nullptr, outputs, kEngineBlockLength, &timing);

    const size_t blocks = static_cast<size_t>(seconds / kBlockSeconds);
    std::vector<double> times(blocks);
    double peak = 0.0;
    std::vector<float> rendered(blocks * 2 * kEngineBlockLength);
    const double cpuStart = ThreadCpuSeconds();
    for (size_t b = 0; b < blocks; ++b)
    {
        const auto start = std::chrono::steady_clock::now();
        processor->Process(nullptr, outputs, kEngineBlockLength, &timing);
        const auto end = std::chrono::steady_clock::now();
        times[b] = std::chrono::duration<double, std::milli>(end - start).count();
        std::memcpy(&rendered[2 * b * kEngineBlockLength], left, sizeof left);
        std::memcpy(&rendered[(2 * b + 1) * kEngineBlockLength], right, sizeof right);
    }
    const double cpu = ThreadCpuSeconds() - cpuStart;
    for (float s : rendered)
        peak = std::max(peak, static_cast<double>(std::fabs(s)));

    Result r{};
    r.mRealTimeFactor = blocks * kBlockSeconds / cpu;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    r.mP999Ms =
        sorted[std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.999 * sorted.size())) - 1)];
    r.mMaxMs = sorted.back();
    const SynthEngine& engine = processor->GetEngine();
    for (int v = 0; v < engine.GetVoiceCount(); ++v)
        r.mVoicesRunning += engine.GetVoiceRunState(v) == kRunStateRunning ? 1 : 0;
    r.mPeak = peak;
    r.mHash = HashSamples(kHashStart, rendered.data(), static_cast<int>(rendered.size()));
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 60.0;
    std::string which = "all";
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(1.0, std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--case") == 0 && i + 1 < argc)
            which = argv[++i];
        else
        {
            std::fprintf(stderr,
                         "usage: %s [--seconds N] [--case default|typical|idle|worst|everything|all]\n",
                         argv[0]);
            return 2;
        }
    }

    const BenchCase cases[] = {{"default", 300.0, DefaultPatch},
                               {"typical", 30.0, TypicalCase},
                               {"idle", 333.0, TypicalPatch},
                               {"worst", 15.0, WorstCase},
                               {"everything", 10.0, EverythingCase}};
    const double budgetMs = kBlockSeconds * 1000.0;
    std::printf("tarvex-bench: %.0f s at %.0f Hz per case, %d-sample blocks, budget %.3f ms per block\n",
                seconds, static_cast<double>(kRate), kEngineBlockLength, budgetMs);
    std::printf("%-10s %7s %12s %8s %12s %10s %10s %10s %8s %-16s\n", "case", "voices", "real-time x",
                "target", "p99.9 ms", "max ms", "p99.9/bud", "max/bud", "peak", "output hash");
    bool met = true;
    for (const BenchCase& c : cases)
    {
        if (which != "all" && which != c.mName)
            continue;
        const Result r = Run(c, seconds);
        const bool ok = r.mRealTimeFactor >= c.mTarget;
        met = met && ok;
        std::printf("%-10s %7d %12.1f %7.0fx %12.4f %10.4f %10.3f %10.3f %8.3f %016llx %s\n", c.mName,
                    r.mVoicesRunning, r.mRealTimeFactor, c.mTarget, r.mP999Ms, r.mMaxMs, r.mP999Ms / budgetMs,
                    r.mMaxMs / budgetMs, r.mPeak, static_cast<unsigned long long>(r.mHash),
                    ok ? "ok" : "BELOW TARGET");
    }
    return met ? 0 : 1;
}
