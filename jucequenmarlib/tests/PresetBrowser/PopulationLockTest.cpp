// The start-up population against other instances and other processes: the
// host's thread never waits on a process that holds the database file, a
// waiting instance waits for a live filler and takes a dead one's lock over,
// and closing an instance stops its scan instead of waiting for it.
#include "PresetDatabaseTestSupport.h"
#include "PresetFillSupport.h"

#include "Preset/IPresetManager.h"
#include "../Preset/QuietPresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace PresetDatabaseTest;

namespace
{

/// How long a helper process holds its lock at most: far shorter than a
/// host call that waits out SQLite's busy handling on it.
constexpr int kHoldLimitMs = 3000;
/// A lock this stale time old is taken over (the controller's own is 30 s).
constexpr std::uint64_t kShortStaleSeconds = 3;
/// Long enough for a scan to have started, far shorter than one of 5,000 files.
constexpr std::chrono::milliseconds kScanUnderWay{200};

std::string LockValue(Database& database, const char* name = "DBUpdate")
{
    const std::vector<std::string> rows =
        Rows(database, std::string("SELECT value FROM Status WHERE name = '") + name + "'");
    return rows.empty() ? std::string() : rows.front();
}

int PresetRows(Database& database)
{
    return database.QueryInt("SELECT COUNT(*) FROM Preset_Id");
}

/// Another process that holds the database file with `statements` run on its
/// own connection, until Release or kHoldLimitMs.
class LockingProcess
{
public:
    LockingProcess(const std::string& path, const std::vector<std::string>& statements)
    {
        int held[2];
        EXPECT_EQ(pipe(held), 0);
        EXPECT_EQ(pipe(mRelease), 0);
        mChild = fork();
        if (mChild == 0)
        {
            close(held[0]);
            close(mRelease[1]);
            Database database(path);
            for (const std::string& statement : statements)
                if (database.execute(statement) != 0)
                    _exit(2);
            const char byte = 'h';
            (void)!write(held[1], &byte, 1);
            pollfd release{mRelease[0], POLLIN, 0};
            poll(&release, 1, kHoldLimitMs);
            _exit(0); // the transaction ends with the process
        }
        close(held[1]);
        close(mRelease[0]);
        char byte = 0;
        mHolding = read(held[0], &byte, 1) == 1;
        close(held[0]);
    }
    ~LockingProcess() { Release(); }

    bool Holding() const { return mHolding; }
    /// The helper still holds the file (it has not run into its limit).
    bool StillHolding() const
    {
        int status = 0;
        return mChild > 0 && waitpid(mChild, &status, WNOHANG) == 0;
    }
    void Release()
    {
        if (mChild <= 0)
            return;
        const char byte = 'r';
        (void)!write(mRelease[1], &byte, 1);
        close(mRelease[1]);
        int status = 0;
        waitpid(mChild, &status, 0);
        mChild = -1;
    }

private:
    pid_t mChild = -1;
    int mRelease[2] = {-1, -1};
    bool mHolding = false;
};

/// A live filler in another instance: holds the update lock and renews its
/// stamp until it "dies" (stops renewing, the lock left behind).
class LiveFiller
{
public:
    explicit LiveFiller(const std::string& path) : mModel(path, {})
    {
        EXPECT_TRUE(mModel.TryTakeUpdateLock("live filler"));
        mThread = std::thread(
            [this]
            {
                Database& database = mModel.GetDatabase();
                database.OpenThreadConnection();
                while (!mDead.load())
                {
                    mModel.RefreshUpdateLock("live filler");
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
                database.CloseThreadConnection();
            });
    }
    ~LiveFiller() { Die(); }
    void Die()
    {
        mDead.store(true);
        if (mThread.joinable())
            mThread.join();
    }
    PresetBrowserModel& Model() { return mModel; }

private:
    PresetBrowserModel mModel;
    std::atomic<bool> mDead{false};
    std::thread mThread;
};

/// Polls `condition` every 20 ms for up to `limit`.
template <typename Condition> bool WaitFor(Condition condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class PopulationLockTest : public ::testing::Test
{
protected:
    /// A database at the current layout and `count` preset files beside it.
    void MakeBank(std::size_t count)
    {
        {
            PresetBrowserModel model(mFile.Path(), {"Tarvex3"});
        }
        mPresets = MakePresetTree(mFile.Folder(), count, true);
    }

    std::unique_ptr<PresetBrowserController> StartInstance()
    {
        auto controller = std::make_unique<PresetBrowserController>(
            mFile.Path(), &mManager, std::vector<std::string>{"Tarvex3"}, DatabaseOpening::kOnWorker);
        controller->SetLockStaleSeconds(kShortStaleSeconds);
        controller->Init(true);
        return controller;
    }

    TempDatabase mFile;
    Testing::QuietPresetManager mManager;
    std::vector<GeneratedPreset> mPresets;
};

} // namespace

// The host's thread (the controller's creation, its start, the list and the
// timer) never waits while another process holds the file: the worker opens
// and fills it once the other process lets go, and the list shows the rows then.
TEST_F(PopulationLockTest, TheHostThreadNeverWaitsForAnotherProcessHoldingTheFile)
{
    struct Case
    {
        const char* mName;
        std::vector<std::string> mStatements;
    };
    const Case cases[] = {
        {"a write transaction",
         {"BEGIN IMMEDIATE",
          "INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('x', '1', '0')"}},
        {"an exclusive lock", {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE"}},
    };
    constexpr std::size_t kPresets = 12;
    MakeBank(kPresets);
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        Database(mFile.Path()).execute("DELETE FROM Preset_Id; DELETE FROM Status");
        LockingProcess other(mFile.Path(), each.mStatements);
        ASSERT_TRUE(other.Holding());
        std::unique_ptr<PresetBrowserController> controller = StartInstance();
        controller->ActivateList();
        controller->RefreshPresetList(true, true);
        controller->timerCallback(0);
        EXPECT_TRUE(controller->GetModel().GetResultRows().empty());
        EXPECT_TRUE(other.StillHolding()) << "a host call waited for the other process";
        other.Release();
        controller->WaitForPopulation();
        controller->timerCallback(0); // collects the population and refreshes the list
        EXPECT_EQ(controller->GetModel().GetResultRows().size(), kPresets);
    }
}

// A host that scans its plug-ins makes the browser and drops it: the file is
// never created or opened.
TEST_F(PopulationLockTest, ABrowserThatIsNeverStartedNeverTouchesTheFile)
{
    {
        PresetBrowserController controller(mFile.Path(), &mManager, {"Tarvex3"}, DatabaseOpening::kOnWorker);
        controller.RefreshPresetList(true, true);
        controller.timerCallback(0);
    }
    EXPECT_FALSE(boost::filesystem::exists(mFile.Path()));
}

// A second instance waits while the filler renews the lock (the lock is not
// cleared for it), longer than the stale time; once the filler stops renewing
// it, the waiting instance takes the lock over and fills.
TEST_F(PopulationLockTest, AWaitingInstanceWaitsForALiveFillerAndTakesOverWhenItsStampStops)
{
    constexpr std::size_t kPresets = 20;
    MakeBank(kPresets);
    LiveFiller filler(mFile.Path());
    std::unique_ptr<PresetBrowserController> second = StartInstance();
    std::this_thread::sleep_for(std::chrono::seconds(kShortStaleSeconds + 1));
    Database& database = filler.Model().GetDatabase();
    EXPECT_TRUE(second->IsPopulationRunning()) << "the second instance stopped waiting";
    EXPECT_EQ(PresetRows(database), 0);
    EXPECT_EQ(LockValue(database, "DBUpdateOwner"), "live filler");

    filler.Die();
    second->WaitForPopulation();
    EXPECT_EQ(PresetRows(database), static_cast<int>(kPresets));
    EXPECT_EQ(LockValue(database), "0");
    EXPECT_FALSE(filler.Model().ReleaseUpdateLock("live filler")) << "the dead filler lost its lock";
}

// While an instance is populating, its sweep of unused rows takes no
// transaction of its own: a step that fails (here a trigger refuses to delete
// artists) leaves the other steps done.
TEST_F(PopulationLockTest, ASweepWhilePopulatingCommitsStepByStep)
{
    MakeBank(1);
    LiveFiller filler(mFile.Path());
    std::unique_ptr<PresetBrowserController> second = StartInstance();
    Database& database = second->GetModel().GetDatabase();
    ASSERT_TRUE(WaitFor([&database] { return database.IsReady(); }, std::chrono::milliseconds(kHoldLimitMs)));
    ASSERT_TRUE(second->IsPopulating());
    database.execute("INSERT INTO Packs (name, factory) VALUES ('Empty User Bank', 0)");
    database.execute("INSERT INTO Artists (name) VALUES ('Nobody')");
    database.execute(
        "CREATE TRIGGER keep_artists BEFORE DELETE ON Artists BEGIN SELECT RAISE(ABORT, 'kept'); END");

    second->CleanUnusedEntries(true);
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM Packs WHERE name = 'Empty User Bank'"), 0);
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM Artists WHERE name = 'Nobody'"), 1);

    database.execute("DROP TRIGGER keep_artists");
    filler.Die();
    second->WaitForPopulation();
}

// A filler killed half-way leaves the lock held; an instance started at once
// waits for its stamp to stop, takes it over and completes the fill.
TEST_F(PopulationLockTest, AKilledFillersLockIsTakenOverAndTheFillCompleted)
{
    constexpr std::size_t kPresets = 3000;
    MakeBank(kPresets);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        Testing::QuietPresetManager manager;
        PresetBrowserController filler(mFile.Path(), &manager, {"Tarvex3"});
        filler.Init(false);
        _exit(0);
    }
    Database database(mFile.Path());
    const bool filling =
        WaitFor([&] { return PresetRows(database) > 0; }, std::chrono::milliseconds(kHoldLimitMs * 10));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(filling);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the filler finished before it was killed";
    ASSERT_LT(PresetRows(database), static_cast<int>(kPresets));
    ASSERT_EQ(LockValue(database), "1");

    LogCapture log;
    std::unique_ptr<PresetBrowserController> next = StartInstance();
    next->WaitForPopulation();
    EXPECT_TRUE(log.Contains("Taking over the update lock"));
    EXPECT_EQ(PresetRows(database), static_cast<int>(kPresets));
    EXPECT_EQ(LockValue(database), "0");
}

// Closing an instance in the middle of a long scan stops the scan: the rows
// are not all there, the lock is freed as unfinished, and the next instance
// fills again.
TEST_F(PopulationLockTest, ClosingDuringALargeScanStopsItAndTheNextInstanceFills)
{
    constexpr std::size_t kPresets = 5000;
    MakeBank(kPresets);
    Database database(mFile.Path());
    {
        std::unique_ptr<PresetBrowserController> closing = StartInstance();
        // The variation rows come first in a filling; the folder scan follows.
        ASSERT_TRUE(WaitFor([&] { return database.QueryInt("SELECT COUNT(*) FROM Variations") > 0; },
                            std::chrono::milliseconds(kHoldLimitMs)));
        std::this_thread::sleep_for(kScanUnderWay);
        closing.reset();
    }
    EXPECT_LT(PresetRows(database), static_cast<int>(kPresets)) << "the close waited for the scan";
    EXPECT_EQ(LockValue(database), "0");

    std::unique_ptr<PresetBrowserController> next = StartInstance();
    next->WaitForPopulation();
    EXPECT_EQ(PresetRows(database), static_cast<int>(kPresets));
}

// A preset saved while the database is not ready yet (another process holds
// the file) is not lost: another instance filled the file moments ago, so no
// scan comes, and still the saved row is filed once the file is ready and a
// search finds it.
TEST_F(PopulationLockTest, APresetSavedBeforeTheFileIsReadyIsFiledWhenItIs)
{
    constexpr std::size_t kPresets = 6;
    MakeBank(kPresets);
    StartInstance()->WaitForPopulation(); // the previous instance, a moment ago

    LockingProcess other(mFile.Path(),
                         {"BEGIN IMMEDIATE", "INSERT OR REPLACE INTO Status (name, value, timestamp) "
                                             "VALUES ('x', '1', '0')"});
    ASSERT_TRUE(other.Holding());
    std::unique_ptr<PresetBrowserController> controller = StartInstance();
    ASSERT_FALSE(controller->GetModel().GetDatabase().IsReady());

    PresetData saved;
    saved.mId.mName = "First Sound";
    saved.mId.mPack = "Late Night";
    saved.mId.mType = "Bass";
    saved.mId.mSoundDesigner = "Me";
    saved.mId.mInstrumentId = kProductInstrumentId;
    const boost::filesystem::path file = boost::filesystem::path(mFile.Folder()) /
                                         GetInstrumentName(kProductInstrumentId, true) / "User" /
                                         saved.mId.mPack / saved.mId.mName;
    boost::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(PresetData::WritePresetFile(file, saved));
    controller->AddPresetToDatabase(saved.mId, file.string(), 0, true);

    other.Release();
    controller->WaitForPopulation();
    controller->ActivateList();
    controller->timerCallback(0);
    controller->SetSearchText("First Sound");
    controller->RefreshPresetList(true, false);
    const auto& rows = controller->GetModel().GetResultRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().mId.mName, "First Sound");
    EXPECT_FALSE(rows.front().mId.mIsFactory);
    Database database(mFile.Path());
    EXPECT_EQ(PresetRows(database), static_cast<int>(kPresets + 1));
}

// A file a host wrote into a user bank from the plug-in's state carries the
// factory flag of the preset it came from, or no instrument at all for a new
// instance: the scan files it as a user preset of this instrument, and no
// instrument gains a nameless row.
TEST_F(PopulationLockTest, AUserFolderFileIsFiledAsAUserPresetOfThisInstrument)
{
    struct Case
    {
        const char* mName;
        bool mFactoryFlag;
        std::int32_t mInstrument;
    };
    const Case cases[] = {
        {"From Factory", true, kProductInstrumentId},
        {"From New Instance", false, 0},
    };
    MakeBank(2);
    for (const Case& each : cases)
    {
        PresetData written;
        written.mId.mName = "STATE";
        written.mId.mPack = "STATE";
        written.mId.mIsFactory = each.mFactoryFlag;
        written.mId.mInstrumentId = each.mInstrument;
        const boost::filesystem::path file = boost::filesystem::path(mFile.Folder()) /
                                             GetInstrumentName(kProductInstrumentId, true) / "User" /
                                             "Late Night" / each.mName;
        boost::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(PresetData::WritePresetFile(file, written));
    }
    StartInstance()->WaitForPopulation();
    Database database(mFile.Path());
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM Preset_Id p JOIN Packs k ON p.pack = k.key_id "
                                    "WHERE p.name = '" +
                                    std::string(each.mName) +
                                    "' AND k.name = 'Late Night' AND k.factory = 0 AND p.instrument_key = " +
                                    std::to_string(kProductInstrumentId)),
                  1);
    }
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM Instruments WHERE key_id = 0 OR name = ''"), 0);
}
