// The preset browser controller on real preset files in a temporary presets
// folder: the folder scan and population, filters and search, the queries,
// loading and stepping, favourites and variations, banks, deletion, the save
// checks and edited information.
#include "BrowserControllerFixture.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "../Preset/QuietPresetManager.h"
#include "Preset/PresetData.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"
#include "PresetBrowser/IBrowserPopups.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/TagFile.h"
#include "PresetBrowser/TagsListModel.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>

using namespace PresetDatabaseTest;

namespace
{

using ControllerBrowsingTest = BrowserControllerFixture;

// ---- Population and folder scan ------------------------------------------------------------------

TEST_F(ControllerBrowsingTest, TheScanInsertsNewFilesUpdatesChangedOnesAndSkipsCurrentOnes)
{
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id"), 6);
    EXPECT_FALSE(Scan()) << "nothing changed: no file is read again";

    // A changed file (newer time) is read again; a new one is inserted; dot files are ignored.
    FixturePreset changed = kPresets[0];
    changed.mComment = "now with a comment";
    const auto path = WritePreset(changed);
    boost::filesystem::last_write_time(path, boost::filesystem::last_write_time(path) + 10);
    WritePreset({"Voltage Garden", "Glass Organ", "Organ", "Other", "Pell Ashwyne", true, {}, ""});
    std::ofstream((FileOf("Voltage Garden", ".hidden", true)).string()) << "not a preset";
    EXPECT_TRUE(Scan());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id"), 7);
    EXPECT_EQ(mController.GetPresetInfoByKey(std::stoll(KeyOf("Amber Bass"))).mComment, "now with a comment");

    // A changed file that cannot be read keeps its row.
    std::ofstream(path.string(), std::ios::trunc) << "garbage";
    boost::filesystem::last_write_time(path, boost::filesystem::last_write_time(path) + 20);
    Scan();
    EXPECT_EQ(mController.GetPresetInfoByKey(std::stoll(KeyOf("Amber Bass"))).mComment, "now with a comment");

    // A removed file loses its row; the last preset of a user bank takes the bank row along.
    boost::filesystem::remove(FileOf("My Bank", "Ember Keys", false));
    boost::filesystem::remove(FileOf("My Bank", "Flux's Pad", false));
    mController.DeleteMissingPresets();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id"), 5);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Packs WHERE name = 'My Bank'"), 0);
}

TEST_F(ControllerBrowsingTest, APackFilterScansOnlyThatBankAndStrayPlaylistFilesAreRemoved)
{
    WritePreset({"Patch Stories", "Harbour Pad", "Pad", "Warm Pad", "Pell Ashwyne", true, {}, ""});
    WritePreset({"Voltage Garden", "Iron Lead", "Lead", "Mono Lead", "Pell Ashwyne", true, {}, ""});
    const auto stray = Root() / "Tarvex3" / "Playlists" / "stray.txt";
    boost::filesystem::create_directories(stray.parent_path());
    std::ofstream(stray.string()) << "x";
    PresetPathsAndStamps stamps;
    mController.FillPathsAndStamps(stamps, PresetBrowserController::kAllInstruments);
    EXPECT_TRUE(mController.processPresetsFiles((Root() / "Tarvex3").generic_string(), true, stamps,
                                                "patch STORIES", false));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Harbour Pad'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Iron Lead'"), 0);
    EXPECT_FALSE(boost::filesystem::exists(stray));
    // A missing folder is an error that says where it was found.
    Quenmar::Testing::ObservedLogCapture<PresetLog::Channel> log;
    const std::string missing = (Root() / "missing").string();
    EXPECT_FALSE(mController.processPresetsFiles(missing, true, stamps, "", false));
    const auto line = log.Find("[DIR NOT FOUND]");
    EXPECT_EQ(line.mCategory, "preset");
    EXPECT_EQ(line.mLevel, Quenmar::LogLevel::Error);
    EXPECT_EQ(line.mText.rfind("PresetBrowserControllerScan.cpp:", 0), 0u) << line.mText;
    EXPECT_NE(line.mText.find(" [processPresetsFiles] [DIR NOT FOUND] Cannot process presets " + missing),
              std::string::npos)
        << line.mText;
}

TEST_F(ControllerBrowsingTest, RowsWithoutTypeAreRetypedFromTheirFilesKeepingTheirHiddenFlag)
{
    Database& database = mController.GetModel().GetDatabase();
    database.Execute({"UPDATE Preset_Id SET type_v2 = 0, hide_in_browser = 1 WHERE name = ?",
                      {std::string("Cobalt Lead")}});
    database.Execute({"UPDATE Preset_Id SET subtype_v2 = 0 WHERE name = ?", {std::string("Drift Bass")}});
    std::ofstream(FileOf("Patch Stories", "Drift Bass", true).string(), std::ios::trunc) << "unreadable";
    mController.FixRenamedAndUntypedPresets();
    EXPECT_EQ(Rows(database,
                   "SELECT t.name, pi.hide_in_browser FROM Preset_Id pi JOIN Types_V2 t ON t.key_id = "
                   "pi.type_v2 WHERE pi.name = 'Cobalt Lead'"),
              std::vector<std::string>{"Lead|1"});
    EXPECT_EQ(Count("SELECT subtype_v2 FROM Preset_Id WHERE name = 'Drift Bass'"), 0)
        << "a file that cannot be read keeps its row as it was";
}

TEST(ControllerPopulationTest, DestroyingTheControllerWhileItFillsStillReleasesTheLock)
{
    TempDatabase file;
    for (int i = 0; i < 40; ++i)
    {
        const auto folder =
            boost::filesystem::path(file.Folder()) / ("Instrument" + std::to_string(i)) / "User" / "B";
        boost::filesystem::create_directories(folder);
        PresetData preset;
        preset.mId = PresetDataId("B", "P", "Bass", "Me");
        preset.mId.mInstrumentId = kProductInstrumentId;
        ASSERT_TRUE(PresetData::WritePresetFile(folder / "P", preset));
    }
    {
        PresetBrowserController controller(file.Path(), nullptr, {"Tarvex3"});
        controller.Init(true);
        EXPECT_TRUE(controller.IsPopulationRunning());
    }
    PresetBrowserModel model(file.Path(), {"Tarvex3"});
    std::string value;
    std::uint64_t stamp = 0;
    ASSERT_EQ(model.GetStatus("DBUpdate", value, stamp), 0);
    // Closed before it took the lock, or while it filled: never left held.
    EXPECT_NE(value, "1");
}

/// A preset manager that counts how often it hears that the database is ready.
class ReadyCountingManager : public Testing::QuietPresetManager
{
public:
    void OnDatabaseReady() override { ++mReady; }
    int mReady = 0;
};

TEST(ControllerPopulationTest, TheUpdateLockDecidesWhoFillsAndIsReleasedAtTheEnd)
{
    TempDatabase file;
    const auto root = boost::filesystem::path(file.Folder()) / "Tarvex3" / "User" / "Bank";
    boost::filesystem::create_directories(root);
    PresetData preset;
    preset.mId = PresetDataId("Bank", "Solo", "Bass", "Me");
    preset.mId.mInstrumentId = kProductInstrumentId;
    ASSERT_TRUE(PresetData::WritePresetFile(root / "Solo", preset));

    struct Case
    {
        const char* mName;
        const char* mLock;         ///< stored "DBUpdate" value, nullptr: no row
        std::uint64_t mAgeSeconds; ///< age of its time stamp
        bool mAsynchronous;
        bool mFills;
    };
    constexpr std::uint64_t kStampMargin = 5;
    constexpr std::uint64_t kStale = PresetBrowserModel::kUpdateLockStaleSeconds;
    // A held lock makes the asynchronous form wait on its worker (tested on
    // its own): here the synchronous form looks once.
    const Case cases[] = {
        {"first start", nullptr, 0, true, true},
        {"held by a live instance", "1", 5, false, false},
        // The ages keep a few seconds from the limit: a slow run must not
        // carry a stamp across it between set-up and check.
        {"renewed just inside the stale time", "1", kStale - kStampMargin, false, false},
        {"left by a crash, not renewed for longer", "1", kStale + kStampMargin, true, true},
        {"left by a crash, synchronous", "1", kStale + kStampMargin, false, true},
        {"just filled by another, asynchronous", "0", 3, true, false},
        {"just filled by another, synchronous", "0", 3, false, true},
        {"filled long ago", "0", 60, true, true},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        for (const char* name : {"db.db3", "db.db3-wal", "db.db3-shm"})
            boost::filesystem::remove(boost::filesystem::path(file.Folder()) / name);
        {
            PresetBrowserModel setup(file.Path(), {"Tarvex3"});
            setup.GetDatabase().execute("DELETE FROM Status");
            if (each.mLock != nullptr)
                setup.GetDatabase().Execute(
                    {"INSERT INTO Status (name, value, timestamp) VALUES ('DBUpdate', ?, ?)",
                     {std::string(each.mLock), std::to_string(NowInSeconds() - each.mAgeSeconds)}});
        }
        ReadyCountingManager manager;
        PresetBrowserController controller(file.Path(), &manager, {"Tarvex3"});
        controller.Init(each.mAsynchronous);
        controller.WaitForPopulation();
        PresetBrowserModel& model = controller.GetModel();
        EXPECT_EQ(model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Id"), each.mFills ? 1 : 0);
        std::string value;
        std::uint64_t stamp = 0;
        model.GetStatus("DBUpdate", value, stamp);
        EXPECT_EQ(value, each.mFills || std::string(each.mLock) == "0" ? "0" : "1");
        EXPECT_EQ(controller.GetTimerPeriodMs(), each.mAsynchronous
                                                     ? PresetBrowserController::kTimerFirstFillMs
                                                 : !each.mFills ? PresetBrowserController::kTimerFirstSyncMs
                                                                : 0);
        if (each.mFills)
        {
            model.GetStatus("UpdateCounter", value, stamp);
            EXPECT_EQ(value, "0");
        }
        controller.timerCallback(0);
        EXPECT_EQ(controller.GetTimerPeriodMs(), PresetBrowserController::kTimerPollMs);
        EXPECT_FALSE(controller.IsPopulationRunning());
        // A waiting instance is released once the lock reads "0".
        model.SetStatus("DBUpdate", "0");
        controller.timerCallback(0);
        EXPECT_FALSE(controller.IsWaitingForUpdate());
        EXPECT_FALSE(controller.IsPopulating());
        // The manager hears once that the database is ready: when the worker's
        // population is collected, or when the lock another instance held is
        // released. A synchronous fill of its own is over before anyone listens.
        EXPECT_EQ(manager.mReady, each.mAsynchronous || !each.mFills ? 1 : 0);
    }
}

TEST(ControllerIdentityTest, AnInstrumentsDisplayNameIsTheCataloguesOwnNameWhenItHasOne)
{
    TempDatabase file;
    PresetBrowserController controller(file.Path(), nullptr, {"Tarvex3"});
    const struct
    {
        unsigned mId;
        std::string mName;
    } cases[] = {
        {60, "Corvane Studio"},
        {15, "Strom"},
        {5, GetInstrumentName(5, false)},
        {105, ""},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mId);
        EXPECT_EQ(controller.GetInstrumentDisplayName(each.mId), each.mName);
        PresetDataId id;
        id.mInstrumentId = static_cast<std::int32_t>(each.mId);
        EXPECT_EQ(controller.GetInstrumentDisplayName(id), each.mName);
    }
}

// ---- Filters and search ------------------------------------------------------------------------------

TEST_F(ControllerBrowsingTest, FiltersAndSearchNarrowTheList)
{
    struct Case
    {
        const char* mName;
        std::function<void(PresetBrowserController&)> mSetUp;
        std::vector<std::string> mListed;
    };
    const Case cases[] = {
        {"nothing selected",
         [](PresetBrowserController&) {},
         {"Amber Bass", "Basalt Pad", "Cobalt Lead", "Drift Bass", "Ember Keys", "Flux's Pad"}},
        {"search in names",
         [](PresetBrowserController& c) { c.SetSearchText("BASS"); },
         {"Amber Bass", "Drift Bass"}},
        {"search in comments", [](PresetBrowserController& c) { c.SetSearchText("swell"); }, {"Basalt Pad"}},
        {"search with a quote", [](PresetBrowserController& c) { c.SetSearchText("x's"); }, {"Flux's Pad"}},
        {"percent matches all",
         [](PresetBrowserController& c) { c.SetSearchText("%"); },
         {"Amber Bass", "Basalt Pad", "Cobalt Lead", "Drift Bass", "Ember Keys", "Flux's Pad"}},
        {"one bank",
         [](PresetBrowserController& c) { c.GetPacksFilter().ToggleName("Patch Stories", false, false); },
         {"Drift Bass"}},
        {"two types",
         [](PresetBrowserController& c)
         {
             c.GetTypesFilter().ToggleName("Lead", false, false);
             c.GetTypesFilter().ToggleName("Keys", true, false);
         },
         {"Cobalt Lead", "Ember Keys"}},
        {"two styles combine with AND",
         [](PresetBrowserController& c)
         {
             c.GetCharacteristicsFilter().ToggleName("Dark", false, false);
             c.GetCharacteristicsFilter().ToggleName("Warm", false, false);
         },
         {"Amber Bass", "Flux's Pad"}},
        {"designer and search",
         [](PresetBrowserController& c)
         {
             c.GetDesignersFilter().ToggleName("Pell Ashwyne", false, false);
             c.SetSearchText("lead");
         },
         {"Cobalt Lead"}},
        {"a name without a row restricts nothing",
         [](PresetBrowserController& c) { c.GetPacksFilter().ToggleName("No such bank", false, false); },
         {"Amber Bass", "Basalt Pad", "Cobalt Lead", "Drift Bass", "Ember Keys", "Flux's Pad"}},
        {"user banks",
         [](PresetBrowserController& c) { c.SetBrowseMode(ePresetListUserBanks, false); },
         {"Ember Keys", "Flux's Pad"}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        mController.SetBrowseMode(ePresetListAll, false);
        mController.ClearFilters(false);
        each.mSetUp(mController);
        EXPECT_EQ(ListedNames(), each.mListed);
    }
}

TEST_F(ControllerBrowsingTest, TheFilterListsAndMatchingNamesFollowTheSelection)
{
    EXPECT_EQ(mController.GetTypesFilter().GetNames(),
              (std::vector<std::string>{"Bass", "Keys", "Lead", "Pad"}))
        << "types in the catalogue's display order";
    const auto& packs = mController.GetPacksFilter().GetNames();
    EXPECT_EQ(packs.back(), "My Bank") << "factory banks before user banks";

    for (SmartFilledController* filter : {static_cast<SmartFilledController*>(&mController.GetPacksFilter()),
                                          static_cast<SmartFilledController*>(&mController.GetTypesFilter())})
        filter->mWantsMatchingNames = true;
    mController.GetPacksFilter().ToggleName("Patch Stories", false, true);
    EXPECT_EQ(mController.GetTypesFilter().GetMatchingNames(), (std::set<std::string>{"Bass"}));
    EXPECT_TRUE(mController.GetPacksFilter().IsMatchingName("My Bank")) << "its own category stays open";

    // A replacing click keeps only the new name; a click on a selected name deselects it.
    SmartFilledController& types = mController.GetTypesFilter();
    types.ToggleName("Pad", false, false);
    types.ToggleName("Lead", false, false);
    EXPECT_EQ(types.GetSelectedNames(), std::vector<std::string>{"Lead"});
    types.ToggleName("Lead", false, false);
    EXPECT_TRUE(types.GetSelectedNames().empty());
    // Pruning drops selections that left the list.
    types.SetSelectedNames({"Vanished"}, false);
    mController.SetBrowserShown(true);
    mController.UpdateSmartFilledControllers(false);
    EXPECT_TRUE(types.GetSelectedNames().empty());
}

// ---- Queries -----------------------------------------------------------------------------------------

TEST_F(ControllerBrowsingTest, QueriesAnswerFromTheDatabase)
{
    EXPECT_EQ(mController.GetTypeNames(2, "", 2, 105),
              (std::vector<std::string>{"Bass", "Keys", "Lead", "Pad"}));
    EXPECT_EQ(mController.GetTypeNames(2, "My Bank", 1, 5), (std::vector<std::string>{"Keys", "Pad"}));
    EXPECT_TRUE(mController.GetTypeNames(1, "", 2, 5).empty()) << "no multi presets";

    const auto warmDark =
        mController.GetPresetsByTypesAndPacks(2, "", 2, "", 105, "", {"Dark", "Warm"}, true);
    std::vector<std::string> names;
    for (const PresetDataId& id : warmDark)
        names.push_back(id.mName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Amber Bass", "Flux's Pad"}));
    EXPECT_EQ(mController.GetPresetsByTypesAndPacks(2, "Voltage Garden", 0, "Bass", 105, "", {}, true).size(),
              1u);

    EXPECT_TRUE(mController.PresetNameExists("Amber Bass"));
    EXPECT_FALSE(mController.PresetNameExists("amber bass"));
    EXPECT_TRUE(mController.PackExists("My Bank"));
    EXPECT_FALSE(mController.PackExists("My Bank' OR '1'='1"));

    const PresetDataId info = mController.GetPresetInfoByKey(std::stoll(KeyOf("Flux's Pad")));
    EXPECT_EQ(info.mPack, "My Bank");
    EXPECT_EQ(info.mCharacteristics.at("Styles").size(), 2u);
    const PresetDataId unknown = mController.GetPresetInfoByKey(999999);
    EXPECT_TRUE(unknown.mName.empty());
    EXPECT_TRUE(unknown.mCharacteristics.empty());
    EXPECT_EQ(mController.GetPresetInfoByPath(FileOf("My Bank", "Ember Keys", false).string()).mName,
              "Ember Keys");

    EXPECT_EQ(mController.GetBankNames(1, 2, 105), std::vector<std::string>{"My Bank"});
    EXPECT_EQ(mController.GetBankNames(0, 0, 5),
              (std::vector<std::string>{"Patch Stories", "Voltage Garden"}));
    std::map<std::string, std::vector<std::string>> byType;
    mController.GetCharacteristicsByType(byType);
    const auto& styles = byType.at("Styles");
    EXPECT_NE(std::find(styles.begin(), styles.end(), "Dark"), styles.end());

    std::vector<std::string> found;
    mController.FindPresetNamesLike(found, "Am", "", 0);
    EXPECT_EQ(found, std::vector<std::string>{"Amber Bass"});
    mController.FindPresetNamesLike(found, "Am", "", 42);
    EXPECT_TRUE(found.empty()) << "an instrument this browser does not show";
}

// ---- Loading and stepping -------------------------------------------------------------------------

TEST_F(ControllerBrowsingTest, LoadingARowSendsAnAsynchronousRequestForItsFile)
{
    mController.RefreshPresetList(true, true);
    const int row = RowOf("Cobalt Lead");
    ASSERT_TRUE(mController.LoadPresetAtRow(row));
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_EQ(boost::filesystem::path(mRequests[0].mPath), FileOf("Voltage Garden", "Cobalt Lead", true));
    EXPECT_EQ(mRequests[0].mAsync, 1);
    EXPECT_EQ(mController.GetModel().GetCurrentRow(), row);
    EXPECT_FALSE(mController.LoadPresetAtRow(99));

    EXPECT_FALSE(mController.LoadPresetFromPath(0, 0, "", 3, true));
    ASSERT_TRUE(mController.LoadPresetFromPath(0, 0, "\\Tarvex3\\User\\My Bank\\Ember Keys", 3, true));
    EXPECT_EQ(boost::filesystem::path(mRequests.back().mPath), FileOf("My Bank", "Ember Keys", false))
        << "a relative path is read from the database folder";
    EXPECT_EQ(mRequests.back().mReadFlags, PresetData::eReadShowFileSystem)
        << "for callers' 3 the loader shows the file's place and never rewrites the file";
    EXPECT_EQ(mRequests.back().mAsync, 0);

    mController.UpdateTimeLastOpen(FileOf("My Bank", "Ember Keys", false).string());
    EXPECT_GT(Count("SELECT COUNT(*) FROM Preset_Id WHERE time_last_open != '0'"), 0);
}

TEST_F(ControllerBrowsingTest, StepsWrapAroundTheListAndAnEmptyListStaysPut)
{
    mController.RefreshPresetList(true, true);
    const int count = static_cast<int>(mController.GetModel().GetResultRows().size());
    ASSERT_EQ(count, 6);
    struct Case
    {
        int mCurrent;
        int mSteps;
        int mPending;
    };
    for (const Case& each : {Case{5, 1, 0}, Case{0, -3, 3}, Case{2, 0, 2}, Case{4, 8, 0}})
    {
        mController.LoadPresetAtRow(each.mCurrent);
        mController.GetRelativePreset(each.mSteps, 0.0f);
        EXPECT_EQ(mController.GetModel().mPendingRow, each.mPending) << each.mCurrent << " " << each.mSteps;
    }
    // Encoder fractions: one row per whole step, the rest kept.
    mController.LoadPresetAtRow(1);
    mController.GetRelativePreset(0, 0.3f);
    EXPECT_EQ(mController.GetModel().mPendingRow, 1);
    mController.GetRelativePreset(0, 0.3f);
    EXPECT_EQ(mController.GetModel().mPendingRow, 2);

    // Next and previous load through the loader.
    mController.LoadPresetAtRow(count - 1);
    mRequests.clear();
    mController.LoadNextPreset(true);
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_EQ(mController.GetModel().GetCurrentRow(), 0);
    mController.LoadPreviousPreset(true);
    EXPECT_EQ(mController.GetModel().GetCurrentRow(), count - 1);
    EXPECT_EQ(mController.SelectNextPreset(false), -1);
    EXPECT_EQ(mController.SelectNextPreset(true), 0);
    EXPECT_EQ(mController.SelectPreviousPreset(false), -1);
    EXPECT_EQ(mController.SelectPreviousPreset(true), count - 1);

    mController.SetSearchText("nothing like this");
    mController.RefreshPresetList(true, true);
    mRequests.clear();
    EXPECT_TRUE(mController.GetRelativePreset(1, 0.0f).mName.empty());
    mController.LoadNextPreset(true);
    EXPECT_TRUE(mRequests.empty());
    EXPECT_EQ(mController.SelectNextPreset(true), -1);
    mController.LoadFirstResult();
    EXPECT_TRUE(mRequests.empty());
}

// ---- Variations and favourites ---------------------------------------------------------------------

TEST_F(ControllerBrowsingTest, FavouritesGoToTheFileOrSideFileThenTheRowAndTheList)
{
    mController.SetBrowseMode(ePresetListFavorites, false);
    EXPECT_TRUE(ListedNames().empty());

    const auto user = FileOf("My Bank", "Ember Keys", false);
    const auto factory = FileOf("Voltage Garden", "Amber Bass", true);
    const auto factoryBefore = boost::filesystem::last_write_time(factory);
    ASSERT_TRUE(mController.SetFavorite(KeyOf("Ember Keys"), true, false, -1, true));
    ASSERT_TRUE(mController.SetFavorite(KeyOf("Amber Bass"), true, false, -1, true));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Amber Bass", "Ember Keys"}));

    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(user, read, PresetData::eReadDefault));
    EXPECT_TRUE(read.mId.mIsFavorite) << "a user preset's file holds the mark";
    EXPECT_TRUE(boost::filesystem::exists(PresetData::GetFactoryEditInfoPath(factory)))
        << "a factory preset gets a side file";
    ASSERT_TRUE(PresetData::ReadPresetFile(factory, read, PresetData::eReadDefault));
    EXPECT_TRUE(read.mId.mIsFavorite);
    EXPECT_EQ(boost::filesystem::last_write_time(factory), factoryBefore);

    ASSERT_TRUE(mController.SetFavorite(KeyOf("Ember Keys"), false, false, -1, true));
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Amber Bass"})
        << "unliked presets leave the favourites";
    EXPECT_FALSE(mController.SetFavorite("", true, false, -1, true));
    EXPECT_FALSE(mController.SetFavorite("424242", true, false, -1, true));

    mController.SetBrowseMode(ePresetListAll, true);
    mController.RefreshPresetList(true, true);
    mController.LoadPresetAtRow(RowOf("Basalt Pad"));
    EXPECT_TRUE(mController.ToggleSelectedPresetFavorite());
    EXPECT_TRUE(mController.GetPresetInfoByKey(std::stoll(KeyOf("Basalt Pad"))).mIsFavorite);
}

TEST_F(ControllerBrowsingTest, AFavouriteThatCannotBeReadOrWrittenIsLoggedAndChangesNothing)
{
    const auto gone = FileOf("My Bank", "Ember Keys", false);
    const auto factory = FileOf("Voltage Garden", "Amber Bass", true);
    boost::filesystem::remove(gone);
    // A folder in the way of the factory preset's side file: its mark cannot be written.
    boost::filesystem::create_directories(PresetData::GetFactoryEditInfoPath(factory));
    struct Case
    {
        const char* name;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Ember Keys", "[PresetBrowserController::SetFavorite] Cannot read preset " + gone.generic_string()},
        {"Amber Bass",
         "[PresetBrowserController::SetFavorite] Cannot write preset " + factory.generic_string()},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name);
        const std::string key = KeyOf(each.name);
        Quenmar::Testing::ObservedLogCapture<PresetLog::Channel> log;
        EXPECT_FALSE(mController.SetFavorite(key, true, false, -1, true));
        const auto line = log.Find(each.message);
        EXPECT_EQ(line.mCategory, "preset") << log.All();
        EXPECT_EQ(line.mLevel, Quenmar::LogLevel::Error);
        EXPECT_FALSE(mController.GetPresetInfoByKey(std::stoll(key)).mIsFavorite) << "the row keeps its mark";
    }
}

TEST_F(ControllerBrowsingTest, AnUnknownVariationClearsTheVariationFilter)
{
    mController.SelectVariation("No Such Variation");
    EXPECT_FALSE(mController.GetVariationKey().has_value());
    EXPECT_EQ(ListedNames().size(), 6u);
    const std::string known = mController.GetModel().GetDatabase().QueryText(
        {"SELECT name FROM Variations WHERE instrument_id = 5 LIMIT 1", {}});
    mController.SelectVariation(known);
    EXPECT_TRUE(mController.GetVariationKey().has_value());
    EXPECT_EQ(ListedNames().size(), 6u) << "every preset of the fixture is of the default variation";
    mController.SelectVariation("");
    EXPECT_FALSE(mController.GetVariationKey().has_value());
}

// ---- Banks and deletion
// ------------------------------------------------------------------------------------

TEST_F(ControllerBrowsingTest, BanksAreCreatedFilledRenamedAndDeleted)
{
    boost::filesystem::path folder;
    ASSERT_TRUE(mController.CreateBank("Night Set", folder));
    EXPECT_TRUE(boost::filesystem::is_directory(folder));
    EXPECT_FALSE(mController.CreateBank("Night Set", folder)) << "the folder exists already";
    EXPECT_TRUE(mController.PackExists("Night Set"));

    mController.CopyPresetsToBank("Night Set",
                                  {FileOf("Voltage Garden", "Amber Bass", true).string(),
                                   FileOf("My Bank", "Ember Keys", false).string(), "/no/such/file"});
    EXPECT_TRUE(boost::filesystem::exists(folder / "Amber Bass"));
    EXPECT_EQ(mController.GetPresetsByTypesAndPacks(2, "Night Set", 1, "", 105, "", {}, true).size(), 2u);
    PresetData copy;
    copy.mId = mController.GetPresetInfoByKey(std::stoll(KeyOf("Ember Keys")));
    EXPECT_FALSE(mController.CopyPresetToBank(copy, "Night Set")) << "the bank has it already";

    EXPECT_FALSE(mController.RenameBank("Factory", "Mine"));
    EXPECT_FALSE(mController.RenameBank("Voltage Garden", "Mine")) << "not a user bank";
    EXPECT_FALSE(mController.RenameBank("Night Set", "My Bank")) << "taken";
    ASSERT_TRUE(mController.RenameBank("Night Set", "Day Set"));
    const auto renamed = Root() / "Tarvex3" / "User" / "Day Set";
    EXPECT_TRUE(boost::filesystem::exists(renamed / "Amber Bass"));
    EXPECT_FALSE(mController.PackExists("Night Set"));
    EXPECT_EQ(mController.GetPresetsByTypesAndPacks(2, "Day Set", 1, "", 105, "", {}, true).size(), 2u);

    EXPECT_FALSE(mController.DeleteBank("Factory"));
    EXPECT_FALSE(mController.DeleteBank("Unknown Bank"));
    std::ofstream((renamed / "notes.txt").string()) << "a file the database does not know";
    ASSERT_TRUE(mController.DeleteBank("Day Set"));
    EXPECT_FALSE(mController.PackExists("Day Set"));
    EXPECT_FALSE(boost::filesystem::exists(renamed / "Amber Bass"));
    EXPECT_TRUE(boost::filesystem::exists(renamed / "notes.txt")) << "a folder with unknown files stays";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Amber Bass'"), 1) << "the original stays";
}

/// The message pop-up of the view that shows a bank menu.
class RecordingMessagePopup : public IBrowserMessagePopup
{
public:
    void SetType(int type) override { mType = type; }
    void SetTitle(const std::string& title) override { mTitle = title; }
    void SetMessageText(const std::string& text) override { mText = text; }
    void ShowMessage() override { ++mShown; }
    int mType = -1;
    std::string mTitle, mText;
    int mShown = 0;
};

/// The name-asking pop-up of that view.
class RecordingTextInputPopup : public IBrowserTextInputPopup
{
public:
    void SetTitle(const std::string& title, const std::string& icon) override
    {
        mTitle = title;
        mIcon = icon;
    }
    void SetInputText(const std::string& text) override { mText = text; }
    void SetInputRestrictions(int maxLength, const std::string& characters) override
    {
        mMaxLength = maxLength;
        mCharacters = characters;
    }
    void SetValidateCallback(std::function<bool(const std::string&)> callback) override
    {
        mValidate = std::move(callback);
    }
    void ShowInput() override { ++mShown; }
    std::string mTitle, mIcon, mText, mCharacters;
    int mMaxLength = 0;
    std::function<bool(const std::string&)> mValidate;
    int mShown = 0;
};

TEST_F(ControllerBrowsingTest, TheBankMenuCopiesIntoAUserBankOrOneMadeByItsDialog)
{
    RecordingMessagePopup message;
    RecordingTextInputPopup input;
    const std::vector<std::string> paths = {FileOf("Voltage Garden", "Amber Bass", true).string()};
    ContextMenuDescription menu = mController.BuildBankMenu(paths, &message, &input);
    EXPECT_TRUE(menu.mTitle.empty());
    EXPECT_TRUE(menu.mItems.empty());
    ASSERT_EQ(menu.mSubMenus.size(), 1u);
    std::vector<ContextMenuItem>& items = menu.mSubMenus.at(PresetBrowserController::kCopyToBankMenu);
    std::vector<std::string> texts;
    for (const ContextMenuItem& item : items)
    {
        texts.push_back(item.mText);
        EXPECT_TRUE(item.mEnabled);
        EXPECT_FALSE(item.mTicked);
    }
    ASSERT_EQ(texts, (std::vector<std::string>{"My Bank", "+ New Bank"})) << "user banks only";

    items.front().mAction();
    EXPECT_TRUE(boost::filesystem::exists(FileOf("My Bank", "Amber Bass", false)));
    EXPECT_EQ(mController.GetPresetsByTypesAndPacks(2, "My Bank", 1, "", 105, "", {}, true).size(), 3u);

    items.back().mAction();
    EXPECT_EQ(input.mShown, 1);
    EXPECT_EQ(input.mTitle, "New bank");
    EXPECT_EQ(input.mIcon, "\xEE\xA8\x92");
    EXPECT_EQ(input.mText, "New bank");
    EXPECT_EQ(input.mMaxLength, 256);
    EXPECT_EQ(input.mCharacters,
              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'");
    ASSERT_TRUE(input.mValidate);

    struct Case
    {
        const char* mName;
        NameValidity mValidity;
    };
    for (const Case& each : {Case{"", eNameEmpty}, Case{" Night", eNameSpaceAtEnds},
                             Case{"..", eNameDotAtEnds}, Case{"COM1", eNameReserved}})
    {
        SCOPED_TRACE(each.mName);
        message = RecordingMessagePopup();
        EXPECT_FALSE(input.mValidate(each.mName));
        EXPECT_EQ(message.mShown, 1);
        EXPECT_EQ(message.mType, IBrowserMessagePopup::kError);
        EXPECT_EQ(message.mTitle, "Cannot create bank");
        EXPECT_EQ(message.mText, GetNameValidityMessage("bank", each.mValidity));
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Packs WHERE factory = 0"), 1) << "no refused name became a bank";

    message = RecordingMessagePopup();
    ASSERT_TRUE(input.mValidate("Night Set"));
    EXPECT_EQ(message.mShown, 0);
    EXPECT_TRUE(mController.PackExists("Night Set"));
    EXPECT_TRUE(boost::filesystem::exists(FileOf("Night Set", "Amber Bass", false)));

    // A user bank folder made by hand, unknown to the database, still takes
    // the presets as user presets (not as factory ones in a factory folder).
    boost::filesystem::create_directories(Root() / "Tarvex3" / "User" / "Day Set");
    const std::vector<std::string> lead = {FileOf("Voltage Garden", "Cobalt Lead", true).string()};
    ContextMenuDescription second = mController.BuildBankMenu(lead, &message, &input);
    second.mSubMenus.at(PresetBrowserController::kCopyToBankMenu).back().mAction();
    ASSERT_TRUE(input.mValidate("Day Set"));
    EXPECT_TRUE(boost::filesystem::exists(FileOf("Day Set", "Cobalt Lead", false)));
    EXPECT_FALSE(boost::filesystem::exists(Root() / "Tarvex3" / "Factory" / "Day Set"));
    EXPECT_EQ(mController.GetPresetsByTypesAndPacks(2, "Day Set", 1, "", 105, "", {}, true).size(), 1u);
}

TEST_F(ControllerBrowsingTest, ABankWhoseNameLeadsOutOfTheSharedFolderIsNotDeleted)
{
    // Bank names come from preset headers; deleting a bank removes its shared
    // folder recursively. A folder beside the presets stands for the user's files.
    const boost::filesystem::path victim = Root().parent_path() / "Victim";
    boost::filesystem::create_directories(victim);
    std::ofstream(victim / "keep.txt") << "the user's file";
    boost::filesystem::create_directories(Root() / "Shared");
    boost::filesystem::create_symlink(victim, Root() / "Shared" / "Linked");
    const std::string names[] = {"..", "../../Victim", "Sub/../../../Victim", "Linked"};
    std::string previous = "My Bank";
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(mController.GetModel().GetDatabase().Execute(
                      {"UPDATE Packs SET name = ? WHERE name = ?", {name, previous}}),
                  0);
        previous = name;
        Quenmar::Testing::ObservedLogCapture<PresetLog::Channel> log;
        EXPECT_FALSE(mController.DeleteBank(name));
        EXPECT_TRUE(boost::filesystem::exists(victim / "keep.txt"));
        EXPECT_TRUE(boost::filesystem::exists(Root() / "Tarvex3"));
        EXPECT_TRUE(mController.PackExists(name)) << "nothing of the bank is deleted";
        EXPECT_TRUE(log.Contains("Refused to delete pack:`" + name + "`"));
    }
}

TEST_F(ControllerBrowsingTest, DeletingSelectedPresetsRemovesFilesAndRowsAndLoadsTheNextRow)
{
    mController.RefreshPresetList(true, true);
    const int count = static_cast<int>(mController.GetModel().GetResultRows().size());
    mController.LoadPresetAtRow(count - 1);
    const std::string last = mController.GetModel().GetResultRows().back().mFilePath;
    mController.GetModel().mSelectedRows = {count - 1};
    mRequests.clear();
    mController.DeleteSelectedPresets();
    EXPECT_FALSE(boost::filesystem::exists(last));
    EXPECT_EQ(mController.GetModel().GetResultRows().size(), static_cast<std::size_t>(count - 1));
    ASSERT_EQ(mRequests.size(), 1u) << "the new last row is loaded";
    EXPECT_EQ(mController.GetModel().GetCurrentRow(), count - 2);

    // A preset whose file is gone already is deleted from the database without error.
    const auto gone = FileOf("Patch Stories", "Drift Bass", true);
    boost::filesystem::remove(gone);
    EXPECT_TRUE(mController.DeletePreset(KeyOf("Drift Bass"), gone.string()));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Drift Bass'"), 0);
}

// Tags keep presets that are missing for a while, not the ones the user deletes.
TEST_F(ControllerBrowsingTest, DeletedPresetsLeaveTheirTags)
{
    const std::string amber = FileOf("Voltage Garden", "Amber Bass", true).generic_string();
    const std::string basalt = FileOf("Voltage Garden", "Basalt Pad", true).generic_string();
    {
        TagFile blue("Blue", mController);
        blue.AddPreset(amber);
        blue.AddPreset(basalt);
        blue.Save(true);
    }
    mController.RefreshPresetList(true, true);
    mController.GetModel().mSelectedRows = {RowOf("Amber Bass")};
    mController.DeleteSelectedPresets();
    std::vector<std::string> tagged;
    const TagFile blue("Blue", mController);
    for (const JsonData::TagPreset& entry : blue.GetData().mPresets)
        tagged.push_back(entry.mName);
    EXPECT_EQ(tagged, std::vector<std::string>{"Basalt Pad"});
    EXPECT_EQ(mController.GetModel().GetPresetTags(basalt), std::vector<std::string>{"Blue"});
}

// ---- Save checks and edited information ----------------------------------------------------------------

TEST_F(ControllerBrowsingTest, SaveTargetsAreValidated)
{
    // The loaded preset is the one being edited.
    mManager.GetCurrentPreset().mId = mController.GetPresetInfoByKey(std::stoll(KeyOf("Ember Keys")));
    PresetInfoFields source;
    source.mName = "Ember Keys";
    source.mPackName = "My Bank";
    source.mInstrumentKey = "5";
    struct Case
    {
        const char* mName;
        const char* mPack;
        int mSelection;
        bool mAllowed;
        const char* mMessageStart;
    };
    const Case cases[] = {
        {"Ember Keys", "My Bank", 1, true, ""},
        {"Fresh Name", "My Bank", 1, true, ""},
        {"Bad/Name", "My Bank", 1, false, "This preset name"},
        {"Fresh Name", "Factory", 1, false, "This bank name is not allowed."},
        {"Fresh Name", "Bad/Bank", 1, false, "This bank name"},
        {"Flux's Pad", "My Bank", 1, false, "You are trying to update to an existing preset."},
        {"Ember Keys", "Multiple Selection", 2, true, ""},
        {"Ember Keys", "Voltage Garden", 2, true, ""},
        // Several presets moved together still go to a bank that can be a folder.
        {"Ember Keys", "Factory", 2, false, "This bank name is not allowed."},
        {"Ember Keys", "", 2, false, "This bank name cannot be empty."},
        {"Ember Keys", "CON", 2, false, "This bank name cannot be used"},
        {"Ember Keys", "Mine.", 2, false, "This bank name cannot start or end"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName + std::string(" / ") + each.mPack);
        PresetInfoFields target;
        target.mName = each.mName;
        target.mPackName = each.mPack;
        mController.SetSelectionCount(each.mSelection);
        source.mKeys = {KeyOf("Ember Keys")};
        std::string message;
        EXPECT_EQ(mController.ValidatePresetSaveTarget(target, source, message), each.mAllowed) << message;
        EXPECT_EQ(message.rfind(each.mMessageStart, 0), 0u) << message;
    }
    // A multiple selection moving into a bank that has one of them already is refused.
    PresetInfoFields target;
    target.mName = "x";
    target.mPackName = "Voltage Garden";
    mController.SetSelectionCount(2);
    WritePreset({"Voltage Garden", "Ember Keys", "Keys", "Other", "Me", false, {}, ""});
    Scan();
    std::string message;
    EXPECT_FALSE(mController.ValidatePresetSaveTarget(target, source, message));
    EXPECT_EQ(message.rfind("You are trying to move a multiple selection", 0), 0u);
    // The panel that had the rows selected is gone: the change is one preset's, to a free name.
    mController.ClearBrowserComponent();
    message.clear();
    EXPECT_TRUE(mController.ValidatePresetSaveTarget(target, source, message)) << message;
}

TEST_F(ControllerBrowsingTest, EditedInformationRenamesMovesAndRewritesThePreset)
{
    const std::string key = KeyOf("Ember Keys");
    PresetInfoFields edit;
    edit.mName = "Ember Organ";
    edit.mPackName = "Other Bank";
    edit.mComment = "moved";
    edit.mTypeName = "Organ";
    edit.mSubtypeName = "Other";
    {
        TagFile blue("Blue", mController);
        blue.AddPreset(FileOf("My Bank", "Ember Keys", false).generic_string());
        ASSERT_TRUE(blue.Save(true));
    }
    mController.SetSelectionCount(1);
    ASSERT_TRUE(mController.ApplyPresetInfo(edit, key, false));
    const auto moved = FileOf("Other Bank", "Ember Organ", false);
    const TagFile blue("Blue", mController);
    ASSERT_EQ(1u, blue.GetData().mPresets.size());
    EXPECT_EQ("/Tarvex3/User/Other Bank/Ember Organ", blue.GetData().mPresets[0].mPath)
        << "the tag follows the moved file";
    EXPECT_EQ(mController.GetModel().GetPresetTags(moved.generic_string()), std::vector<std::string>{"Blue"});
    EXPECT_TRUE(boost::filesystem::exists(moved));
    EXPECT_FALSE(boost::filesystem::exists(FileOf("My Bank", "Ember Keys", false)));
    EXPECT_FALSE(boost::filesystem::exists(FileOf("My Bank", "Ember Organ", false)));
    const PresetDataId info = mController.GetPresetInfoByKey(std::stoll(key));
    EXPECT_EQ(info.mName, "Ember Organ");
    EXPECT_EQ(info.mPack, "Other Bank");
    EXPECT_EQ(info.mComment, "moved");
    EXPECT_EQ(info.mType, "Organ");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id"), 6) << "the row moved with the file";
    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(moved, read, PresetData::eReadDefault));
    EXPECT_EQ(read.mId.mComment, "moved");

    EXPECT_FALSE(mController.ApplyPresetInfo(edit, "not a number", false));
    EXPECT_FALSE(mController.ApplyPresetInfo(edit, "987654", false)) << "no such preset";
}

// An edit of several presets leaves a field empty where their values differ.
// A subtype exists only under its type, so each preset's own old type decides:
// a new type without a subtype drops the old type's subtype, the same type
// keeps the preset's own, and no type given keeps both.
TEST_F(ControllerBrowsingTest, SeveralPresetsGivenATypeWithoutASubtypeKeepOnlySubtypesOfIt)
{
    struct After
    {
        const char* mName;
        const char* mBank;
        bool mFactory;
        const char* mType;
        const char* mSubtype;
    };
    const struct
    {
        const char* mEditType;
        std::vector<After> mAfter;
    } cases[] = {
        {"",
         {{"Ember Keys", "My Bank", false, "Keys", "Other"},
          {"Amber Bass", "Voltage Garden", true, "Bass", "Synth Bass"}}},
        {"Bass",
         {{"Ember Keys", "My Bank", false, "Bass", ""},
          {"Amber Bass", "Voltage Garden", true, "Bass", "Synth Bass"}}},
    };
    mController.SetSelectionCount(2);
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mEditType);
        PresetInfoFields edit;
        edit.mTypeName = each.mEditType;
        for (const After& after : each.mAfter)
            ASSERT_TRUE(mController.ApplyPresetInfo(edit, KeyOf(after.mName), false));
        for (const After& after : each.mAfter)
        {
            SCOPED_TRACE(after.mName);
            const PresetDataId row = mController.GetPresetInfoByKey(std::stoll(KeyOf(after.mName)));
            EXPECT_EQ(row.mType, after.mType);
            EXPECT_EQ(row.mSubtype, after.mSubtype);
            PresetData file;
            ASSERT_TRUE(PresetData::ReadPresetFile(FileOf(after.mBank, after.mName, after.mFactory), file,
                                                   PresetData::eReadDefault));
            EXPECT_EQ(file.mId.mType, after.mType);
            EXPECT_EQ(file.mId.mSubtype, after.mSubtype);
        }
    }
    const std::vector<std::string> bass =
        mController.GetModel().GetSubtypesOfType("Bass", PresetBrowserController::kOwnInstrumentId);
    EXPECT_EQ(std::count(bass.begin(), bass.end(), "Other"), 0) << "the browser lists no Other under Bass";
}

TEST_F(ControllerBrowsingTest, ARenamedPresetKeepsItsTagsWhenTheTagIsGivenAnotherPreset)
{
    const std::string key = KeyOf("Ember Keys");
    const TagListEntry blue{"Blue", "Blue", "0087CC"};
    TagsListModel& tags = mController.GetTagsModel();
    tags.AddPresetsToTag({FileOf("My Bank", "Ember Keys", false).generic_string()}, blue);
    PresetInfoFields edit;
    edit.mName = "Ember Organ";
    mController.SetSelectionCount(1);
    ASSERT_TRUE(mController.ApplyPresetInfo(edit, key, false));
    const std::string renamed = FileOf("My Bank", "Ember Organ", false).generic_string();
    ASSERT_TRUE(boost::filesystem::exists(renamed)) << "renamed within its bank";
    // Tagging another preset rebuilds the tag's rows from its file.
    tags.AddPresetsToTag({FileOf("My Bank", "Flux's Pad", false).generic_string()}, blue);
    EXPECT_EQ(mController.GetModel().GetPresetTags(renamed), std::vector<std::string>{"Blue"});
    std::vector<std::string> listed;
    const TagFile file("Blue", mController);
    for (const auto& entry : file.GetData().mPresets)
        listed.push_back(entry.mPath);
    EXPECT_EQ(listed, (std::vector<std::string>{"/Tarvex3/User/My Bank/Ember Organ",
                                                "/Tarvex3/User/My Bank/Flux's Pad"}))
        << "the tag's file names the renamed file";
}

// ---- Save as ---------------------------------------------------------------------------------------

/// The panel's values as a preset manager reads them: one parameter.
class PanelValues : public IPresetParamWrapper
{
public:
    using IPresetParamWrapper::IPresetParamWrapper;
    void ApplyParamValue(PresetData&, ParamId, int) override {}
    void StoreParamValue(PresetData& preset, ParamId, int) override
    {
        preset.mParams["Filter_Cutoff"] = 0.25f;
    }
    std::string GetParamTitle(ParamId) override { return "Filter Cutoff"; }
    std::string GetParamKey(ParamId) override { return "Filter_Cutoff"; }
    int GetParamChildIndex(ParamId) override { return -1; }
    std::vector<ParamId> GetParamIds(unsigned, int) override { return {1}; }
};

// "Save as" from a factory preset and from a new instance (no identity yet):
// either way a user preset of this instrument in the bank the user chose,
// in the database and found by a search at once.
TEST_F(ControllerBrowsingTest, SaveAsFilesAUserPresetTheSearchFindsAtOnce)
{
    mManager.SetPresetParamWrapper(std::make_unique<PanelValues>(&mManager));
    PresetDataId factory;
    factory.mName = "Amber Bass";
    factory.mPack = "Voltage Garden";
    factory.mType = "Bass";
    factory.mSoundDesigner = "Orvine Kessal";
    factory.mIsFactory = true;
    factory.mInstrumentId = kProductInstrumentId;
    struct Case
    {
        const char* mLabel;
        PresetDataId mCurrent;
        std::string mName;
    };
    const Case cases[] = {
        {"from a factory preset", factory, "Amber Variation"},
        {"from a new instance", PresetDataId(), "First Sound"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mLabel);
        mManager.GetCurrentPreset().mId = each.mCurrent;
        PresetDataId identity = each.mCurrent;
        identity.mName = each.mName;
        identity.mPack = "Late Night";
        identity.mType = "Bass";
        identity.mSoundDesigner = "Me";
        ASSERT_TRUE(mController.SavePresetIntoPart(identity, 0));

        const boost::filesystem::path file = FileOf("Late Night", each.mName, false);
        PresetData saved;
        ASSERT_TRUE(PresetData::ReadPresetFile(file, saved, PresetData::eReadDefault)) << file;
        EXPECT_FALSE(saved.mId.mIsFactory);
        EXPECT_EQ(saved.mId.mInstrumentId, static_cast<std::int32_t>(kProductInstrumentId));
        EXPECT_EQ(saved.mId.mPack, "Late Night");
        EXPECT_EQ(
            Count("SELECT COUNT(*) FROM Preset_Id p JOIN Packs k ON p.pack = k.key_id WHERE p.name = '" +
                  std::string(each.mName) +
                  "' AND k.name = 'Late Night' AND k.factory = 0 AND "
                  "p.instrument_key = " +
                  std::to_string(kProductInstrumentId)),
            1);
        mController.SetSearchText(each.mName);
        EXPECT_EQ(ListedNames(), std::vector<std::string>{each.mName});
        mController.SetSearchText("");
    }
    // No instrument gained a nameless row on the way.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Instruments WHERE key_id = 0 OR name = ''"), 0);
}

// A preset saved from the toolbar carries no type, subtype or sound designer:
// it is listed, found by a search and by the other parts' queries all the
// same, whether the folder scan or the save filed it.
TEST_F(ControllerBrowsingTest, PresetsWithoutTypeOrDesignerAreListedAndFound)
{
    mManager.SetPresetParamWrapper(std::make_unique<PanelValues>(&mManager));
    WritePreset({"My Bank", "Bare Scan", "", "", "", false, {}, ""});
    ASSERT_TRUE(Scan());
    PresetDataId bare;
    bare.mName = "Bare Save";
    bare.mPack = "My Bank";
    bare.mInstrumentId = kProductInstrumentId;
    ASSERT_TRUE(mController.SavePresetIntoPart(bare, 0));
    ASSERT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE name LIKE 'Bare %'"), 2);

    const std::vector<std::string> listed = ListedNames();
    for (const std::string name : {"Bare Scan", "Bare Save"})
    {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << "in the whole list";
        mController.SetSearchText(name);
        EXPECT_EQ(ListedNames(), std::vector<std::string>{name}) << "found by a search";
        mController.SetSearchText("");
        const std::vector<PresetDataId> all = mController.GetPresets(2, kProductInstrumentId);
        EXPECT_NE(
            std::find_if(all.begin(), all.end(), [&](const PresetDataId& id) { return id.mName == name; }),
            all.end())
            << "in the other parts' preset list";
        const std::vector<PresetDataId> bank =
            mController.GetPresetsByTypesAndPacks(2, "My Bank", 1, "", kProductInstrumentId, "", {}, false);
        EXPECT_NE(
            std::find_if(bank.begin(), bank.end(), [&](const PresetDataId& id) { return id.mName == name; }),
            bank.end())
            << "in its bank's preset list";
    }
}

// A preset just saved is the browser's current preset: a rename from the
// toolbar renames the current preset, and the browser keeps following it.
TEST_F(ControllerBrowsingTest, ASavedPresetBecomesTheCurrentOneThatARenameFollows)
{
    mManager.SetPresetParamWrapper(std::make_unique<PanelValues>(&mManager));
    mManager.GetCurrentPreset().mId = PresetDataId();
    PresetDataId identity;
    identity.mName = "Toolbar Sound";
    identity.mPack = "My Bank";
    identity.mInstrumentId = kProductInstrumentId;
    ASSERT_TRUE(mController.SavePresetIntoPart(identity, 0));
    const boost::filesystem::path file = FileOf("My Bank", "Toolbar Sound", false);
    const PresetBrowserModel& model = mController.GetModel();
    EXPECT_EQ(model.GetCurrentPresetPath(), boost::filesystem::canonical(file).string());
    ASSERT_GE(model.GetCurrentRow(), 0) << "its row is the current row";
    EXPECT_EQ(model.GetResultRows()[static_cast<std::size_t>(model.GetCurrentRow())].mId.mName,
              "Toolbar Sound");

    PresetInfoFields fields = mController.GetPresetInfoFields({KeyOf("Toolbar Sound")});
    fields.mName = "Toolbar Sound Two";
    ASSERT_TRUE(mController.ApplyPresetInfo(fields, KeyOf("Toolbar Sound"), false));
    const boost::filesystem::path renamed = FileOf("My Bank", "Toolbar Sound Two", false);
    EXPECT_TRUE(boost::filesystem::exists(renamed));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Toolbar Sound Two") << "the current preset is renamed";
    EXPECT_EQ(model.GetCurrentPresetPath(), boost::filesystem::canonical(renamed).string());
    EXPECT_EQ(mController.GetPresetPath(mManager.GetCurrentPreset().mId, true),
              boost::filesystem::canonical(renamed).string())
        << "the renamed current preset is found under its new file";
}

TEST_F(ControllerBrowsingTest, SeveralPresetsShareTheirCommonValuesAndMarkTheOthers)
{
    using Fields = PresetInfoFields;
    // Filed after the others: its row comes after theirs.
    WritePreset({"My Bank", "Zinc Pad", "Pad", "Warm Pad", "Me", false, {}, "late note"});
    ASSERT_TRUE(Scan());
    const struct
    {
        std::vector<std::string> mPresets;
        std::string mComment;
        std::string mDesigner;
        std::uint32_t mDiffering;
    } cases[] = {
        // Empty in the first, set in the second: the value shows and is not marked.
        {{"Ember Keys", "Zinc Pad"},
         "late note",
         "Me",
         Fields::kNameBit | Fields::kTypeIdBit | Fields::kTypeNameBit | Fields::kSubtypeIdBit |
             Fields::kSubtypeNameBit | Fields::kFilePathBit},
        // A third value that differs from a shown one blanks and marks it.
        {{"Amber Bass", "Basalt Pad", "Drift Bass"},
         "",
         "",
         Fields::kNameBit | Fields::kTypeIdBit | Fields::kTypeNameBit | Fields::kSubtypeIdBit |
             Fields::kSubtypeNameBit | Fields::kFilePathBit | Fields::kCommentBit |
             Fields::kSoundDesignerBit | Fields::kPackIdBit | Fields::kPackNameBit},
        {{"Ember Keys", "Flux's Pad"},
         "",
         "Me",
         Fields::kNameBit | Fields::kTypeIdBit | Fields::kTypeNameBit | Fields::kSubtypeIdBit |
             Fields::kSubtypeNameBit | Fields::kFilePathBit},
        {{"Flux's Pad"}, "", "Me", 0},
    };
    for (const auto& each : cases)
    {
        std::vector<std::string> keys;
        for (const std::string& name : each.mPresets)
            keys.push_back(KeyOf(name));
        const PresetInfoFields fields = mController.GetPresetInfoFields(keys);
        SCOPED_TRACE(::testing::PrintToString(each.mPresets));
        EXPECT_EQ(fields.mKeys.size(), keys.size());
        EXPECT_EQ(fields.mComment, each.mComment);
        EXPECT_EQ(fields.mSoundDesigner, each.mDesigner);
        EXPECT_EQ(fields.mDifferingFields, each.mDiffering);
        EXPECT_EQ(fields.mName.empty(), each.mPresets.size() > 1);
    }
}

// ---- References between rows ---------------------------------------------------------------------------

// Every row refers to rows that exist, whatever the preset leaves out: after
// the scan of the preset files, saves from a new instance and from a factory
// preset, and an import of presets with and without an artist, SQLite's check
// of the declared foreign keys finds nothing.
TEST_F(ControllerBrowsingTest, EveryRowRefersToRowsThatExist)
{
    mManager.SetPresetParamWrapper(std::make_unique<PanelValues>(&mManager));
    Database& database = mController.GetModel().GetDatabase();
    EXPECT_EQ(ForeignKeyViolations(database), std::vector<std::string>{}) << "after the scan";

    PresetDataId factory;
    factory.mName = "Amber Bass";
    factory.mPack = "Voltage Garden";
    factory.mType = "Bass";
    factory.mSubtype = "Synth Bass";
    factory.mSoundDesigner = "Orvine Kessal";
    factory.mIsFactory = true;
    factory.mInstrumentId = kProductInstrumentId;
    for (const PresetDataId& current : {PresetDataId(), factory})
    {
        SCOPED_TRACE(current.mName.empty() ? "saved from a new instance" : "saved from a factory preset");
        mManager.GetCurrentPreset().mId = current;
        PresetDataId identity = current;
        identity.mName = current.mName.empty() ? "First Sound" : "Amber Variation";
        identity.mPack = "Late Night";
        ASSERT_TRUE(mController.SavePresetIntoPart(identity, 0));
        EXPECT_EQ(ForeignKeyViolations(database), std::vector<std::string>{});
    }
    const std::vector<std::string> types = mController.GetTypeNames(2, "", 2, kProductInstrumentId);
    EXPECT_EQ(std::count(types.begin(), types.end(), ""), 0) << "the row standing for no type is no choice";

    std::vector<PresetData> imported(2);
    for (PresetData& preset : imported)
    {
        preset.mId.mPack = "Imports";
        preset.mId.mInstrumentId = kProductInstrumentId;
        preset.mParams["Filter_Cutoff"] = 0.5f;
    }
    imported[0].mId.mName = "Tribute Pad";
    imported[0].mId.mArtist = "Ashwyne Tribute";
    imported[1].mId.mName = "Plain Pad";
    mManager.AddPresetsToDataBase(imported, true);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE name IN ('Tribute Pad', 'Plain Pad')"), 2);
    EXPECT_EQ(ForeignKeyViolations(database), std::vector<std::string>{}) << "after the import";
    EXPECT_EQ(mController.GetPresetInfoByKey(std::stoll(KeyOf("Tribute Pad"))).mArtist, "Ashwyne Tribute");

    // Two later starts: one that finds every file as it was (it reads none
    // and adds the instruments' variations), one that reads every file
    // again into an emptied table.
    for (const bool emptied : {false, true})
    {
        SCOPED_TRACE(emptied ? "every file read again" : "nothing changed");
        if (emptied)
            database.execute("DELETE FROM Preset_Id");
        Testing::QuietPresetManager manager;
        PresetBrowserController restarted(mFile.Path(), &manager, {"Tarvex3"});
        restarted.Init(false);
        Database& restartedDatabase = restarted.GetModel().GetDatabase();
        EXPECT_EQ(restartedDatabase.QueryInt("SELECT COUNT(*) FROM Preset_Id"), 10);
        EXPECT_EQ(ForeignKeyViolations(restartedDatabase), std::vector<std::string>{});
    }
}

// A database an older version filled holds 0 where a preset had no artist,
// designer, type or subtype. It is read as it is, and the next filling points
// those rows at rows that exist; an artist that no preset uses any more then
// goes, though the other presets have none.
TEST_F(ControllerBrowsingTest, ZeroKeysOfAnOlderDatabaseAreMendedAtTheNextFilling)
{
    WritePreset({"My Bank", "Bare Keys", "", "", "", false, {}, ""});
    ASSERT_TRUE(Scan());
    Database& database = mController.GetModel().GetDatabase();
    database.execute("UPDATE Preset_Id SET artist = 0");
    database.execute("UPDATE Preset_Id SET sound_designer = 0, type_v2 = 0, subtype_v2 = 0 "
                     "WHERE name = 'Bare Keys'");
    database.execute("DELETE FROM Sound_Designers WHERE name = ''");
    database.execute("DELETE FROM Subtypes_V2 WHERE name = ''");
    database.execute("DELETE FROM Types_V2 WHERE name = ''");
    ASSERT_FALSE(ForeignKeyViolations(database).empty());
    EXPECT_EQ(ListedNames().size(), kPresets.size() + 1) << "the older rows are listed as they are";

    Testing::QuietPresetManager manager;
    PresetBrowserController restarted(mFile.Path(), &manager, {"Tarvex3"});
    restarted.Init(false);
    Database& mended = restarted.GetModel().GetDatabase();
    EXPECT_EQ(ForeignKeyViolations(mended), std::vector<std::string>{});
    EXPECT_EQ(mended.QueryInt("SELECT COUNT(*) FROM Preset_Id WHERE artist IS NOT NULL"), 0);
    EXPECT_EQ(Rows(mended, "SELECT t.name, st.name, sd.name FROM Preset_Id pi JOIN Types_V2 t ON t.key_id = "
                           "pi.type_v2 JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 JOIN Sound_Designers "
                           "sd ON sd.key_id = pi.sound_designer WHERE pi.name = 'Amber Bass'"),
              std::vector<std::string>{"Bass|Synth Bass|Orvine Kessal"})
        << "rows that referred to rows that exist keep them";
    mended.execute("INSERT INTO Artists (name) VALUES ('Gone Tribute')");
    restarted.GetModel().CleanUnusedEntries(true);
    EXPECT_EQ(mended.QueryInt("SELECT COUNT(*) FROM Artists"), 0);
    restarted.ActivateList();
    restarted.RefreshPresetList(true, true);
    EXPECT_EQ(restarted.GetModel().GetResultRows().size(), kPresets.size() + 1);
}

} // namespace
