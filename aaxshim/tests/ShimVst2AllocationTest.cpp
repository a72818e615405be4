// The render road of a shim instance hosting the instrument's VST2 build
// (render callback, time information, MIDI events, the effect's processing and
// its calls back into the shim) allocates nothing and takes no lock, with the
// shim's log live at its most detailed level.
#include "AAXShim_Parameters.h"
#include "AAXShim_RenderCallback.h"
#include "aaxshim/tests/AaxTestHost.h"
#include "basictools/tests/CountingAllocator.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "log/CLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace Quenmar;
using namespace Quenmar::AAXShim;
using namespace Quenmar::AAXShim::Testing;

TEST(ShimVst2Allocation, RenderingTheVst2BuildAllocatesAndLocksNothingWhileTheLogIsLive)
{
    constexpr int kBlock = 256;
    const Quenmar::Testing::SingletonLogCapture capture;
    for (const char* category : {"fakehost", "process", "midi", "bundle", "parameters"})
        CLog::GetInstance().SetCategoryLevel(category, LogLevel::Debug);
    LocatorFolders folders;
    folders.mResourceHit = TARVEX_VST2_LIBRARY;
    auto instance = std::make_unique<AAXShim_Parameters>(MakeBundleInfo("vst"), folders,
                                                         AAXShim_Parameters::HostFactory());
    ASSERT_NE(instance->GetFakeHost(), nullptr) << "the VST2 library was refused";
    TestController controller;
    TestAutomation automation;
    automation.mTarget = instance.get();
    TestContext context(kBlock, 2, 2);
    controller.mBypassWord = &context.mBypass;
    ASSERT_EQ(instance->Initialize(&controller, &automation), AAX_SUCCESS);
    context.Reset(*instance);
    instance->GenerateCoefficients();
    // Warm up: the first blocks start processing and let the engine settle.
    for (int i = 0; i < 8; ++i)
        RenderContexts(&AAXShim_RenderCallback, {&context}, kBlock);

    // The host renders on its own audio thread; the main thread moves a
    // parameter and wakes the timer between blocks, as a host's would.
    long allocations = 0;
    long locks = 0;
    const char* firstLock = "";
    for (int block = 0; block < 48; ++block)
    {
        context.mMidiIn.mPackets.clear();
        if (block % 8 == 0)
            context.mMidiIn.mPackets = {
                MidiPacket(3, 0x90, static_cast<unsigned char>(48 + block / 8), 100, true),
                MidiPacket(40, 0xB0, 1, static_cast<unsigned char>(block))};
        if (block % 8 == 4)
            context.mMidiIn.mPackets = {MidiPacket(0, 0x80, static_cast<unsigned char>(48 + block / 8), 0)};
        instance->SetParameterNormalizedValue("0", (block % 10) / 10.0);
        context.mBufferLength = kBlock;
        void* instances[] = {context.Slots()};
        std::thread audio(
            [&]
            {
                const Quenmar::Testing::ThreadAllocationCounter counter;
                const Quenmar::Testing::NoLockScope scope;
                AAXShim_RenderCallback(instances, instances + 1);
                allocations += counter.Count();
                locks += scope.Locks();
                if (locks != 0 && *firstLock == '\0')
                    firstLock = scope.FirstCall();
            });
        audio.join();
        instance->TimerWakeup();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(locks, 0) << firstLock;
    instance->Uninitialize();
}
