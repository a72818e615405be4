#include "PresetTestSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Loader/AsyncPresetLoader.h"
#include "Preset/Loader/PresetLoadChecks.h"
#include "Preset/PresetLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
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
    int InitPresetToLoad(const PresetLoadRequest& request, PresetData& preset) override
    {
        if (request.mPath == mLeftToMessageThread && !IsMessageThread())
            return kLoadOnMessageThread;
        if (!boost::filesystem::exists(request.mPath))
            return ePresetFileMissing;
        return PresetData::ReadPresetFile(request.mPath, preset, 0) ? ePresetLoaded : ePresetLoadFailed;
    }
    bool PreparePreset(PresetData& preset, const PresetLoadRequest& request) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mPrepared.push_back(preset.mId.mName + "/" + std::to_string(request.mPart));
        if (IsMessageThread())
            mPreparedHere.push_back(preset.mId.mName + "/" + std::to_string(request.mPart) + "/" +
                                    std::to_string(request.mAsync));
        mPreparing = true;
        mCondition.notify_all();
        mCondition.wait(lock, [this] { return mGateOpen; });
        mPreparing = false;
        if (mPrepareThrows)
            throw std::runtime_error("unreadable values");
        return mPrepareResult;
    }
    bool CompletePresetLoad(PresetData& preset, const PresetLoadRequest& request) override
    {
        EXPECT_TRUE(IsMessageThread());
        std::lock_guard<std::mutex> lock(mMutex);
        if (mCompleteThrows)
            throw std::runtime_error("engine refused");
        if (!mCompleteResult)
            return false;
        mCompleted.push_back(preset.mId.mName + "/" + std::to_string(request.mPart));
        return true;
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
    std::vector<std::string> mPreparedHere; ///< on the message thread, with the request's mAsync
    std::string mLeftToMessageThread; ///< the path whose stage 1 the worker leaves to the message thread
    std::vector<std::string> mCompleted;
    std::vector<int> mReports;
    bool mGateOpen = true;
    bool mPreparing = false;
    bool mPrepareResult = true;
    bool mPrepareThrows = false;
    bool mCompleteResult = true;
    bool mCompleteThrows = false;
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
    // Every way a load can fail reaches the toolbar as a failure, leaves the
    // worker alive and not busy, and the next load goes through.
    const struct
    {
        const char* mLabel;
        bool mExists;
        unsigned mPart;
        bool mPrepares;
        bool mPrepareThrows;
        bool mCompletes;
        bool mCompleteThrows;
        int mCode;
    } cases[] = {
        {"missing file", false, 0, true, false, true, false, ePresetFileMissing},
        {"missing file of a part", false, 2, true, false, true, false, ePresetFileMissing},
        {"refused values", true, 0, false, false, true, false, ePresetLoadFailed},
        {"values throw", true, 0, true, true, true, false, ePresetLoadFailed},
        {"switch refused", true, 0, true, false, false, false, ePresetLoadFailed},
        {"switch throws", true, 1, true, false, true, true, ePresetLoadFailed},
    };
    for (const auto& c : cases)
    {
        FakeTarget target;
        target.mPrepareResult = c.mPrepares;
        target.mPrepareThrows = c.mPrepareThrows;
        target.mCompleteResult = c.mCompletes;
        target.mCompleteThrows = c.mCompleteThrows;
        AsyncPresetLoader loader(target);
        const std::string path = c.mExists ? MakePreset("Lead") : (mFolder.Path() / "Nothing").string();
        ASSERT_TRUE(loader.RequestLoad(Async(path, c.mPart)));
        ASSERT_TRUE(target.PumpUntil([&target] { return !target.mReports.empty(); })) << c.mLabel;
        EXPECT_EQ(target.mReports, std::vector<int>{c.mCode}) << c.mLabel;
        EXPECT_TRUE(target.mCompleted.empty()) << c.mLabel;
        ASSERT_TRUE(target.PumpUntil([&loader] { return !loader.IsLoading() && loader.IsIdle(); }))
            << c.mLabel;

        target.mPrepareResult = true;
        target.mPrepareThrows = false;
        target.mCompleteResult = true;
        target.mCompleteThrows = false;
        ASSERT_TRUE(loader.RequestLoad(Async(MakePreset("Next"), c.mPart))) << c.mLabel;
        ASSERT_TRUE(target.PumpUntil([&target] { return target.mReports.size() == 2; })) << c.mLabel;
        EXPECT_EQ(target.mReports.back(), ePresetLoaded) << c.mLabel;
        EXPECT_EQ(target.mCompleted, std::vector<std::string>{"Next/" + std::to_string(c.mPart)}) << c.mLabel;
    }
}

// What stage 1 leaves to the message thread is read, prepared and switched there as a
// synchronous load, and its result is reported like a queued one's.
TEST_F(AsyncPresetLoaderTest, ALoadLeftToTheMessageThreadRunsThereWhole)
{
    const struct
    {
        bool mPrepares;
        std::vector<std::string> mCompleted;
        int mCode;
    } cases[] = {{true, {"Here/2"}, ePresetLoaded}, {false, {}, ePresetLoadFailed}};
    for (const auto& c : cases)
    {
        FakeTarget target;
        target.mPrepareResult = c.mPrepares;
        const std::string path = MakePreset("Here");
        target.mLeftToMessageThread = path;
        AsyncPresetLoader loader(target);
        ASSERT_TRUE(loader.RequestLoad(Async(path, 2)));
        ASSERT_TRUE(target.PumpUntil([&target] { return !target.mReports.empty(); })) << c.mCode;
        EXPECT_EQ(target.mPreparedHere, std::vector<std::string>{"Here/2/0"}) << c.mCode;
        EXPECT_EQ(target.mPrepared.size(), 1u) << "nothing was prepared on the worker";
        EXPECT_EQ(target.mCompleted, c.mCompleted) << c.mCode;
        EXPECT_EQ(target.mReports, std::vector<int>{c.mCode});
        EXPECT_TRUE(target.PumpUntil([&loader] { return !loader.IsLoading() && loader.IsIdle(); }));
    }
}

// More quick steps than the queue holds: the last one chosen is the one heard.
TEST_F(AsyncPresetLoaderTest, BurstBeyondTheQueueAppliesTheNewest)
{
    AsyncPresetLoader loader(mTarget);
    HoldWorker(loader);
    int accepted = 0;
    for (int i = 0; i < 12; ++i)
        accepted += loader.RequestLoad(Async(MakePreset("P" + std::to_string(i)))) ? 1 : 0;
    EXPECT_EQ(accepted, 12);
    mTarget.SetGate(true);
    ASSERT_TRUE(mTarget.PumpUntil([this] { return !mTarget.mCompleted.empty() && !mTarget.mPreparing; }));
    ASSERT_TRUE(mTarget.PumpUntil([&loader] { return !loader.IsLoading(); }));
    mTarget.Pump();
    // The held load was superseded: only the newest queued one switches the sound.
    EXPECT_EQ(mTarget.mCompleted, std::vector<std::string>{"P11/0"});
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

TEST_F(AsyncPresetLoaderTest, Utf8PathsAreLoaded)
{
    AsyncPresetLoader loader(mTarget);
    EXPECT_TRUE(loader.RequestLoad(Sync(MakePreset("Caf\xC3\xA9 Bass"))));
}

/// Every message of the preset code while it lives.
struct PresetMessages : PresetLog::IObserver
{
    std::vector<std::string> mLines;
    PresetMessages() { PresetLog::SetObserver(this); }
    ~PresetMessages() override { PresetLog::SetObserver(nullptr); }
    void OnMessage(std::string_view, int, const std::string& message) override { mLines.push_back(message); }
    bool Has(const std::string& text) const
    {
        return std::any_of(mLines.begin(), mLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST(PresetLoadChecksTest, APresetOfANewerMajorVersionIsRefused)
{
    // This instrument's row is generation 3; rows past the catalogue have none.
    constexpr std::int32_t kBeyondTheCatalogue = 105;
    const struct
    {
        std::int32_t mInstrument;
        const char* mVersion;
        bool mLoadable;
        const char* mMessage;
    } cases[] = {
        {kProductInstrumentId, "3.9.1", true, nullptr},
        {kProductInstrumentId, "2.0", true, nullptr},
        {kProductInstrumentId, " +3.0", true, nullptr},
        {kProductInstrumentId, "4.0", false, "Error instrument preset version mismatch: 4 > 3"},
        {kProductInstrumentId, "v3.0", false, "Error while checking if the current plugin's version"},
        {kProductInstrumentId, "99999999999.0", false,
         "Error while checking if the current plugin's version"},
        {kProductInstrumentId, "7", true, nullptr},
        {kProductInstrumentId, "", true, nullptr},
        {kBeyondTheCatalogue, "1.0", false, "Error instrument preset version mismatch: 1 > 0"},
        {kBeyondTheCatalogue, "0.5", true, nullptr},
    };
    for (const auto& c : cases)
    {
        PresetMessages messages;
        PresetDataId id;
        id.mInstrumentId = c.mInstrument;
        id.mInstrumentVersion = c.mVersion;
        EXPECT_EQ(PresetLoadChecks::IsMajorVersionLoadable(id), c.mLoadable) << "\"" << c.mVersion << "\"";
        if (c.mMessage != nullptr)
            EXPECT_TRUE(messages.Has(c.mMessage)) << ::testing::PrintToString(messages.mLines);
        else
            EXPECT_TRUE(messages.mLines.empty()) << ::testing::PrintToString(messages.mLines);
    }
}

TEST(PresetLoadChecksTest, AForbiddenInstrumentOfThePresetOrOfAPartIsRefusedByName)
{
    constexpr std::int32_t kHost = 60;
    constexpr std::int32_t kOtherInstrument = 7;
    const std::string names = GetInstrumentTableName(kHost) + ", " + GetInstrumentTableName(0) + ", " +
                              GetInstrumentTableName(kOtherInstrument);
    // A host preset with an empty first part and a second part of another instrument.
    PresetData preset;
    preset.mId.mInstrumentId = kHost;
    preset.mChildren.resize(2);
    preset.mChildren[1].mInstrumentId = kOtherInstrument;
    const struct
    {
        std::set<std::int32_t> mForbidden;
        bool mRefused;
    } cases[] = {
        {{}, false},
        {{kHost}, true},
        {{kOtherInstrument}, true},
        {{0}, false}, // an empty part names no instrument
        {{kProductInstrumentId}, false},
    };
    for (const auto& c : cases)
    {
        PresetMessages messages;
        const std::string forbidden = ::testing::PrintToString(c.mForbidden);
        EXPECT_EQ(PresetLoadChecks::RefusesForbiddenInstrument(preset, c.mForbidden), c.mRefused)
            << forbidden;
        EXPECT_EQ(PresetLoadChecks::IncludesInstrumentOf(preset, c.mForbidden), c.mRefused) << forbidden;
        // A refusal is logged once, with every instrument of the preset; a pass is silent.
        EXPECT_EQ(messages.mLines.size(), c.mRefused ? 1u : 0u) << ::testing::PrintToString(messages.mLines);
        if (c.mRefused)
            EXPECT_TRUE(messages.Has("Error preset includes forbidden instrument: " + names)) << forbidden;
    }
}

TEST(PresetLoadChecksTest, AHostPlaylistPresetBecomesTheSingleItHolds)
{
    constexpr std::int32_t kHost = 60;
    constexpr std::int32_t kOtherInstrument = 7;
    const auto playlistPreset = [](std::int32_t single)
    {
        PresetData preset;
        preset.mId.mInstrumentId = kHost;
        preset.mId.mPlaylistPreset = 1;
        preset.mId.mName = "Set Opener";
        preset.mId.mPack = "Live";
        PresetDataId part;
        part.mInstrumentId = single;
        part.mName = "Warm Brass";
        part.mPack = "Factory";
        preset.mChildren = {part};
        preset.mChildGroups.resize(1);
        return preset;
    };
    {
        PresetMessages messages;
        PresetData preset = playlistPreset(kProductInstrumentId);
        EXPECT_TRUE(PresetLoadChecks::ConvertHostPlaylistPreset(preset, kProductInstrumentId));
        EXPECT_EQ(preset.mId.mInstrumentId, kProductInstrumentId);
        EXPECT_EQ(preset.mId.mName, "Warm Brass");
        EXPECT_TRUE(messages.Has(
            "Loading a playlist Corvane preset into a single product: automatic conversion done"));
    }
    {
        PresetMessages messages;
        PresetData preset = playlistPreset(kOtherInstrument);
        EXPECT_FALSE(PresetLoadChecks::ConvertHostPlaylistPreset(preset, kProductInstrumentId));
        EXPECT_TRUE(messages.Has("Preset converted coming from instrument " +
                                 GetInstrumentTableName(kOtherInstrument)));
    }
    {
        // Not a playlist preset, or loaded into the host itself: left as it is.
        PresetData preset = playlistPreset(kProductInstrumentId);
        preset.mId.mPlaylistPreset = 0;
        EXPECT_TRUE(PresetLoadChecks::ConvertHostPlaylistPreset(preset, kProductInstrumentId));
        EXPECT_EQ(preset.mId.mInstrumentId, kHost);
        preset.mId.mPlaylistPreset = 1;
        EXPECT_TRUE(PresetLoadChecks::ConvertHostPlaylistPreset(preset, kHost));
        EXPECT_EQ(preset.mId.mInstrumentId, kHost);
    }
}

} // namespace
