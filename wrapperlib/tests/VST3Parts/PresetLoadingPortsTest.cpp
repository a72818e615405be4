// The preset loader alone, on a preset manager and a performance record of the
// test's own: it routes the manager's requests to its worker only while
// started, follows a manager made again after a terminate, and reports and
// times its steps without an instance around it.
#include "wrapperlib/src/VST3/ControllerPresetLoading.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "Preset/PresetManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;

namespace
{
constexpr const char* kMissingFile = "/nonexistent/queued/Nowhere.preset";

class PresetLoadingOnItsOwn : public ::testing::Test
{
protected:
    void SetUp() override { PluginMessageThread::Acquire(); }
    void TearDown() override
    {
        mLoading.Stop();
        mManager.reset();
        PluginMessageThread::Release();
    }

    bool Request(const std::string& path)
    {
        JuceQuenmarLib::PresetLoadRequest request;
        request.mPath = path;
        request.mAsync = 1;
        ScopedMessageThreadAccess access;
        return mManager->LoadPresetAsync(request);
    }

    void WaitUntilIdle()
    {
        constexpr int kMaxRounds = 2000;
        for (int round = 0; round < kMaxRounds; ++round)
        {
            PluginMessageThread::WaitForPostedWork();
            if (!mLoading.IsLoading())
            {
                PluginMessageThread::WaitForPostedWork();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the queued load never finished";
    }

    bool HasTiming(const std::string& name) const
    {
        JuceQuenmarLib::Performance::DataPointUnit unit{};
        float value = 0.0f;
        return mPerformance.GetNamedDataPoint(name.c_str(), unit, value);
    }

    JuceQuenmarLib::Performance::PerformanceManagerImpl mPerformance;
    /// Empty until "initialize", as in the instance, which makes it after the loader.
    std::unique_ptr<JuceQuenmarLib::PresetManager> mManager;
    ControllerPresetLoading mLoading{{mManager, mPerformance}};
};

TEST_F(PresetLoadingOnItsOwn, WithoutAPresetManagerNothingIsQueuedOrApplied)
{
    mLoading.Start();
    EXPECT_FALSE(mLoading.IsLoading());
    JuceQuenmarLib::PresetData preset;
    JuceQuenmarLib::PresetLoadRequest request;
    request.mPath = kMissingFile;
    EXPECT_FALSE(mLoading.PreparePreset(preset, request));
    EXPECT_FALSE(mLoading.CompletePresetLoad(preset, request));
    EXPECT_EQ(mLoading.GetLastResult(), -1);
    // A result still reaches the caller that asks for it (no browser to tell).
    mLoading.ReportLoadResult(request, JuceQuenmarLib::ePresetFileMissing);
    EXPECT_EQ(mLoading.GetLastResult(), JuceQuenmarLib::ePresetFileMissing);
    mLoading.Stop();
}

TEST_F(PresetLoadingOnItsOwn, QueuesOnlyWhileStartedAndFollowsAManagerMadeAgain)
{
    for (int life = 0; life < 2; ++life)
    {
        SCOPED_TRACE(life);
        mManager = std::make_unique<JuceQuenmarLib::PresetManager>();
        // Before Start, the manager's own direct load fails on the missing file.
        EXPECT_FALSE(Request(kMissingFile));
        mLoading.Start();
        EXPECT_TRUE(Request(kMissingFile));
        WaitUntilIdle();
        EXPECT_EQ(mLoading.GetLastResult(), JuceQuenmarLib::ePresetFileMissing);
        mLoading.Stop();
        EXPECT_FALSE(Request(kMissingFile));
        // A terminate: the next life's manager is a new object.
        mManager.reset();
    }
}

TEST_F(PresetLoadingOnItsOwn, TimesTheApplyingStepInTheGivenRecord)
{
    mManager = std::make_unique<JuceQuenmarLib::PresetManager>();
    JuceQuenmarLib::PresetData preset;
    preset.mId.mName = "Bright";
    JuceQuenmarLib::PresetLoadRequest request;
    request.mPath = kMissingFile;
    request.mAsync = 0;
    {
        ScopedMessageThreadAccess access;
        mLoading.CompletePresetLoad(preset, request);
    }
    // Timed even when the step fails (this manager has no parameters to apply to).
    EXPECT_TRUE(HasTiming("Load 'Bright' Step 2"));
    EXPECT_FALSE(HasTiming("Load 'Bright' Step 1 Sync"));
}

} // namespace
