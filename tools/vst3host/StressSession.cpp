#include "StressSession.h"

#include "MessageThreadCall.h"
#include "PluginLoader.h"
#include "StressAutomation.h"
#include "StressContext.h"
#include "StressRenderer.h"
#include "StressStateKeeper.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace Quenmar::Vst3Host
{

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kThreads = 3;
/// After a stop request every thread ends within one block or one call; one
/// that has not after this long hangs (sanitizer builds run many times slower).
constexpr std::chrono::seconds kHangLimit{120};
constexpr std::chrono::milliseconds kPollStep{10};

/// Runs `worker` on a new thread; an exception from it is the seed's fault.
template <typename Worker>
std::thread StartWorker(const char* name, Worker& worker, StressContext& context, std::atomic<int>& finished)
{
    return std::thread(
        [name, &worker, &context, &finished]
        {
            try
            {
                worker.Run();
            }
            catch (const std::exception& error)
            {
                context.Fail("seed " + std::to_string(context.GetSeed()) + ": the " + name +
                             " thread failed: " + error.what() + "\n" + context.DescribeRecentEvents());
            }
            finished.fetch_add(1);
        });
}

bool WaitUntil(const std::atomic<int>& finished, Clock::time_point deadline)
{
    while (finished.load() < kThreads)
    {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

} // namespace

StressSession::StressSession(juce::AudioPluginFormat& format, const juce::PluginDescription& description,
                             unsigned seed, double seconds, double sampleRate)
    : mFormat(format), mDescription(description), mSeed(seed), mSeconds(seconds), mSampleRate(sampleRate)
{
}

bool StressSession::Run(std::ostream& out)
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<StressContext> context;
    CallOnMessageThread(
        [&]
        {
            plugin = CreatePlugin(mFormat, mDescription, mSampleRate, StressRenderer::kMaxBlock);
            plugin->prepareToPlay(mSampleRate, StressRenderer::kMaxBlock);
            context = std::make_unique<StressContext>(*plugin, mSeed);
        });

    StressRenderer renderer(*context, mSampleRate);
    StressAutomation automation(*context);
    StressStateKeeper keeper(*context);
    std::atomic<int> finished{0};
    std::thread threads[kThreads] = {StartWorker("audio", renderer, *context, finished),
                                     StartWorker("automation", automation, *context, finished),
                                     StartWorker("state", keeper, *context, finished)};

    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(mSeconds));
    while (!context->ShouldStop() && Clock::now() < end)
        std::this_thread::sleep_for(kPollStep);
    context->RequestStop();
    if (!WaitUntil(finished, Clock::now() + kHangLimit))
    {
        out << "seed " << mSeed << ": the threads did not stop within " << kHangLimit.count()
            << " s (a hang)\n"
            << "  audio thread: " << renderer.GetActivity() << " (block " << context->GetBlock() << ")\n"
            << "  automation thread: " << automation.GetActivity() << "\n"
            << "  state thread: " << keeper.GetActivity() << "\n"
            << context->DescribeRecentEvents() << std::flush;
        std::abort();
    }
    for (std::thread& thread : threads)
        thread.join();

    CallOnMessageThread(
        [&]
        {
            plugin->releaseResources();
            plugin.reset();
        });

    if (context->HasFailed())
    {
        out << context->GetFailure() << std::flush;
        return false;
    }
    out << "Seed " << mSeed << ": " << renderer.GetFrames() << " frames in " << renderer.GetBlocks()
        << " blocks, " << renderer.GetRateChanges() << " sample-rate changes, " << renderer.GetNotes()
        << " notes, " << renderer.GetControllers() << " controllers, " << automation.GetChanges()
        << " parameter changes, " << keeper.GetSaves() << " state saves, " << keeper.GetLoads()
        << " loads: ok\n"
        << std::flush;
    return true;
}

} // namespace Quenmar::Vst3Host
