// The folder scan on its own, over a real database and preset files, its
// filling and its rows hook fakes: which files it files, what it leaves,
// when it renews the lock and stops, and what it drops.
#include "BrowserPartFakes.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace PresetDatabaseTest;
namespace fs = boost::filesystem;

namespace
{

class PresetBrowserScanTest : public ::testing::Test
{
protected:
    fs::path Root() const { return mModel.GetPresetsFolder(); }
    fs::path Own() const { return Root() / "Tarvex3"; }

    fs::path Write(const std::string& bank, const std::string& name, bool factory)
    {
        return WriteFixturePreset(Root(),
                                  {bank, name, "Bass", "Synth Bass", "Orvine Kessal", factory, {}, ""});
    }

    bool Scan()
    {
        PresetPathsAndStamps stamps;
        mScan.FillPathsAndStamps(stamps, PresetBrowserPlaces::kAllInstruments);
        return mScan.processPresetsFiles(Own().generic_string(), stamps, "", false);
    }

    int Rows() { return mModel.GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Id"); }
    std::string Stored(const std::string& column, const std::string& name)
    {
        return mModel.GetDatabase().QueryText(
            SqlStatement{"SELECT " + column + " FROM Preset_Id WHERE name = ?", {name}});
    }

    TempDatabase mFile;
    PresetBrowserModel mModel{mFile.Path(), {"Tarvex3"}};
    FakePlaylistStore mPlaylists;
    FakeFilling mFilling;
    FakeRows mRows{mModel};
    PresetBrowserScan mScan{ScanPorts{mModel, mPlaylists, mFilling, mRows}};
};

TEST_F(PresetBrowserScanTest, FilesPresetFilesThroughTheRowsHookAndLeavesOthers)
{
    Write("Voltage Garden", "Amber Bass", true);
    Write("Voltage Garden", "Basalt Pad", true);
    // Saved from a host's state: the factory flag and no instrument; its place makes it the user's.
    const fs::path mine = Write("My Bank", "Ember Keys", false);
    PresetData preset;
    ASSERT_TRUE(PresetData::ReadPresetFile(mine, preset, 0));
    preset.mId.mIsFactory = true;
    preset.mId.mInstrumentId = 0;
    ASSERT_TRUE(PresetData::WritePresetFile(mine, preset));
    // Hidden files and files that are not presets are not filed.
    fs::copy_file(mine, mine.parent_path() / ".Hidden Keys");
    {
        std::ofstream(Own() / "Factory" / "Voltage Garden" / "notes.txt") << "not a preset";
    }

    EXPECT_TRUE(Scan());
    ASSERT_EQ(mRows.mFiled,
              (std::map<std::string, int>{{"Amber Bass", 0}, {"Basalt Pad", 0}, {"Ember Keys", 0}}));
    EXPECT_FALSE(mRows.mFiledIds["Ember Keys"].mIsFactory);
    EXPECT_EQ(mRows.mFiledIds["Ember Keys"].mInstrumentId,
              static_cast<std::int32_t>(PresetBrowserPlaces::kOwnInstrumentId));
    EXPECT_TRUE(mRows.mFiledIds["Amber Bass"].mIsFactory);
    EXPECT_EQ(Rows(), 3);
    // The lock is renewed for each file looked at, the batch's commit too.
    EXPECT_GE(mFilling.mRenewals, 3);
}

TEST_F(PresetBrowserScanTest, RewritesOnlyChangedFilesUnderTheirRowKey)
{
    const fs::path amber = Write("Voltage Garden", "Amber Bass", true);
    Write("Voltage Garden", "Basalt Pad", true);
    ASSERT_TRUE(Scan());
    const std::string key = Stored("key_id", "Amber Bass");
    mRows.mFiled.clear();

    // Nothing changed: nothing filed, nothing rewritten.
    EXPECT_FALSE(Scan());
    EXPECT_TRUE(mRows.mFiled.empty());

    // A file saved again is rewritten in place: same row, the file's new time.
    PresetData preset;
    ASSERT_TRUE(PresetData::ReadPresetFile(amber, preset, 0));
    preset.mId.mComment = "saved again";
    ASSERT_TRUE(PresetData::WritePresetFile(amber, preset));
    const std::time_t later = fs::last_write_time(amber) + 100;
    fs::last_write_time(amber, later);
    EXPECT_TRUE(Scan());
    EXPECT_TRUE(mRows.mFiled.empty());
    EXPECT_EQ(Stored("key_id", "Amber Bass"), key);
    EXPECT_EQ(Stored("comment", "Amber Bass"), "saved again");
    EXPECT_EQ(Stored("time_last_save", "Amber Bass"), std::to_string(later));
    EXPECT_EQ(Rows(), 2);
}

TEST_F(PresetBrowserScanTest, StopsFilingOnceTheFillingIsStopped)
{
    for (int i = 0; i < 4; ++i)
        Write("Voltage Garden", "Preset " + std::to_string(i), true);
    // Stopped while the files are read: not one row is written.
    mFilling.mStopAt = 2;
    EXPECT_FALSE(Scan());
    EXPECT_TRUE(mRows.mFiled.empty());
    EXPECT_EQ(Rows(), 0);
}

TEST_F(PresetBrowserScanTest, RenewsTheLockForEachBatchOfRows)
{
    const int files = PresetBrowserScan::kScanBatch * 2;
    for (int i = 0; i < files; ++i)
        Write("Voltage Garden", "Preset " + std::to_string(i), true);
    ASSERT_TRUE(Scan());
    EXPECT_EQ(Rows(), files);
    // One renewal per file, and one more at each full batch's commit.
    EXPECT_EQ(mFilling.mRenewals, files + 2);
}

TEST_F(PresetBrowserScanTest, DropsTheRowsOfMissingFilesInEitherTransactionMode)
{
    for (const bool own : {true, false})
    {
        SCOPED_TRACE(own ? "own transaction" : "inside the population's");
        fs::remove_all(Own());
        mModel.GetDatabase().execute("DELETE FROM Preset_Id");
        const fs::path amber = Write("Voltage Garden", "Amber Bass", true);
        Write("Voltage Garden", "Basalt Pad", true);
        ASSERT_TRUE(Scan());
        mFilling.mOwnTransaction = own;
        mRows.mCleans = mRows.mCounterChanges = 0;
        fs::remove(amber);

        mScan.DeleteMissingPresets();
        EXPECT_EQ(Rows(), 1);
        EXPECT_EQ(Stored("name", "Basalt Pad"), "Basalt Pad");
        EXPECT_EQ(mRows.mCleans, 1);
        EXPECT_EQ(mRows.mCounterChanges, 1);
    }
}

} // namespace
