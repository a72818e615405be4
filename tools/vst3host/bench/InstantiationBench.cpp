// tarvex-instantiate-bench: how long a host waits for one instance of a
// bundle's plug-in. Each run loads the bundle's library, creates the instance
// through JUCE's VST3 hosting (component, edit controller, connection,
// initialize) and prepares it to play, then releases it and unloads the
// library; the first run is reported apart (a cold start), the median, the
// fastest and the slowest of the others against the target.
// It also reports the host's resident memory after each cycle and how much it
// grows per cycle once warm (a least-squares slope): a host that loads and
// unloads sessions all day must stay flat. With --max-growth-kb the program
// fails (exit code 5) when the growth per cycle is above that figure.
//
//   tarvex-instantiate-bench BUNDLE.vst3 [--runs N] [--max-growth-kb KB]

#include "BundleLibrary.h"
#include "HostError.h"
#include "PluginLoader.h"
#include "ProcessMemory.h"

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
/// Cycles left out of the memory trend: the first ones fill caches that
/// stay (the system's font and X caches, the allocator's arenas).
constexpr size_t kWarmUpCycles = 3;
constexpr double kBytesPerKilobyte = 1024.0;
constexpr int kExitGrowth = 5;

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

double ResidentKilobytes()
{
    Quenmar::Platform::ProcessMemory memory;
    if (!Quenmar::Platform::ReadProcessMemory(memory))
        throw HostError(kExitLoad, "the process's memory figures cannot be read");
    return static_cast<double>(memory.mResidentBytes) / kBytesPerKilobyte;
}

/// The least-squares slope of the values over their positions (0 for fewer than two).
double SlopePerStep(const std::vector<double>& values)
{
    const double count = static_cast<double>(values.size());
    if (values.size() < 2)
        return 0.0;
    const double meanX = (count - 1.0) / 2.0;
    double meanY = 0.0;
    for (const double value : values)
        meanY += value / count;
    double covariance = 0.0;
    double variance = 0.0;
    for (size_t i = 0; i < values.size(); ++i)
    {
        const double dx = static_cast<double>(i) - meanX;
        covariance += dx * (values[i] - meanY);
        variance += dx * dx;
    }
    return covariance / variance;
}

/// Prints the memory after each cycle and answers the growth per warm cycle (kB).
double ReportMemory(const std::vector<double>& residentKb)
{
    std::printf("resident memory after each load/unload cycle (kB):");
    for (const double kb : residentKb)
        std::printf(" %.0f", kb);
    std::printf("\n");
    const std::vector<double> warm(
        residentKb.begin() + static_cast<std::ptrdiff_t>(std::min(kWarmUpCycles, residentKb.size())),
        residentKb.end());
    const double growth = SlopePerStep(warm);
    std::printf("  growth per cycle after %zu warm-up cycles: %.1f kB\n", kWarmUpCycles, growth);
    return growth;
}

} // namespace

int main(int argc, char** argv)
{
    std::string bundle;
    int runs = kDefaultRuns;
    double maxGrowthKb = -1.0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (arg == "--max-growth-kb" && i + 1 < argc)
            maxGrowthKb = std::atof(argv[++i]);
        else
            bundle = arg;
    }
    if (bundle.empty() || runs < 2)
    {
        std::fprintf(stderr, "usage: %s BUNDLE.vst3 [--runs N (at least 2)] [--max-growth-kb KB]\n", argv[0]);
        return kExitUsage;
    }
    try
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const double cold = InstantiateOnce(bundle).Total();
        std::vector<double> totals, loads, creates, prepares;
        std::vector<double> residentKb{ResidentKilobytes()};
        for (int r = 1; r < runs; ++r)
        {
            const Times times = InstantiateOnce(bundle);
            residentKb.push_back(ResidentKilobytes());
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
        const double growth = ReportMemory(residentKb);
        if (maxGrowthKb >= 0.0 && growth > maxGrowthKb)
        {
            std::fprintf(stderr, "tarvex-instantiate-bench: memory grows %.1f kB per cycle (at most %.1f)\n",
                         growth, maxGrowthKb);
            return kExitGrowth;
        }
        return kExitOk;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "tarvex-instantiate-bench: error: %s\n", error.what());
        return kExitLoad;
    }
}
