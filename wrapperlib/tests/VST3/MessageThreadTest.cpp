// The library's message thread: its life from the first user to the last
// (from any thread, the message thread included), and the access lock that
// keeps host calls and the message thread's work apart. Built as a program of
// its own so that wrapperlib/tests/VST3State/run-tsan.sh runs it under
// ThreadSanitizer; the AddressSanitizer build runs it too.
#include "tests/VST3/ControllerFixture.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
constexpr auto kPatience = std::chrono::seconds(30);

/// Waits until the count of users is 0 and the message thread has deleted
/// its message manager (false after kPatience).
bool WaitUntilStopped()
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (PluginMessageThread::GetUserCount() != 0 || PluginMessageThread::IsOffMessageThread())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// The thread that runs posted work (the caller must be a user).
std::thread::id PostedWorkThread()
{
    std::promise<std::thread::id> ranOn;
    std::future<std::thread::id> answer = ranOn.get_future();
    EXPECT_TRUE(juce::MessageManager::callAsync([&ranOn] { ranOn.set_value(std::this_thread::get_id()); }));
    return answer.get();
}

/// A continuous host-visible parameter of the instrument.
ParamId AnyContinuousParam()
{
    const auto& vst = GetInstrumentParamDesc(5)->GetVstParamDescriptors();
    for (size_t i = 0; i < vst.size(); ++i)
        if (vst[i].mDefaultValue.IsFloat() && vst[i].mIsDiscrete == 0)
            return static_cast<ParamId>(i);
    return 0;
}

/// An initialised instance; the host lives on the fixture (the SDK's host
/// application is not reference-counted, so release() would never free it).
class BusyMessageThread : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mController = TestController::Make();
        ASSERT_EQ(mController->initialize(&mHost), Steinberg::kResultOk);
    }
    void TearDown() override
    {
        mController->terminate();
        mController->release();
    }

    NamedHost mHost{u"Test Host"};
    TestController* mController = nullptr;
};

/// A timer that counts its callbacks and the ones that overlapped a holder of the access lock.
class OverlapTimer : public juce::Timer
{
public:
    explicit OverlapTimer(const std::atomic<bool>& inside) : mInside(inside) {}
    ~OverlapTimer() override { stopTimer(); }
    void timerCallback() override
    {
        ++mTicks;
        if (mInside.load())
            ++mOverlaps;
    }
    std::atomic<int> mTicks{0};
    std::atomic<int> mOverlaps{0};

private:
    const std::atomic<bool>& mInside;
};
} // namespace

TEST(PluginMessageThread, RunsPostedWorkOnItsOwnThreadWhileItHasUsers)
{
    ASSERT_EQ(PluginMessageThread::GetUserCount(), 0);
    EXPECT_FALSE(PluginMessageThread::IsOffMessageThread());
    EXPECT_FALSE(PluginMessageThread::WaitForPostedWork());

    PluginMessageThread::Acquire();
    EXPECT_TRUE(PluginMessageThread::IsOffMessageThread());
    const std::thread::id messageThread = PostedWorkThread();
    EXPECT_NE(messageThread, std::this_thread::get_id());
    std::atomic<bool> onMessageThread{false};
    ASSERT_TRUE(juce::MessageManager::callAsync(
        [&] { onMessageThread = PluginMessageThread::IsMessageThreadOrLocked(); }));
    EXPECT_TRUE(PluginMessageThread::WaitForPostedWork());
    EXPECT_TRUE(onMessageThread.load());
    PluginMessageThread::Release();

    // The last release from a host thread returns once the thread is gone.
    EXPECT_EQ(PluginMessageThread::GetUserCount(), 0);
    EXPECT_FALSE(PluginMessageThread::IsOffMessageThread());
    EXPECT_EQ(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
}

TEST(PluginMessageThread, TheLastReleaseOnTheMessageThreadEndsTheLoopAndTheNextAcquireStartsAnother)
{
    PluginMessageThread::Acquire();
    PluginMessageThread::Acquire();
    std::promise<void> released;
    ASSERT_TRUE(juce::MessageManager::callAsync(
        [&released]
        {
            // This test's own count goes first: the release here is the last.
            while (PluginMessageThread::GetUserCount() > 1)
                std::this_thread::yield();
            PluginMessageThread::Release();
            released.set_value();
        }));
    // The posting thread keeps a count until the post has returned: JUCE's queue is
    // still used by post() after the message is queued.
    PluginMessageThread::Release();
    released.get_future().wait();
    ASSERT_TRUE(WaitUntilStopped());

    PluginMessageThread::Acquire();
    EXPECT_TRUE(PluginMessageThread::IsOffMessageThread());
    EXPECT_TRUE(PluginMessageThread::WaitForPostedWork());
    PluginMessageThread::Release();
    EXPECT_FALSE(PluginMessageThread::IsOffMessageThread());
}

TEST(PluginMessageThread, AnAcquireRightAfterTheLastReleaseOnTheMessageThreadKeepsTheLoop)
{
    PluginMessageThread::Acquire();
    std::thread::id before = PostedWorkThread();
    std::atomic<bool> ranOn{false};
    ASSERT_TRUE(juce::MessageManager::callAsync(
        [&ranOn]
        {
            PluginMessageThread::Release(); // the last user: the loop is asked to stop
            PluginMessageThread::Acquire(); // and runs on for the new one
            ranOn = true;
        }));
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!ranOn.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(ranOn.load());
    EXPECT_EQ(PluginMessageThread::GetUserCount(), 1);
    EXPECT_TRUE(PluginMessageThread::IsOffMessageThread());
    EXPECT_EQ(PostedWorkThread(), before);
    PluginMessageThread::Release();
    EXPECT_FALSE(PluginMessageThread::IsOffMessageThread());
}

TEST(PluginMessageThread, TheLastReleaseWithTheAccessHeldDoesNotWaitForTheLoop)
{
    PluginMessageThread::Acquire();
    {
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(access.TookLock());
        // The message thread wants the lock for this while the release runs.
        ASSERT_TRUE(juce::MessageManager::callAsync([] {}));
        PluginMessageThread::Release();
        EXPECT_EQ(PluginMessageThread::GetUserCount(), 0);
    }
    ASSERT_TRUE(WaitUntilStopped());
    PluginMessageThread::Acquire();
    EXPECT_TRUE(PluginMessageThread::WaitForPostedWork());
    PluginMessageThread::Release();
}

TEST(PluginMessageThread, AcquireAndReleaseRaceFromManyThreadsAndFromTheMessageThread)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 150;
    std::atomic<int> handedOver{0};
    std::atomic<int> releasedByTheLoop{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    PluginMessageThread::Acquire();
                    EXPECT_TRUE(PluginMessageThread::IsOffMessageThread());
                    switch ((round + t) % 3)
                    {
                    case 0:
                        // A second count is released on the message thread; the
                        // loop runs until then, since that count still counts.
                        // Whichever release comes last ends the loop. The thread's
                        // own count outlives its post (JUCE's queue is still used
                        // by post() after the message is queued).
                        PluginMessageThread::Acquire();
                        ++handedOver;
                        EXPECT_TRUE(juce::MessageManager::callAsync(
                            [&releasedByTheLoop]
                            {
                                ++releasedByTheLoop;
                                PluginMessageThread::Release();
                            }));
                        PluginMessageThread::Release();
                        break;
                    case 1:
                    {
                        ScopedMessageThreadAccess access;
                        EXPECT_TRUE(PluginMessageThread::IsMessageThreadOrLocked());
                        PluginMessageThread::Release();
                        break;
                    }
                    default:
                        EXPECT_TRUE(PluginMessageThread::WaitForPostedWork());
                        PluginMessageThread::Release();
                        break;
                    }
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(WaitUntilStopped());
    EXPECT_EQ(releasedByTheLoop.load(), handedOver.load());

    PluginMessageThread::Acquire();
    EXPECT_TRUE(PluginMessageThread::WaitForPostedWork());
    PluginMessageThread::Release();
    EXPECT_EQ(PluginMessageThread::GetUserCount(), 0);
    EXPECT_FALSE(PluginMessageThread::IsOffMessageThread());
}

TEST(ScopedMessageThreadAccess, KeepsPostedWorkAndTimersOutWhileHeld)
{
    constexpr int kPosted = 2000;
    constexpr int kHolds = 2000;
    PluginMessageThread::Acquire();
    std::atomic<bool> inside{false};
    std::atomic<int> ran{0};
    std::atomic<int> overlaps{0};
    auto timer = std::make_unique<OverlapTimer>(inside);
    {
        ScopedMessageThreadAccess access;
        timer->startTimer(1);
    }
    for (int i = 0; i < kPosted; ++i)
    {
        ASSERT_TRUE(juce::MessageManager::callAsync(
            [&]
            {
                if (inside.load())
                    ++overlaps;
                ++ran;
            }));
    }
    for (int i = 0; i < kHolds; ++i)
    {
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(access.TookLock());
        ASSERT_TRUE(PluginMessageThread::IsMessageThreadOrLocked());
        {
            // Nested scopes on the same thread take nothing more.
            ScopedMessageThreadAccess nested;
            EXPECT_FALSE(nested.TookLock());
        }
        inside = true;
        std::this_thread::yield();
        inside = false;
    }
    EXPECT_TRUE(PluginMessageThread::WaitForPostedWork());
    {
        ScopedMessageThreadAccess access;
        timer.reset();
    }
    EXPECT_EQ(ran.load(), kPosted);
    EXPECT_EQ(overlaps.load(), 0);
    PluginMessageThread::Release();
}

// getParamNormalized from a host thread while the message thread works through
// posted parameter changes: every answer is a value that was set, and the
// calls neither crash nor wait for ever.
TEST_F(BusyMessageThread, GetParamNormalizedFromAHostThreadNeitherCrashesNorWaitsForEver)
{
    constexpr int kPostedChanges = 3000;
    constexpr int kReads = 20000;
    const ParamId id = AnyContinuousParam();
    {
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(0.25f)));
    }
    TestController* controller = mController;
    for (int i = 0; i < kPostedChanges; ++i)
    {
        const float value = (i % 2 == 0) ? 0.5f : 0.25f;
        ASSERT_TRUE(juce::MessageManager::callAsync(
            [controller, id, value]
            { controller->SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(value)); }));
    }
    int unexpected = 0;
    for (int i = 0; i < kReads; ++i)
    {
        const double value = mController->getParamNormalized(id);
        if (value != 0.25 && value != 0.5)
            ++unexpected;
    }
    EXPECT_EQ(unexpected, 0);
    EXPECT_TRUE(PluginMessageThread::WaitForPostedWork());
    EXPECT_EQ(mController->getParamNormalized(id), 0.25);
}
