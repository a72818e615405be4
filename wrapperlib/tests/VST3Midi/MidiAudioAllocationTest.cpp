// The engine host's road of controller values allocates nothing: every
// operator new of the thread that plays the audio thread is counted while it
// looks assignments up and runs takeover, as the message thread edits the
// configuration beside it.
#include "tests/VST3Midi/MidiFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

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

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

TEST_F(MidiController, TheEngineHostsRoadAllocatesNothing)
{
    WrapperLib::IEngineMidiAssignments* engineSide = mController->GetEngineMidiAssignments();
    ASSERT_NE(engineSide, nullptr);
    const auto cutoff = static_cast<int32_t>(Id("Filter_Cutoff"));
    std::atomic<bool> stop{false};
    std::atomic<long> found{0};
    std::thread audio(
        [&]
        {
            tCounting = true;
            float current = 0.5f;
            while (!stop.load())
            {
                for (uint32_t controller = 0; controller < 130; ++controller)
                {
                    const MidiAssignment assignment =
                        engineSide->GetAssignmentWithFallback(controller, 0, true);
                    if (!assignment.mFound || engineSide->IsMidiLearnActive())
                        continue;
                    ++found;
                    float value = current;
                    if (engineSide->ApplyTakeover(assignment.mTakeoverMode, controller, 0, 0.3f, value))
                        current = value;
                    engineSide->ApplyTakeover(TakeoverMode::kLegacyRelative, controller, 0, 0.6f, value);
                }
            }
            tCounting = false;
        });
    // The message thread edits meanwhile: every edit publishes new tables.
    for (int round = 0; round < 200; ++round)
    {
        mController->SetMIDICCAssigned(cutoff, 20 + round % 10, 0, false, false);
        if (round % 50 == 0)
            mController->SetMidiLearnActive(round % 100 == 0);
    }
    mController->SetMidiLearnActive(false);
    while (found.load() < 1000)
        std::this_thread::yield();
    stop = true;
    audio.join();
    EXPECT_EQ(gAllocations.load(), 0);
}
