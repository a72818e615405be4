// The audio thread's part of the front end allocates nothing and takes no
// lock: every allocation and every lock call of the thread that runs
// process() is counted while a block runs (CountingAllocator.h).
#include "tests/VST3/ControllerFixture.h"
#include "tests/VST3/ProcessBlocks.h"

#include "basictools/tests/CountingAllocator.h"

#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

TEST_F(InitialisedController, ProcessAllocatesNothingAndTakesNoLock)
{
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 16384, 48000.0};
    ASSERT_EQ(mController->setupProcessing(setup), Steinberg::kResultOk);
    ASSERT_EQ(mController->setActive(true), Steinberg::kResultOk);
    mController->mEngine->mRecord = false;

    // An ordinary block, a long one cut in parts, one without audio; notes and automation in each.
    for (const int frames : {512, 10000, 0})
    {
        SCOPED_TRACE(frames);
        Block block(frames, false);
        block.events.AddNoteOn(0, 60);
        block.events.AddNoteOn(frames > 0 ? frames - 1 : 0, 64);
        block.changes.mQueues.emplace_back(
            3, std::vector<std::pair<Steinberg::int32, double>>{{0, 0.2}, {frames / 2, 0.8}});
        const Quenmar::Testing::ThreadAllocationCounter counter;
        const Quenmar::Testing::NoLockScope locks;
        const Steinberg::tresult result = mController->process(block.data);
        const long allocations = counter.Count();
        EXPECT_EQ(result, Steinberg::kResultOk);
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(locks.Locks() + locks.SemaphoreWaits(), 0) << "first lock call: " << locks.FirstCall();
    }
    EXPECT_EQ(mController->mEngine->mForwardCount, 1) << "the block without audio forwarded its changes";
}
