#include "PresetDatabaseTestSupport.h"
#include "PresetFillSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace PresetDatabaseTest;

namespace
{

constexpr std::size_t kPresetCount = 3000;
constexpr std::size_t kCutsBeforeKill = 10;
constexpr int kLinksPerPreset = 3;

/// Presets whose dependent rows are not all there.
int IncompletePresets(Database& database)
{
    return database.QueryInt(SqlStatement{
        "SELECT COUNT(*) FROM Preset_Id pi WHERE (SELECT COUNT(*) FROM Preset_Characteristics pc WHERE "
        "pc.preset_key = pi.key_id) != ? OR (SELECT COUNT(*) FROM Preset_Metadata pm WHERE pm.preset_key = "
        "pi.key_id) != 1 OR (SELECT COUNT(*) FROM Preset_ProductIds pp WHERE pp.preset_key = pi.key_id) != 1",
        {std::int64_t{kLinksPerPreset}}});
}

} // namespace

// A filler killed half-way (a host crash) leaves whole cuts behind and its
// lock, which the next filler takes over once the heartbeat has stopped.
TEST(PresetDatabaseFill, AFillKilledHalfWayLeavesTheDatabaseConsistent)
{
    TempDatabase file;
    {
        PresetBrowserModel model(file.Path(), {"Tarvex3"});
    }
    const std::vector<GeneratedPreset> presets = MakePresetTree(file.Folder(), kPresetCount, false);
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(progress[0]);
        PresetBrowserModel model(file.Path(), {});
        FillDatabase(model, presets, "killed filler",
                     [&](std::size_t)
                     {
                         const char cut = 'c';
                         (void)!write(progress[1], &cut, 1);
                     });
        _exit(0);
    }
    close(progress[1]);
    std::size_t cuts = 0;
    char cut = 0;
    while (cuts < kCutsBeforeKill && read(progress[0], &cut, 1) == 1)
    {
        ++cuts;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(progress[0]);
    ASSERT_EQ(cuts, kCutsBeforeKill);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the filler finished before it was killed";

    PresetBrowserModel model(file.Path(), {"Tarvex3"});
    Database& database = model.GetDatabase();
    EXPECT_EQ(Rows(database, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    const int written = database.QueryInt("SELECT COUNT(*) FROM Preset_Id");
    EXPECT_GE(written, static_cast<int>(kCutsBeforeKill * kCutSize));
    EXPECT_LT(written, static_cast<int>(kPresetCount));
    EXPECT_EQ(written % static_cast<int>(kCutSize), 0) << "only whole cuts are committed";
    EXPECT_EQ(IncompletePresets(database), 0);

    EXPECT_FALSE(model.TryTakeUpdateLock("next filler")) << "the heartbeat is still fresh";
    database.Execute({"UPDATE Status SET timestamp = ? WHERE name = 'DBUpdate'",
                      {std::to_string(NowInSeconds() - PresetBrowserModel::kUpdateLockStaleSeconds - 1)}});
    ASSERT_TRUE(FillDatabase(model, presets, "next filler"));
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM Preset_Id"), static_cast<int>(kPresetCount));
    EXPECT_EQ(IncompletePresets(database), 0);
    std::string lock;
    std::uint64_t timestamp = 0;
    model.GetStatus(PresetBrowserModel::kUpdateLockName, lock, timestamp);
    EXPECT_EQ(lock, "0");
}
