// The audio thread's part of the front end allocates nothing: every operator
// new of the thread that runs process() is counted while a block runs.
#include "tests/VST3/ControllerFixture.h"
#include "tests/VST3/ProcessBlocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool tCounting = false;
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size)
{
    if (tCounting)
        ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

TEST_F(InitialisedController, ProcessAllocatesNothing)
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
        block.changes.mQueues.emplace_back(3, std::vector<std::pair<Steinberg::int32, double>>{{0, 0.2}, {frames / 2, 0.8}});
        gAllocations = 0;
        tCounting = true;
        const Steinberg::tresult result = mController->process(block.data);
        tCounting = false;
        EXPECT_EQ(result, Steinberg::kResultOk);
        EXPECT_EQ(gAllocations.load(), 0);
    }
    EXPECT_EQ(mController->mEngine->mForwardCount, 1) << "the block without audio forwarded its changes";
}
