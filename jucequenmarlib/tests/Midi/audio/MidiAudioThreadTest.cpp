// The audio thread's side of the MIDI assignment (lookup with fall-back,
// takeover and value computation) must not allocate. The program counts
// allocations (tarvex_counting_allocator), so it is a test program of its own.

#include "../MidiTestSupport.h"

#include "basictools/tests/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace MidiTest
{

TEST(MidiAudioThread, LookupAndTakeoverAllocateNothing)
{
    TestAssignmentManager manager;
    MidiAssignmentConfig current = NamedConfig("Mine");
    for (int32_t controller = 1; controller < 100; ++controller)
    {
        current.AssignCC(controller, 0, controller, false, false);
        current.SetTakeoverMode(controller, 0, static_cast<TakeoverMode>(controller % 6));
    }
    current.AssignCC(74, 1, 500, false, false);
    current.SetRelative(74, 1, true);
    manager.UseConfig(current);
    MidiAssignmentConfig pads = NamedConfig("Generic 9 Knobs", true, true);
    pads.AssignCC(20, 2, 300, false, false);
    manager.UseFallback(pads);
    manager.SetCurrentFirst(true);

    std::atomic<int> applied{0};
    std::atomic<long> audioAllocations{-1};
    std::thread audio(
        [&]
        {
            const Quenmar::Testing::ThreadAllocationCounter counter;
            float parameter = 0.5f;
            for (int block = 0; block < 2000; ++block)
            {
                for (const auto& [controller, channel] :
                     {std::pair<int32_t, int32_t>{7, 0}, {74, 1}, {20, 2}, {5, 9}})
                {
                    const MidiAssignmentInfo info = manager.GetAssignmentWithFallback(
                        controller, channel, true, MidiConfigManager::kAudioSide);
                    if (!info.mFound || info.mParamId == -1)
                        continue;
                    const float value = static_cast<float>(block % 128) / 127.0f;
                    const MidiControllerOutcome outcome =
                        manager.ComputeControllerValue(MidiConfigManager::kAudioSide, controller, channel,
                                                       info, value, parameter, block % 2 == 0);
                    if (outcome.mApply)
                    {
                        parameter = outcome.mValue;
                        ++applied;
                    }
                }
            }
            audioAllocations = counter.Count();
        });
    // Meanwhile the message thread edits and publishes.
    for (int round = 0; round < 200; ++round)
    {
        manager.SetMinMax(0.1f, 0.9f, 7, 0, false);
        manager.ResetAllTakeover();
    }
    audio.join();
    EXPECT_EQ(audioAllocations.load(), 0);
    EXPECT_GT(applied.load(), 0);
}

} // namespace MidiTest
