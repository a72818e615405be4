// A damaged database file is set aside and built again from the preset files
// at the next start, with a short log.
#include "BrowserControllerFixture.h"

#include "Preset/PresetLog.h"
#include "PresetBrowser/PresetDatabaseSchema.h"
#include "PresetBrowser/ScopedTransaction.h"
#include "../Preset/QuietPresetManager.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

using namespace PresetDatabaseTest;
namespace fs = boost::filesystem;

namespace
{

/// Warnings and errors a start over a damaged file may log: the repair's own
/// line and a few that come before it is noticed; the fault logged one per
/// statement, thousands.
constexpr std::size_t kMaxStartWarnings = 5;
constexpr std::size_t kPageSizeOffset = 16;
constexpr std::size_t kFirstSmashedPage = 1;
constexpr unsigned char kSmashByte = 0xA5;
/// Far longer than any fill of the fixture, under a sanitizer included.
constexpr std::chrono::seconds kWorkerLimit{60};
constexpr std::chrono::milliseconds kTimerTick{10};

using PresetLogCapture = Quenmar::Testing::ObservedLogCapture<PresetLog::Channel>;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path.string(), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    for (const FixturePreset& entry : kPresets)
        names.push_back(entry.mName);
    std::sort(names.begin(), names.end());
    return names;
}

/// What the started browser lists, by name.
std::vector<std::string> ListedNames(PresetBrowserController& controller)
{
    controller.ActivateList();
    controller.RefreshPresetList(true, true);
    std::vector<std::string> names;
    for (const PresetResultRow& row : controller.GetModel().GetResultRows())
        names.push_back(row.mId.mName);
    std::sort(names.begin(), names.end());
    return names;
}

/// One start of the browser over the presets folder beside the database:
/// the names it lists.
std::vector<std::string> StartAndList(const std::string& databasePath)
{
    Testing::QuietPresetManager manager;
    PresetBrowserController controller(databasePath, &manager, {"Tarvex3"});
    controller.Init(false);
    return ListedNames(controller);
}

class ReadyManager : public Testing::QuietPresetManager
{
public:
    void OnDatabaseReady() override { ++mReady; }
    int mReady = 0;
};

/// The plug-in's start: the file is opened and filled on the worker, and the
/// host's timer collects it and reads the list. A worker stuck on a damaged
/// file never ends: the start gives up after kWorkerLimit (the controller
/// then stops its worker) rather than hang the test.
std::vector<std::string> StartOnWorkerAndList(const std::string& databasePath)
{
    ReadyManager manager;
    PresetBrowserController controller(databasePath, &manager, {"Tarvex3"}, DatabaseOpening::kOnWorker);
    controller.Init(true);
    const auto end = std::chrono::steady_clock::now() + kWorkerLimit;
    while (manager.mReady == 0 && std::chrono::steady_clock::now() < end)
    {
        controller.timerCallback(0);
        std::this_thread::sleep_for(kTimerTick);
    }
    EXPECT_EQ(manager.mReady, 1) << "the worker did not end";
    return ListedNames(controller);
}

template <class Line> std::size_t Warnings(const std::vector<Line>& lines)
{
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                  [](const Line& line)
                                                  { return line.mLevel >= Quenmar::LogLevel::Warning; }));
}

void Truncate(const std::string& path)
{
    const std::string bytes = ReadBytes(path);
    WriteBytes(path, bytes.substr(0, bytes.size() * 2 / 5));
}

void FillWithGarbage(const std::string& path)
{
    std::string bytes = ReadBytes(path);
    std::mt19937 random(43);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    WriteBytes(path, bytes);
}

/// Every page after the first (the header and the table of tables) up to the
/// middle of the file is overwritten.
void SmashPages(const std::string& path)
{
    std::string bytes = ReadBytes(path);
    const std::size_t pageSize = (static_cast<unsigned char>(bytes[kPageSizeOffset]) << 8) |
                                 static_cast<unsigned char>(bytes[kPageSizeOffset + 1]);
    ASSERT_GT(bytes.size(), 4 * pageSize);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(kFirstSmashedPage * pageSize),
              bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2), static_cast<char>(kSmashByte));
    WriteBytes(path, bytes);
}

std::function<void(const std::string&)> DropTable(const std::string& table)
{
    return [table](const std::string& path)
    {
        Database database(path);
        ASSERT_EQ(database.execute("DROP TABLE " + table), 0);
    };
}

struct DamageCase
{
    const char* mName;
    std::function<void(const std::string&)> mDamage;
};

const std::vector<DamageCase>& DamageCases()
{
    static const std::vector<DamageCase> cases = {
        {"truncated file", Truncate},
        {"garbage bytes", FillWithGarbage},
        {"smashed pages", SmashPages},
        {"dropped preset table", DropTable("Preset_Id")},
        {"dropped pack table", DropTable("Packs")},
    };
    return cases;
}

} // namespace

TEST(DamagedPresetDatabase, IsSetAsideAndRebuiltFromThePresetFiles)
{
    for (const DamageCase& c : DamageCases())
    {
        SCOPED_TRACE(c.mName);
        TempDatabase file;
        for (const FixturePreset& entry : kPresets)
            WriteFixturePreset(file.Folder(), entry);
        ASSERT_EQ(StartAndList(file.Path()), FixtureNames());

        c.mDamage(file.Path());
        const std::string damaged = ReadBytes(file.Path());
        LogCapture log;
        PresetLogCapture presetLog;
        EXPECT_EQ(StartAndList(file.Path()), FixtureNames());

        const fs::path aside = file.Path() + std::string(PresetDatabaseSchema::kDamagedSuffix);
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_TRUE(ReadBytes(aside) == damaged) << "the damaged copy is kept as it was";
        EXPECT_LE(Warnings(log.Lines()), kMaxStartWarnings) << log.All();
        EXPECT_LE(Warnings(presetLog.Lines()), kMaxStartWarnings) << presetLog.All();
        EXPECT_EQ(log.Count(aside.string()), 1u) << "the repair names the copy once";

        // The rebuilt file is sound: the start after it keeps it.
        log.Clear();
        fs::remove(aside);
        EXPECT_EQ(StartAndList(file.Path()), FixtureNames());
        EXPECT_FALSE(fs::exists(aside));
        EXPECT_EQ(Warnings(log.Lines()), 0u) << log.All();
    }
}

// The plug-in opens the file on its worker: the instance that finds the
// damage lists every preset at once, not only the start after it.
TEST(DamagedPresetDatabase, TheWorkerThatFindsTheDamageRebuildsBeforeItOpens)
{
    for (const DamageCase& c : DamageCases())
    {
        SCOPED_TRACE(c.mName);
        TempDatabase file;
        for (const FixturePreset& entry : kPresets)
            WriteFixturePreset(file.Folder(), entry);
        ASSERT_EQ(StartOnWorkerAndList(file.Path()), FixtureNames());

        c.mDamage(file.Path());
        LogCapture log;
        PresetLogCapture presetLog;
        EXPECT_EQ(StartOnWorkerAndList(file.Path()), FixtureNames());

        const fs::path aside = file.Path() + std::string(PresetDatabaseSchema::kDamagedSuffix);
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_EQ(Warnings(log.Lines()), 1u) << "one line for the damage: " << log.All();
        EXPECT_EQ(log.Count(aside.string()), 1u) << log.All();
        EXPECT_EQ(Warnings(presetLog.Lines()), 0u) << presetLog.All();
    }
}

// A sound file is kept with what it holds; one that another connection holds
// locked cannot be checked now and is left alone, not taken for damaged.
TEST(DamagedPresetDatabase, SoundOrLockedFilesAreKept)
{
    TempDatabase file;
    {
        PresetBrowserModel model(file.Path(), {});
        model.GetDatabase().execute("INSERT INTO Status VALUES ('mark', 'kept', '0')");
    }
    const fs::path aside = file.Path() + std::string(PresetDatabaseSchema::kDamagedSuffix);
    EXPECT_FALSE(PresetDatabaseSchema::SetAsideIfDamaged(file.Path()));

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.Path().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE Status SET value = 'held'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(PresetDatabaseSchema::SetAsideIfDamaged(file.Path()));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_FALSE(fs::exists(aside));
    PresetBrowserModel model(file.Path(), {});
    EXPECT_EQ(
        model.GetDatabase().QueryText({"SELECT value FROM Status WHERE name = ?", {std::string("mark")}}),
        "kept");
}

// A transaction whose first statement failed refuses the rest with one line,
// however many follow.
TEST(DamagedPresetDatabase, AFailedTransactionLogsOnce)
{
    constexpr int kRows = 200;
    TempDatabase file;
    PresetBrowserModel model(file.Path(), {});
    Database& database = model.GetDatabase();
    LogCapture log;
    {
        ScopedTransaction transaction(database);
        database.execute("INSERT INTO NoSuchTable VALUES (1)");
        for (int row = 0; row < kRows; ++row)
            database.Execute({"INSERT INTO Status VALUES (?, 'v', '0')", {std::to_string(row)}});
        EXPECT_FALSE(transaction.Commit());
    }
    EXPECT_LE(Warnings(log.Lines()), kMaxStartWarnings) << log.All();
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM Status"), 0);
}

// A damaged file that cannot be moved aside (the name it would take is a
// full folder) cannot be used: the worker's opening fails once, the host's
// timer reports it, and later ticks add nothing, instead of a worker that
// waits for ever on a lock it cannot read, failing a statement each time.
TEST(DamagedPresetDatabase, OneThatCannotBeSetAsideEndsTheWorkerAndIsReportedOnce)
{
    constexpr int kLaterTicks = 50;
    // The damage found, the statement that cannot read the file, the timer's report.
    constexpr std::size_t kStartLines = 3;
    TempDatabase file;
    const fs::path aside = file.Path() + std::string(PresetDatabaseSchema::kDamagedSuffix);
    fs::create_directories(aside);
    WriteBytes(aside / "older", "an older copy");
    WriteBytes(file.Path(), "not a database");

    LogCapture log;
    ReadyManager manager;
    PresetBrowserController controller(file.Path(), &manager, {"Tarvex3"}, DatabaseOpening::kOnWorker);
    controller.Init(true);
    const std::string report = "Exception caught in PresetBrowserController::timerCallback";
    const auto end = std::chrono::steady_clock::now() + kWorkerLimit;
    while (log.Count(report) == 0 && std::chrono::steady_clock::now() < end)
    {
        controller.timerCallback(0);
        std::this_thread::sleep_for(kTimerTick);
    }
    ASSERT_EQ(log.Count(report), 1u) << "the worker ends and its failure is reported: " << log.All();
    for (int tick = 0; tick < kLaterTicks; ++tick)
    {
        controller.timerCallback(0);
        std::this_thread::sleep_for(kTimerTick);
    }
    EXPECT_EQ(Warnings(log.Lines()), kStartLines) << log.All();
    EXPECT_EQ(log.Count("damaged and cannot be used"), 1u) << log.All();
    EXPECT_EQ(manager.mReady, 0);
    EXPECT_TRUE(ListedNames(controller).empty());
}
