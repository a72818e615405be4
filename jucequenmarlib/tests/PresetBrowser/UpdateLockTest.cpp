#include "PresetDatabaseTestSupport.h"

#include "PresetBrowser/PresetBrowserModel.h"

#include <gtest/gtest.h>

using namespace PresetDatabaseTest;

namespace
{

std::string LockValue(PresetBrowserModel& model)
{
    std::string value;
    std::uint64_t timestamp = 0;
    model.GetStatus(PresetBrowserModel::kUpdateLockName, value, timestamp);
    return value;
}

void AgeLock(PresetBrowserModel& model, std::uint64_t seconds)
{
    model.GetDatabase().Execute({"UPDATE Status SET timestamp = ? WHERE name = 'DBUpdate'",
                                 {std::to_string(NowInSeconds() - seconds)}});
}

} // namespace

TEST(PresetDatabaseStatus, AMissingRowReadsAsEmptyWithoutAStamp)
{
    TempDatabase file;
    PresetBrowserModel model(file.Path(), {});
    std::string missing = "x";
    std::uint64_t timestamp = 123;
    EXPECT_EQ(model.GetStatus("NoSuchRow", missing, timestamp), 0);
    EXPECT_EQ(missing, "");
    EXPECT_EQ(timestamp, 0u);
}

// The loser of the lock must not write anything: writing "0" back would free
// the winner's lock while it fills.
TEST(PresetDatabaseUpdateLock, AFailedTakeLeavesTheHoldersLock)
{
    TempDatabase file;
    PresetBrowserModel first(file.Path(), {});
    PresetBrowserModel second(file.Path(), {}); // another connection to the same file
    ASSERT_TRUE(first.TryTakeUpdateLock("first"));
    EXPECT_FALSE(second.TryTakeUpdateLock("second"));
    EXPECT_FALSE(second.TryTakeUpdateLock("second"));
    EXPECT_EQ(LockValue(second), "1");
    EXPECT_FALSE(second.ReleaseUpdateLock("second")) << "only the holder releases";
    EXPECT_EQ(LockValue(first), "1");
    EXPECT_TRUE(first.RefreshUpdateLock("first"));
    EXPECT_FALSE(second.RefreshUpdateLock("second"));
    EXPECT_TRUE(first.ReleaseUpdateLock("first"));
    EXPECT_EQ(LockValue(first), "0");
    EXPECT_TRUE(second.TryTakeUpdateLock("second"));
    EXPECT_FALSE(first.RefreshUpdateLock("first")) << "a filler learns that it lost the lock";
}

TEST(PresetDatabaseUpdateLock, ACrashedOwnersLockIsTakenOverOnlyAfterItsHeartbeatStops)
{
    TempDatabase file;
    PresetBrowserModel owner(file.Path(), {});
    PresetBrowserModel other(file.Path(), {});
    ASSERT_TRUE(owner.TryTakeUpdateLock("owner"));
    AgeLock(owner, PresetBrowserModel::kUpdateLockStaleSeconds - 5);
    EXPECT_TRUE(owner.RefreshUpdateLock("owner")); // the heartbeat renews the stamp
    EXPECT_FALSE(other.TryTakeUpdateLock("other"));
    AgeLock(owner, PresetBrowserModel::kUpdateLockStaleSeconds + 1); // the owner stopped refreshing
    LogCapture log;
    EXPECT_TRUE(other.TryTakeUpdateLock("other"));
    EXPECT_TRUE(log.Contains("Taking over the update lock"));
    EXPECT_FALSE(owner.ReleaseUpdateLock("owner"));
    EXPECT_EQ(LockValue(other), "1");
}
