#include "PresetTestSupport.h"

#include "Preset/Loader/AsyncPresetLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace
{
using namespace PresetTest;
using namespace std::chrono_literals;

/// Liveness bound only: a step that should happen at once and never does
/// means a deadlock, not a slow machine.
constexpr auto kDeadlockBound = 10s;

/// The instrument side: records what the loader asks, runs "message thread"
/// callbacks when the test pumps them, and can hold step 1 on a gate.
class FakeTarget : public IPresetLoadTarget
{
public:
    bool PreparePreset(PresetData& preset, const PresetLoadRequest& request) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mPrepared.push_back(preset.mId.mName + "/" + std::to_string(request.mPart));
        mPreparing = true;
        mCondition.notify_all();
        mCondition.wait(lock, [this] { return mGateOpen; });
        mPreparing = false;
        return mPrepareResult;
    }
    void CompletePresetLoad(PresetData& preset, const PresetLoadRequest& request) override
    {
        EXPECT_TRUE(IsMessageThread());
        std::lock_guard<std::mutex> lock(mMutex);
        mCompleted.push_back(preset.mId.mName + "/" + std::to_string(request.mPart));
    }
    void ReportLoadResult(const PresetLoadRequest&, int code) override
    {
        EXPECT_TRUE(IsMessageThread());
        std::lock_guard<std::mutex> lock(mMutex);
        mReports.push_back(code);
    }
    void PostToMessageThread(std::function<void()> callback) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPosted.push_back(std::move(callback));
        mCondition.notify_all();
    }
    bool IsMessageThread() const override { return std::this_thread::get_id() == mMessageThread; }

    /// Runs what was posted so far, on this (the message) thread.
    void Pump()
    {
        std::deque<std::function<void()>> posted;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            posted.swap(mPosted);
        }
        for (auto& callback : posted)
            callback();
    }
    /// Pumps until the condition holds (bounded).
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + kDeadlockBound;
        while (std::chrono::steady_clock::now() < end)
        {
            Pump();
            {
                std::lock_guard<std::mutex> lock(mMutex);
                if (done())
                    return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    bool WaitUntil(const std::function<bool()>& done)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mCondition.wait_for(lock, kDeadlockBound, done);
    }
    void SetGate(bool open)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mGateOpen = open;
        mCondition.notify_all();
    }

    std::mutex mMutex;
    std::condition_variable mCondition;
    std::deque<std::function<void()>> mPosted;
    std::vector<std::string> mPrepared;
    std::vector<std::string> mCompleted;
    std::vector<int> mReports;
    bool mGateOpen = true;
    bool mPreparing = false;
    bool mPrepareResult = true;
    std::atomic<std::thread::id> mMessageThread{std::this_thread::get_id()};
};

class AsyncPresetLoaderTest : public ::testing::Test
{
protected:
    std::string MakePreset(const std::string& name)
    {
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Pack";
        preset.mId.mInstrumentId = 5;
        const boost::filesystem::path path = mFolder.Path() / name;
        EXPECT_TRUE(PresetData::WritePresetFile(path, preset));
        return path.string();
    }
    static PresetLoadRequest Async(const std::string& path, unsigned part = 0)
    {
        PresetLoadRequest request;
        request.mPath = path;
        request.mPart = part;
        request.mAsync = 1;
        return request;
    }
    static PresetLoadRequest Sync(const std::string& path)
    {
        PresetLoadRequest request;
        request.mPath = path;
        return request;
    }
    /// Holds the worker inside step 1 of a first request.
    void HoldWorker(AsyncPresetLoader& loader)
    {
        mTarget.SetGate(false);
        ASSERT_TRUE(loader.RequestLoad(Async(MakePreset("Busy"))));
        ASSERT_TRUE(mTarget.WaitUntil([this] { return mTarget.mPreparing; }));
    }

    TempFolder mFolder;
    FakeTarget mTarget;
};

TEST_F(AsyncPresetLoaderTest, QueuedLoadCompletesOnTheMessageThread)
{
    AsyncPresetLoader loader(mTarget);
    ASSERT_TRUE(loader.RequestLoad(Async(MakePreset("Pad"))));
    ASSERT_TRUE(mTarget.PumpUntil([this] { return !mTarget.mReports.empty(); }));
    EXPECT_EQ(mTarget.mCompleted, std::vector<std::string>{"Pad/0"});
    EXPECT_EQ(mTarget.mReports, std::vector<int>{ePresetLoaded});
}

TEST_F(AsyncPresetLoaderTest, FailuresAreReported)
{
    const struct
    {
        const char* mLabel;
        bool mExists;
        bool mPrepares;
        int mCode;
    } cases[] = {{"missing file", false, true, ePresetFileMissing},
                 {"refused values", true, false, ePresetLoadFailed}};
    for (const auto& c : cases)
    {
        FakeTarget target;
        target.mPrepareResult = c.mPrepares;
        AsyncPresetLoader loader(target);
        const std::string path = c.mExists ? MakePreset("Lead") : (mFolder.Path() / "Nothing").string();
        ASSERT_TRUE(loader.RequestLoad(Async(path)));
        ASSERT_TRUE(target.PumpUntil([&target] { return !target.mReports.empty(); })) << c.mLabel;
        EXPECT_EQ(target.mReports, std::vector<int>{c.mCode}) << c.mLabel;
        EXPECT_TRUE(target.mCompleted.empty()) << c.mLabel;
    }
}

TEST_F(AsyncPresetLoaderTest, BurstKeepsTenAndAppliesTheNewest)
{
    AsyncPresetLoader loader(mTarget);
    HoldWorker(loader);
    int accepted = 0;
    for (int i = 0; i < 12; ++i)
        accepted += loader.RequestLoad(Async(MakePreset("P" + std::to_string(i)))) ? 1 : 0;
    EXPECT_EQ(accepted, 10);
    mTarget.SetGate(true);
    ASSERT_TRUE(mTarget.PumpUntil([this] { return !mTarget.mCompleted.empty() && !mTarget.mPreparing; }));
    ASSERT_TRUE(mTarget.PumpUntil([&loader] { return !loader.IsLoading(); }));
    mTarget.Pump();
    // The held load was superseded: only the newest queued one switches the sound.
    EXPECT_EQ(mTarget.mCompleted, std::vector<std::string>{"P9/0"});
}

TEST_F(AsyncPresetLoaderTest, WholePresetRequestDropsEarlierPartRequests)
{
    AsyncPresetLoader loader(mTarget);
    HoldWorker(loader);
    ASSERT_TRUE(loader.RequestLoad(Async(MakePreset("One"), 1)));
    ASSERT_TRUE(loader.RequestLoad(Async(MakePreset("Whole"), 0)));
    ASSERT_TRUE(loader.RequestLoad(Async(MakePreset("Two"), 2)));
    EXPECT_FALSE(loader.RequestLoad(Async(MakePreset("Three"), 3)));
    mTarget.SetGate(true);
    ASSERT_TRUE(mTarget.PumpUntil([this] { return mTarget.mCompleted.size() == 2; }));
    EXPECT_EQ(mTarget.mCompleted, (std::vector<std::string>{"Whole/0", "Two/2"}));
}

// The message thread loads synchronously while the worker waits for the
// message thread to run step 2 of its own load: neither may wait for the other.
TEST_F(AsyncPresetLoaderTest, SynchronousLoadDuringAQueuedSwitchDoesNotDeadlock)
{
    AsyncPresetLoader loader(mTarget);
    ASSERT_TRUE(loader.RequestLoad(Async(MakePreset("Queued"))));
    ASSERT_TRUE(mTarget.WaitUntil([this] { return !mTarget.mPosted.empty(); }));

    auto sync = std::async(std::launch::async,
                           [&]
                           {
                               // This thread plays the message thread while the test's own waits.
                               const std::thread::id main =
                                   mTarget.mMessageThread.exchange(std::this_thread::get_id());
                               const bool result = loader.RequestLoad(Sync(MakePreset("Now")));
                               mTarget.mMessageThread = main;
                               return result;
                           });
    ASSERT_EQ(sync.wait_for(kDeadlockBound), std::future_status::ready);
    EXPECT_TRUE(sync.get());
    ASSERT_TRUE(mTarget.PumpUntil([&loader] { return !loader.IsLoading(); }));
    mTarget.Pump();
    // The queued load was cancelled: its switch is dropped and nothing is reported.
    EXPECT_EQ(mTarget.mCompleted, std::vector<std::string>{"Now/0"});
    EXPECT_TRUE(mTarget.mReports.empty());
}

TEST_F(AsyncPresetLoaderTest, SynchronousLoadOnTheMessageThreadCancelsTheQueue)
{
    AsyncPresetLoader loader(mTarget);
    HoldWorker(loader);
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(loader.RequestLoad(Async(MakePreset(name))));
    std::thread opener(
        [this]
        {
            std::this_thread::sleep_for(20ms);
            mTarget.SetGate(true);
        });
    EXPECT_TRUE(loader.RequestLoad(Sync(MakePreset("Now"))));
    opener.join();
    ASSERT_TRUE(mTarget.PumpUntil([&loader] { return !loader.IsLoading(); }));
    mTarget.Pump();
    EXPECT_EQ(mTarget.mCompleted, std::vector<std::string>{"Now/0"});
    EXPECT_TRUE(mTarget.mReports.empty());
    EXPECT_EQ(std::count(mTarget.mPrepared.begin(), mTarget.mPrepared.end(), "A/0"), 0);
}

TEST_F(AsyncPresetLoaderTest, SynchronousLoadReportsItsRealResult)
{
    AsyncPresetLoader loader(mTarget);
    EXPECT_FALSE(loader.RequestLoad(Sync((mFolder.Path() / "Nothing").string())));
    mTarget.mPrepareResult = false;
    EXPECT_FALSE(loader.RequestLoad(Sync(MakePreset("Refused"))));
    EXPECT_TRUE(mTarget.mCompleted.empty());
    mTarget.mPrepareResult = true;
    EXPECT_TRUE(loader.RequestLoad(Sync(MakePreset("Fine"))));
    EXPECT_EQ(mTarget.mCompleted, std::vector<std::string>{"Fine/0"});
}

TEST_F(AsyncPresetLoaderTest, SynchronousLoadFromAnotherThreadPostsTheSwitch)
{
    AsyncPresetLoader loader(mTarget);
    const std::string path = MakePreset("Restored");
    EXPECT_TRUE(std::async(std::launch::async, [&] { return loader.RequestLoad(Sync(path)); }).get());
    EXPECT_TRUE(mTarget.mCompleted.empty());
    mTarget.Pump();
    EXPECT_EQ(mTarget.mCompleted, std::vector<std::string>{"Restored/0"});
}

TEST_F(AsyncPresetLoaderTest, StopEndsAWorkerWaitingForItsSwitch)
{
    auto loader = std::make_unique<AsyncPresetLoader>(mTarget);
    ASSERT_TRUE(loader->RequestLoad(Async(MakePreset("Queued"))));
    ASSERT_TRUE(mTarget.WaitUntil([this] { return !mTarget.mPosted.empty(); }));
    loader->Stop();
    EXPECT_FALSE(loader->RequestLoad(Async(MakePreset("Late"))));
    loader.reset();
    mTarget.Pump(); // callbacks of a loader that is gone do nothing
    EXPECT_TRUE(mTarget.mCompleted.empty());
}

TEST_F(AsyncPresetLoaderTest, ForbiddenInstrumentsAndUtf8PathsAreHandled)
{
    AsyncPresetLoader loader(mTarget);
    const std::string path = MakePreset("Caf\xC3\xA9 Bass");
    EXPECT_TRUE(loader.RequestLoad(Sync(path)));
    loader.SetForbiddenInstruments({5});
    EXPECT_FALSE(loader.RequestLoad(Sync(path)));
}

} // namespace
