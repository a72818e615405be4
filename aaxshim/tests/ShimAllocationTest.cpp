// The render road through the shim (render callback, MIDI translation, VST3
// process call, and the instrument's processing behind it) allocates nothing
// and takes no lock, with notes, controller values and parameter moves.
#include "basictools/tests/CountingAllocator.h"
#include "aaxshim/tests/AaxTestHost.h"
#include "aaxshim/tests/ShimLibrary.h"

#include <gtest/gtest.h>

using namespace Quenmar;
using namespace Quenmar::AAXShim::Testing;

TEST(ShimAllocation, RenderingThroughTheShimAllocatesNothing)
{
    constexpr int kBlock = 256;
    ShimLibrary shim;
    ASSERT_NE(shim.Effect(), nullptr);
    auto parameters = shim.NewParameters();
    TestController controller;
    TestAutomation automation;
    automation.mTarget = parameters.get();
    TestContext context(kBlock, 2, 2);
    controller.mBypassWord = &context.mBypass;
    ASSERT_EQ(parameters->Initialize(&controller, &automation), AAX_SUCCESS);
    context.Reset(*parameters);
    parameters->GenerateCoefficients();
    // Warm up: the first blocks start processing and let the engine settle.
    for (int i = 0; i < 8; ++i)
        RenderContexts(shim.Process(), {&context}, kBlock);

    const AAX_CProcessProc process = shim.Process();
    long allocations = 0;
    long locks = 0;
    for (int block = 0; block < 64; ++block)
    {
        context.mMidiIn.mPackets.clear();
        if (block % 8 == 0)
            context.mMidiIn.mPackets = {MidiPacket(3, 0x90, static_cast<unsigned char>(48 + block / 8), 100),
                                        MidiPacket(40, 0xB0, 1, static_cast<unsigned char>(block)),
                                        MidiPacket(60, 0xE0, 0, static_cast<unsigned char>(block))};
        if (block % 8 == 4)
            context.mMidiIn.mPackets = {MidiPacket(0, 0x80, static_cast<unsigned char>(48 + block / 8), 0)};
        // A parameter moved on the main thread between blocks reaches this block.
        parameters->SetParameterNormalizedValue("0", (block % 10) / 10.0);
        context.mBufferLength = kBlock;
        void* instances[] = {context.Slots()};
        const Quenmar::Testing::ThreadAllocationCounter counter;
        const Quenmar::Testing::NoLockScope scope;
        process(instances, instances + 1);
        allocations += counter.Count();
        locks += scope.Locks();
        parameters->TimerWakeup();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(locks, 0);
    parameters->Uninitialize();
}
