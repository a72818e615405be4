// The sound-designer controller: pack selection from the three sources, the
// task runner's states, a task's error on the worker thread, and the
// destruction while a task waits for the message-manager lock.
#include "SoundDesignTestSupport.h"

#include <atomic>
#include <future>

namespace SoundDesignTest
{
namespace
{
using Controller = SoundDesignerModeController;

const std::vector<PackPreset> kPack = {
    {"Voltage Garden", "Amber Bass"},
    {"Voltage Garden", "Basalt Pad"},
    {"Patch Stories", "Drift Bass"},
    {"My Bank", "Ember Keys", false},
    {"Other Engine", "Foreign Lead", true, 22},
};

class SoundDesignControllerTest : public SoundDesignFixture
{
protected:
    void SetUp() override { Fill(kPack); }

    std::vector<std::string> SelectedNames()
    {
        std::vector<std::string> names;
        for (const PresetDataId& id : mController->GetSelectedPresets())
            names.push_back(id.mName);
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct SelectCase
{
    std::string mName;
    std::vector<int> mSelectedRows;
    bool mResult;
    std::int32_t mCode;
    std::string mStatus;
    std::string mPackName;
    std::size_t mCount;
};

TEST_F(SoundDesignControllerTest, SelectPackFromEachSource)
{
    mBrowser->RefreshPresetList(true, false);
    const std::size_t rows = mBrowser->GetModel().GetResultRows().size();
    ASSERT_GE(rows, 4u);
    const std::vector<SelectCase> cases = {
        {"Voltage Garden",
         {},
         true,
         Controller::eStatusSuccess,
         "Selected Pack Voltage Garden",
         "Voltage Garden",
         2},
        {"My Bank", {}, true, Controller::eStatusSuccess, "Selected Pack My Bank", "My Bank", 1},
        // A pack of another instrument only.
        {"Other Engine",
         {},
         false,
         Controller::eStatusError,
         "No Preset in bank Other Engine",
         "Other Engine",
         0},
        {"Nowhere", {}, false, Controller::eStatusError, "No Preset in bank Nowhere", "Nowhere", 0},
        {"Full Result List",
         {},
         true,
         Controller::eStatusSuccess,
         "Selected Pack Full Result List",
         "Full Result List",
         rows},
        {"From Selection",
         {0, 2},
         true,
         Controller::eStatusSuccess,
         "Selected Pack From Selection",
         "Full Result List",
         2},
        {"From Selection",
         {},
         false,
         Controller::eStatusError,
         "No Preset in bank From Selection",
         "Full Result List",
         0},
    };
    int notifications = 0;
    for (const SelectCase& entry : cases)
    {
        SCOPED_TRACE(entry.mName + " rows " + std::to_string(entry.mSelectedRows.size()));
        mBrowser->GetModel().mSelectedRows = entry.mSelectedRows;
        EXPECT_EQ(mController->SelectPack(entry.mName), entry.mResult);
        EXPECT_EQ(Status().mCode, entry.mCode);
        EXPECT_EQ(Status().mText, entry.mStatus);
        EXPECT_EQ(mController->GetPackName(), entry.mPackName);
        EXPECT_EQ(mController->GetSelectedPresets().size(), entry.mCount);
        EXPECT_EQ(mObserver.mPackSelected, ++notifications);
    }
    // The selection source left no selection: the browser's message.
    EXPECT_EQ(Status().mText, "Unable to get presets from the result list selection");
}

TEST_F(SoundDesignControllerTest, SelectionBeforeAnyPackAsksForOne)
{
    EXPECT_TRUE(mController->GetSelectedPresets().empty());
    EXPECT_EQ(Status().mCode, Controller::eStatusError);
    EXPECT_EQ(Status().mText, "Please select a pack");
}

TEST_F(SoundDesignControllerTest, PackNamesHoldOnlyThisInstrumentsPacksSorted)
{
    EXPECT_EQ(mController->GetPackNames(),
              (std::vector<std::string>{"My Bank", "Patch Stories", "Voltage Garden"}));
}

TEST_F(SoundDesignControllerTest, UnreadablePresetFilesLeaveTheResultListSelection)
{
    mBrowser->RefreshPresetList(true, false);
    const std::string damaged = mBrowser->GetModel().GetResultRows().front().mFilePath;
    std::ofstream(damaged, std::ios::trunc) << "not a preset";
    mController->SelectPack("Full Result List");
    EXPECT_EQ(mController->GetSelectedPresets().size(), mBrowser->GetModel().GetResultRows().size() - 1);
}

TEST_F(SoundDesignControllerTest, TaskStatesOfAsynchronousAndSynchronousRuns)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> runs{0};
    const auto blocking = [&]
    {
        ++runs;
        released.wait();
    };

    mController->SetStatus(Controller::eStatusSuccess, "before");
    mController->RunTask(blocking);
    EXPECT_EQ(mController->GetTaskState(), Controller::eTaskRunning);
    ASSERT_TRUE(PumpUntil([&] { return runs.load() == 1; }));

    // A second request while one runs is refused with a message, synchronous or not.
    for (const bool asynchronous : {true, false})
    {
        mController->SetStatus(Controller::eStatusSuccess, "before");
        mController->RunTask([&] { ++runs; }, asynchronous);
        EXPECT_EQ(Status().mCode, Controller::eStatusProgress);
        EXPECT_EQ(Status().mText, "A task is running. Wait or cancel it");
        EXPECT_EQ(mController->GetTaskState(), Controller::eTaskRunning);
    }

    // Cancelled but not yet returned: nothing starts and nothing is reported.
    mController->CancelTask();
    mController->SetStatus(Controller::eStatusSuccess, "cancelled");
    mController->RunTask([&] { ++runs; });
    EXPECT_EQ(mController->GetTaskState(), Controller::eTaskCancelRequested);
    EXPECT_EQ(Status().mText, "cancelled");

    release.set_value();
    ASSERT_TRUE(PumpUntil([&] { return mController->GetTaskState() == Controller::eTaskFinished; }));
    // Finished and not acknowledged: still nothing starts.
    mController->RunTask([&] { ++runs; });
    EXPECT_EQ(mController->GetTaskState(), Controller::eTaskFinished);
    EXPECT_EQ(mObserver.mTaskFinished, 0);
    EXPECT_TRUE(mController->AcknowledgeFinishedTask());
    EXPECT_FALSE(mController->AcknowledgeFinishedTask());
    EXPECT_EQ(mController->GetTaskState(), Controller::eTaskIdle);
    EXPECT_EQ(mObserver.mTaskFinished, 1);
    EXPECT_EQ(runs.load(), 1);

    // A synchronous run tells the observers at once and again when acknowledged.
    mController->SetCurrentPage(Controller::ePageUtilities);
    mController->RunTask([&] { ++runs; }, false);
    EXPECT_EQ(mController->GetTaskState(), Controller::eTaskFinished);
    EXPECT_EQ(mObserver.mTaskFinished, 2);
    EXPECT_EQ(mObserver.mLastPage, Controller::ePageUtilities);
    EXPECT_TRUE(mController->AcknowledgeFinishedTask());
    EXPECT_EQ(mObserver.mTaskFinished, 3);

    // Then an asynchronous task starts again.
    RunAndWait([&] { ++runs; });
    EXPECT_EQ(runs.load(), 3);
}

TEST_F(SoundDesignControllerTest, WorkerErrorEndsTheTaskWithAStatusLine)
{
    PresetManager withoutBrowser;
    Controller controller(&withoutBrowser, 5);
    controller.RunTask([&] { controller.GetPackNames(); });
    ASSERT_TRUE(PumpUntil([&] { return controller.GetTaskState() == Controller::eTaskFinished; }));
    EXPECT_EQ(controller.GetStatus().mCode, Controller::eStatusError);
    EXPECT_EQ(controller.GetStatus().mText, Controller::kNoBrowserController);
    EXPECT_TRUE(controller.AcknowledgeFinishedTask());
}

TEST_F(SoundDesignControllerTest, MissingBrowserIsRaisedToADirectCaller)
{
    PresetManager withoutBrowser;
    Controller controller(&withoutBrowser, 5);
    EXPECT_THROW(
        {
            try
            {
                controller.GetPackNames();
            }
            catch (const std::runtime_error& error)
            {
                EXPECT_STREQ(error.what(), Controller::kNoBrowserController);
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(SoundDesignControllerTest, WorkerSavesUnderTheMessageManagerLock)
{
    PresetData record = RecordOf({"Voltage Garden", "Cobalt Lead"});
    std::atomic<bool> saved{false};
    RunAndWait([&] { saved = mController->SavePresetLocked(record); });
    EXPECT_TRUE(saved.load());
    EXPECT_TRUE(fs::exists(FileOf("Voltage Garden", "Cobalt Lead")));
    EXPECT_FALSE(mBrowser->GetPresetPath(record.mId, true).empty());
}

TEST_F(SoundDesignControllerTest, WorkerReadsTheResultListUnderTheMessageManagerLock)
{
    mBrowser->RefreshPresetList(true, false);
    mBrowser->GetModel().mSelectedRows = {1};
    for (const auto& [source, expected] : {std::pair<std::string, std::size_t>{"Full Result List", 0},
                                           std::pair<std::string, std::size_t>{"From Selection", 1}})
    {
        SCOPED_TRACE(source);
        ASSERT_TRUE(mController->SelectPack(source));
        std::size_t count = 0;
        RunAndWait([&] { count = mController->GetSelectedPresets().size(); });
        EXPECT_EQ(count, expected == 0 ? mBrowser->GetModel().GetResultRows().size() : expected);
    }
}

TEST_F(SoundDesignControllerTest, ClosingWhileASaveWaitsForTheLockGivesTheSaveUp)
{
    // The message thread (this one) dispatches nothing while the controller
    // goes: a save waiting for the lock must give up instead of deadlocking.
    PresetData record = RecordOf({"Voltage Garden", "Cobalt Lead"});
    std::atomic<bool> entered{false};
    std::atomic<int> result{-1};
    // The task holds the controller itself: the test's owner of it goes meanwhile.
    Controller* controller = mController.get();
    controller->RunTask(
        [&, controller]
        {
            entered = true;
            result = controller->SavePresetLocked(record) ? 1 : 0;
        });
    while (!entered.load())
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    mController.reset();
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(fs::exists(FileOf("Voltage Garden", "Cobalt Lead")));
}

TEST(SoundDesignSpelling, SpellCheckerNeedsBothDictionaryFiles)
{
    PresetManager manager;
    {
        const ScopedDictionaryResources withoutAffix(false);
        Controller controller(&manager, 5);
        EXPECT_EQ(controller.GetSpellChecker(), nullptr);
    }
    const ScopedDictionaryResources resources;
    Controller controller(&manager, 5);
    ASSERT_NE(controller.GetSpellChecker(), nullptr);
    EXPECT_TRUE(controller.GetSpellChecker()->Spell("warm"));
    EXPECT_TRUE(controller.GetSpellChecker()->Spell("Tarvex"));
    EXPECT_TRUE(controller.GetSpellChecker()->Spell("arpeggiator"));
    EXPECT_FALSE(controller.GetSpellChecker()->Spell("wramth"));
}

} // namespace
} // namespace SoundDesignTest
