// The audio path takes no lock: the lock calls of the thread that plays the
// host's audio thread are counted (CountingAllocator.h) while the mixer runs
// three slots, the second part slot on the worker, and the MIDI output worker
// is woken every block. The thread-role checks of the engine host's entry
// points report a call from the wrong thread.

#include "EngineHostFixture.h"
#include "FakeEngine.h"
#include "HostEvents.h"
#include "LogCapture.h"

#include "basictools/tests/CountingAllocator.h"

#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/tests/EngineHost/EngineHost.h"
#include "wrapperlib/src/HostLog/HostLog.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include "Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <thread>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

TEST(LockCounting, CountsTheLockCallsOfTheScopesThreadOnly)
{
    if (!LockCountingAvailable())
        GTEST_SKIP() << "lock calls are not counted in this build";
    std::mutex mutex;
    std::shared_mutex shared;
    std::condition_variable condition;
    Platform::Semaphore semaphore;
    struct Case
    {
        const char* name;
        std::function<void()> call;
        long locks;
        long waits;
    };
    const std::vector<Case> cases = {
        {"mutex", [&] { std::lock_guard<std::mutex> lock(mutex); }, 1, 0},
        {"try_lock",
         [&]
         {
             if (mutex.try_lock())
                 mutex.unlock();
         },
         1, 0},
        {"shared lock", [&] { std::shared_lock<std::shared_mutex> lock(shared); }, 1, 0},
        {"exclusive lock", [&] { std::unique_lock<std::shared_mutex> lock(shared); }, 1, 0},
        {"notify_one", [&] { condition.notify_one(); }, 1, 0},
        {"semaphore wait",
         [&]
         {
             semaphore.Post();
             semaphore.Wait();
         },
         0, 1},
        {"semaphore post and try",
         [&]
         {
             semaphore.Post();
             (void)semaphore.TryWait();
         },
         0, 0},
        {"atomics",
         [&]
         {
             std::atomic<int> word{0};
             word.fetch_add(1);
         },
         0, 0},
    };
    for (const Case& c : cases)
    {
        NoLockScope scope;
        c.call();
        EXPECT_EQ(scope.Locks(), c.locks) << c.name;
        EXPECT_EQ(scope.SemaphoreWaits(), c.waits) << c.name;
    }
    // Another thread's locks are not the scope's.
    NoLockScope scope;
    std::thread([&] { std::lock_guard<std::mutex> lock(mutex); }).join();
    const long afterThread = scope.Locks();
    EXPECT_LE(afterThread, 1) << "only starting and joining the thread may lock here";
    {
        std::lock_guard<std::mutex> lock(mutex);
    }
    EXPECT_EQ(scope.Locks(), afterThread + 1);
    EXPECT_STRNE(scope.FirstCall(), "");
}

namespace
{
/// The engine host over three fake engines, the output MIDI worker beside it.
struct ThreeSlots
{
    ThreeSlots()
    {
        DescribeProcessors({"fake_engine_v9", "fake_engine_v9"});
        mOwner.mOutputMidi = &mOutputMidi;
        mOwner.mInstruments[1] = kTestInstrument;
        mOwner.mInstruments[2] = kTestInstrument;
        mHost.GetManager().SetLibrarySearchFolders({FAKE_ENGINE_FOLDER});
        mHost.Init(mOwner);
        mHost.SetSampleRate(44100.0f, std::nullopt);
        mHost.SetUpSlot(0, kTestInstrument);
        PlugInsManager& manager = mHost.GetManager();
        mBound = manager.PutProcessorInstanceInSlot(manager.GetCurrent(1), 1, kTestInstrument) &&
                 manager.PutProcessorInstanceInSlot(manager.GetCurrent(2), 1, kTestInstrument);
        mTransition.mMode = 0;
        mTransition.mParallel = 1;
        mHost.SetActive(true);
        mOutputWorker = std::thread(
            [this]
            {
                while (!mStop.load())
                {
                    if (mOutputMidi.WaitForWake(kWorkerWaitMilliseconds))
                        mWakes.fetch_add(1);
                    OutputMidiManager::ParameterRecord record;
                    while (mOutputMidi.PopParameter(record))
                        mRecords.fetch_add(1);
                }
            });
    }
    ~ThreeSlots()
    {
        mStop.store(true);
        mOutputMidi.Wake();
        mOutputWorker.join();
        mHost.SetActive(false);
    }
    FakeEngine* Engine(uint32_t slot)
    {
        SlotEntry& entry = mHost.GetManager().GetCurrent(slot);
        return entry.mHandler ? static_cast<FakeEngine*>(entry.mHandler->GetProcessor()) : nullptr;
    }
    /// A block with a note and automation, and a record for the MIDI output.
    bool Block(int index, int32_t frames)
    {
        // The MIDI output's queue is filled by the thread that plays the host's
        // audio thread, inside the audio path as the slots' teardown fills it:
        // when the worker falls behind on a loaded machine, a full queue's
        // message is kept for the message thread instead of written there.
        const ScopedThreadRole audio(ThreadRole::kAudio);
        const AudioPathScope audioPath;
        auto& data = mBlock.Begin(frames);
        if (index % 4 == 0)
            mBlock.mEvents.NoteOn(0, static_cast<int16_t>(48 + index % 12), 0.8f);
        mBlock.mChanges.Add(MakeParamId(0, 0), frames / 2, 0.25 + 0.5 * (index % 2));
        mOutputMidi.AddParameterPacketOnAudioMidiOutputQueue(
            OutputMidiManager::ParameterRecord{1, 0, 0.5f, static_cast<uint32_t>(index)});
        return mHost.Process(data, mTransition);
    }

    static constexpr int kWorkerWaitMilliseconds = 1000;
    FakeOwner mOwner;
    OutputMidiManager mOutputMidi;
    EngineHost mHost;
    SlotTransitionState mTransition;
    HostProcess mBlock;
    bool mBound = false;
    std::atomic<bool> mStop{false};
    std::atomic<long> mWakes{0};
    std::atomic<long> mRecords{0};
    std::thread mOutputWorker;
};
} // namespace

TEST(AudioPathLocks, TheMixerWithItsWorkerAndTheMidiOutputWakeTakeNoLockAndAllocateNothing)
{
    if (!LockCountingAvailable())
        GTEST_SKIP() << "lock calls are not counted in this build";
    EngineHostLogCapture capture; // formatting a line on the audio path would allocate and lock
    ThreeSlots slots;
    ASSERT_TRUE(slots.mBound);
    ASSERT_TRUE(slots.mHost.GetMixer().IsWorkerRunning());
    constexpr int kWarmUpBlocks = 40;
    constexpr int kCountedBlocks = 2000;
    for (int b = 0; b < kWarmUpBlocks; ++b)
        ASSERT_TRUE(slots.Block(b, 256));
    slots.mHost.Drain();
    const int64_t workerSamples = slots.Engine(2)->mSamplesRendered;

    long locks = 0;
    long waits = 0;
    long allocations = 0;
    std::string firstCall;
    {
        const ThreadAllocationCounter counter;
        const NoLockScope scope;
        for (int b = kWarmUpBlocks; b < kWarmUpBlocks + kCountedBlocks; ++b)
        {
            // Every block length the host may use, a few times over.
            slots.Block(b, 16 << (b % 8));
        }
        locks = scope.Locks();
        waits = scope.SemaphoreWaits();
        allocations = counter.Count();
        firstCall = scope.FirstCall();
    }
    EXPECT_EQ(locks, 0) << "first lock call: " << firstCall;
    EXPECT_EQ(allocations, 0);
    // The one wait of the audio path: the worker's run of the same block.
    EXPECT_LE(waits, kCountedBlocks);
    EXPECT_GT(slots.Engine(2)->mSamplesRendered, workerSamples) << "the worker rendered slot 2";
    EXPECT_GT(slots.mWakes.load(), 0);
    EXPECT_EQ(capture.Count("assert fail"), 0u) << capture.All();
}

TEST(OutputMidiWake, WakesAreOneUntilTheWorkerLooksAndNoneIsLost)
{
    OutputMidiManager output;
    // No wake: the wait runs out.
    EXPECT_FALSE(output.WaitForWake(1));
    // Wakes before the worker looks are one wake.
    for (int i = 0; i < 100; ++i)
        output.Wake();
    EXPECT_TRUE(output.WaitForWake(0));
    EXPECT_FALSE(output.WaitForWake(1));

    // A worker asleep in the wait is woken at once, block after block.
    std::atomic<long> woken{0};
    std::atomic<bool> stop{false};
    Platform::Semaphore seen;
    std::thread worker(
        [&]
        {
            while (!stop.load())
            {
                if (output.WaitForWake(10000))
                {
                    woken.fetch_add(1);
                    seen.Post();
                }
            }
        });
    constexpr int kWakes = 200;
    for (int i = 0; i < kWakes; ++i)
    {
        output.Wake();
        ASSERT_TRUE(seen.WaitFor(10000)) << "wake " << i << " was lost";
    }
    stop.store(true);
    output.Wake();
    worker.join();
    EXPECT_GE(woken.load(), kWakes);
}

#if defined(TARVEX_THREAD_CHECKS) || !defined(NDEBUG)
TEST(ThreadRoles, EntryPointsReportTheWrongThread)
{
    EngineHostLogCapture capture;
    DescribeProcessors({"fake_engine_v9"});
    FakeOwner owner;
    EngineHost host;
    host.GetManager().SetLibrarySearchFolders({FAKE_ENGINE_FOLDER});
    host.Init(owner);
    host.SetSampleRate(44100.0f, std::nullopt);
    host.SetUpSlot(0, kTestInstrument);
    host.SetActive(true);
    SlotTransitionState transition;
    HostProcess block;

    // Through the engine host's render entry the caller is the audio thread.
    capture.Clear();
    EXPECT_TRUE(host.Process(block.Begin(64), transition));
    host.Drain();
    EXPECT_EQ(capture.Count("assert fail"), 0u) << capture.All();
    EXPECT_FALSE(IsAudioThread()) << "the role ends with the call";

    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* report;
        /// The file of the entry point whose check reports first (the calls below it may report too).
        const char* where;
    };
    const std::vector<Case> cases = {
        {"the mixer off the audio thread", [&] { host.GetMixer().Process(block.Begin(64), transition); },
         "called off the audio thread", "PlugInsMixer.cpp"},
        {"the drain on the audio thread",
         [&]
         {
             const ScopedThreadRole audio(ThreadRole::kAudio);
             host.Drain();
         },
         "called off the message thread", "EngineHost.cpp"},
        {"activation on the audio thread",
         [&]
         {
             const ScopedThreadRole audio(ThreadRole::kAudio);
             host.SetActive(true);
         },
         "called on the audio thread", "PlugInsMixer.cpp"},
        {"the engine outputs read off the audio thread", [&] { host.GetManager().ReadEngineOutputs(0); },
         "called off the audio thread", "PlugInsManager"},
        {"the engine outputs drained on the audio thread",
         [&]
         {
             const ScopedThreadRole audio(ThreadRole::kAudio);
             host.GetManager().DrainOutputs([](const OutputParamElement&) {});
         },
         "called off the message thread", "PlugInsManager"},
        {"a slot lock released on the audio thread",
         [&]
         {
             const ScopedThreadRole audio(ThreadRole::kAudio);
             host.GetManager().LockSlot(false, 1);
         },
         "called on the audio thread", "PlugInsManager"},
        {"a slot's queues cleared on the audio thread",
         [&]
         {
             const ScopedThreadRole audio(ThreadRole::kAudio);
             host.GetProcessData().ClearSlotQueues(2, false);
         },
         "called off the message thread", "ProcessDataManager"},
        {"the MIDI output queue filled off the audio thread",
         [&]
         {
             OutputMidiManager output;
             output.AddParameterPacketOnAudioMidiOutputQueue(
                 OutputMidiManager::ParameterRecord{1, 0, 0.5f, 0});
         },
         "called off the audio thread", "OutputMidiManager.cpp"},
    };
    for (const Case& c : cases)
    {
        capture.Clear();
        c.call();
        const std::string all = capture.All();
        EXPECT_GE(capture.Count(c.report), 1u) << c.name << "\n" << all;
        const size_t first = all.find("at file : ");
        ASSERT_NE(first, std::string::npos) << c.name;
        EXPECT_EQ(all.compare(first + 10, std::strlen(c.where), c.where), 0) << c.name << "\n" << all;
    }

    // With the front end's check installed, a thread it refuses is not the message thread.
    SetMessageThreadCheck([] { return false; });
    capture.Clear();
    host.Drain();
    SetMessageThreadCheck(nullptr);
    const std::string all = capture.All();
    EXPECT_GE(capture.Count("called off the message thread"), 1u) << all;
    EXPECT_EQ(all.find("at file : "), all.find("at file : EngineHost.cpp")) << all;
    host.SetActive(false);
}
#endif
