// tarvex-instantiate-bench: how long a host waits for one instance of a
// bundle's plug-in. Each run loads the bundle's library, creates the instance
// through JUCE's VST3 hosting (component, edit controller, connection,
// initialize) and prepares it to play, then releases it and drops its own
// hold of the library (JUCE's host keeps it loaded from the first run on, as
// hosts do); the first run is reported apart (a cold start), the median, the
// fastest and the slowest of the others against the target. The host's
// memory over such cycles is tarvex-memory-bench's.
//
//   tarvex-instantiate-bench BUNDLE.vst3 [--runs N]

#include "BundleLibrary.h"
#include "HostError.h"
#include "PluginLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Quenmar::Vst3Host;

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kDefaultRuns = 15;
/// What a host should wait at most for one instance, median (milliseconds).
constexpr double kTargetMilliseconds = 40.0;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The milliseconds of one instance: its bundle loaded and its class found, the instance
/// created, the instance prepared.
struct Times
{
    double mLoad = 0.0;
    double mCreate = 0.0;
    double mPrepare = 0.0;
    double Total() const { return mLoad + mCreate + mPrepare; }
};

Times InstantiateOnce(const std::string& bundlePath)
{
    Times times;
    auto start = Clock::now();
    juce::VST3PluginFormat format;
    const BundleLibrary bundle(bundlePath);
    const juce::PluginDescription description = FindAudioModules(format, bundle).front();
    times.mLoad = MillisecondsSince(start);
    start = Clock::now();
    auto plugin = CreatePlugin(format, description, kRate, kBlock);
    times.mCreate = MillisecondsSince(start);
    start = Clock::now();
    plugin->prepareToPlay(kRate, kBlock);
    times.mPrepare = MillisecondsSince(start);
    plugin->releaseResources();
    return times;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    std::string bundle;
    int runs = kDefaultRuns;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else
            bundle = arg;
    }
    if (bundle.empty() || runs < 2)
    {
        std::fprintf(stderr, "usage: %s BUNDLE.vst3 [--runs N (at least 2)]\n", argv[0]);
        return kExitUsage;
    }
    try
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const double cold = InstantiateOnce(bundle).Total();
        std::vector<double> totals, loads, creates, prepares;
        for (int r = 1; r < runs; ++r)
        {
            const Times times = InstantiateOnce(bundle);
            totals.push_back(times.Total());
            loads.push_back(times.mLoad);
            creates.push_back(times.mCreate);
            prepares.push_back(times.mPrepare);
        }
        const double median = Median(totals);
        std::printf("load + create + prepare one instance (%d runs, %.0f Hz, block %d)\n", runs, kRate,
                    kBlock);
        std::printf("  first (cold) %8.1f ms\n", cold);
        std::printf("  median       %8.1f ms   fastest %.1f ms, slowest %.1f ms\n", median,
                    *std::min_element(totals.begin(), totals.end()),
                    *std::max_element(totals.begin(), totals.end()));
        std::printf("  medians of the parts: load %.1f ms, create %.1f ms, prepare %.1f ms\n", Median(loads),
                    Median(creates), Median(prepares));
        std::printf("  target: a median under %.0f ms (%s)\n", kTargetMilliseconds,
                    median < kTargetMilliseconds ? "met" : "not met");
        return kExitOk;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "tarvex-instantiate-bench: error: %s\n", error.what());
        return kExitLoad;
    }
}
