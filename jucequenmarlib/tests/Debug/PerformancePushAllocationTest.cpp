// The audio thread's calls on the performance manager, and the rendering
// thread's after the first paint: no allocation and no lock, full queue or not.
#include "PerformanceTestSupport.h"

#include "basictools/tests/CountingAllocator.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Quenmar::Testing;
using Quenmar::JuceQuenmarLib::Performance::IPerformanceManager;

TEST(PerformancePushAllocationTest, PushesNeitherAllocateNorLock)
{
    auto manager = std::make_unique<PerformanceManagerImpl>();
    ASSERT_TRUE(WaitUntil([&] { return manager->IsCollecting(); }));
    // The first paint takes the lock once, by design: get it out of the way.
    manager->PushRenderFrame(MakeRenderFrame(0.0f, 1.0f));
    const AudioFrame audio = MakeAudioFrame(1.0f);
    const RenderFrame render = MakeRenderFrame(1.0f, 2.0f);

    // Hold the polling thread off so the queues fill: the full path is counted too.
    const PollingPaused paused;
    const ThreadAllocationCounter counter;
    const NoLockScope locks;
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < IPerformanceManager::kQueueCapacity + 10; ++i)
    {
        if (manager->IsCollecting() && manager->PushAudioFrame(audio))
            ++accepted;
        manager->PushRenderFrame(render);
    }
    const long allocations = counter.Count();
    const long lockCalls = locks.Locks() + locks.SemaphoreWaits();
    EXPECT_EQ(allocations, 0);
    if (LockCountingAvailable())
    {
        EXPECT_EQ(lockCalls, 0) << "first lock call: " << locks.FirstCall();
    }
    EXPECT_GE(accepted, IPerformanceManager::kQueueCapacity - 1);
    EXPECT_LE(accepted, IPerformanceManager::kQueueCapacity);
}

} // namespace
