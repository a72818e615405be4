// The browser's scan reads preset files and never writes them: a file whose
// stored name or pack differs from its place is listed by its place, in a
// bank that cannot be written as well, and keeps its bytes.
#include "BrowserControllerFixture.h"
#include "../Preset/PresetTestSupport.h"

#include "Preset/PresetArchive.h"
#include "../Preset/QuietPresetManager.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

using namespace PresetDatabaseTest;
namespace fs = boost::filesystem;

namespace
{

constexpr std::time_t kLaterSeconds = 100;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path.string(), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct FileState
{
    std::string mBytes;
    std::time_t mTime;
    bool operator==(const FileState& other) const { return mBytes == other.mBytes && mTime == other.mTime; }
};

std::map<std::string, FileState> PresetFiles(const fs::path& root)
{
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "Tarvex3"))
        if (fs::is_regular_file(entry.path()))
            files[entry.path().string()] = {ReadBytes(entry.path()), fs::last_write_time(entry.path())};
    return files;
}

/// One start of the browser: the (name, bank) pairs it lists.
std::set<std::pair<std::string, std::string>> StartAndList(const std::string& databasePath)
{
    Testing::QuietPresetManager manager;
    PresetBrowserController controller(databasePath, &manager, {"Tarvex3"});
    controller.Init(false);
    controller.ActivateList();
    controller.RefreshPresetList(true, true);
    std::set<std::pair<std::string, std::string>> listed;
    for (const PresetResultRow& row : controller.GetModel().GetResultRows())
        listed.emplace(row.mId.mName, row.mId.mPack);
    return listed;
}

void SetWritable(const fs::path& folder, bool writable)
{
    const fs::perms write = fs::owner_write | fs::group_write | fs::others_write;
    for (const auto& entry : fs::directory_iterator(folder))
        fs::permissions(entry.path(), writable ? fs::add_perms | write : fs::remove_perms | write);
    fs::permissions(folder, writable ? fs::add_perms | write : fs::remove_perms | write);
}

class BrowserScanFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const FixturePreset& entry : kPresets)
            WriteFixturePreset(mFile.Folder(), entry);
        ASSERT_EQ(StartAndList(mFile.Path()).size(), kPresets.size());
    }
    void TearDown() override
    {
        if (fs::exists(LockedBank()))
            SetWritable(LockedBank(), true);
    }

    fs::path Presets() const { return fs::path(mFile.Folder()) / "Tarvex3"; }
    fs::path LockedBank() const { return Presets() / "User" / "Locked Bank"; }

    TempDatabase mFile;
};

} // namespace

TEST_F(BrowserScanFilesTest, FilesAwayFromTheirStoredPlaceAreListedByPlaceAndNeverWritten)
{
    const fs::path factory = Presets() / "Factory" / "Voltage Garden";
    const fs::path user = Presets() / "User";
    // New paths: a renamed file, one moved to another bank, one of a newer class version.
    fs::rename(factory / "Amber Bass", factory / "Amber Bass Renamed");
    fs::create_directories(user / "Moved Bank");
    fs::rename(user / "My Bank" / "Ember Keys", user / "Moved Bank" / "Ember Keys");
    WriteBytes(user / "My Bank" / "Nine", PresetTest::ClassVersionNineArchive());
    // A known path whose file changed: stored under another name now.
    const fs::path changed = factory / "Basalt Pad";
    const std::string renamedBytes = ReadBytes(factory / "Cobalt Lead");
    WriteBytes(changed, renamedBytes);
    fs::last_write_time(changed, fs::last_write_time(changed) + kLaterSeconds);
    // A bank that cannot be written, whose preset stores another name.
    fs::create_directories(LockedBank());
    WriteBytes(LockedBank() / "Locked Pad", ReadBytes(user / "My Bank" / "Flux's Pad"));
    SetWritable(LockedBank(), false);

    const std::map<std::string, FileState> before = PresetFiles(mFile.Folder());
    const std::set<std::pair<std::string, std::string>> listed = StartAndList(mFile.Path());
    const std::map<std::string, FileState> after = PresetFiles(mFile.Folder());

    for (const auto& [path, state] : before)
    {
        SCOPED_TRACE(path);
        ASSERT_EQ(after.count(path), 1u);
        EXPECT_TRUE(after.at(path) == state) << "the scan wrote the file";
    }
    EXPECT_EQ(after.size(), before.size()) << "the scan left a file behind";
    const std::pair<std::string, std::string> expected[] = {
        {"Amber Bass Renamed", "Voltage Garden"}, {"Ember Keys", "Moved Bank"},  {"Nine", "My Bank"},
        {"Basalt Pad", "Voltage Garden"},         {"Locked Pad", "Locked Bank"},
    };
    for (const auto& entry : expected)
        EXPECT_EQ(listed.count(entry), 1u) << entry.first << " in " << entry.second;
    EXPECT_EQ(listed.count({"Cobalt Lead", "Voltage Garden"}), 1u);
}

TEST_F(BrowserScanFilesTest, FilesOfSavesKilledBeforeTheirRenameAreNeverListedAndSettledAtTheNextStart)
{
    const fs::path bank = Presets() / "User" / "My Bank";
    // What a save writes beside its target before the rename: the whole new version.
    PresetData edited;
    ASSERT_TRUE(PresetData::ReadPresetFile(bank / "Flux's Pad", edited, 0));
    edited.mParams["Cutoff"] = 0.125f;
    const std::string newVersion = WritePresetArchiveText(edited);
    PresetData fresh = edited;
    fresh.mId.mName = "Brand New";
    const std::string firstVersion = WritePresetArchiveText(fresh);
    const std::string keys = ReadBytes(bank / "Ember Keys");

    const std::time_t killedAt = std::time(nullptr) - 2 * 60;
    const auto leftover = [&](const std::string& name, const std::string& bytes, std::time_t written)
    {
        WriteBytes(bank / name, bytes);
        fs::last_write_time(bank / name, written);
    };
    fs::last_write_time(bank / "Flux's Pad", killedAt - kLaterSeconds);
    leftover("Flux's Pad.a1b2c3.saving", newVersion, killedAt);
    leftover("Brand New.d4e5f6.saving", firstVersion, killedAt);
    leftover("Ember Keys.g7h8i9.saving", keys.substr(0, keys.size() / 2), killedAt);
    // A save still running in another instance: left to it.
    leftover("Flux's Pad.j0k1l2.saving", newVersion, std::time(nullptr));

    const std::set<std::pair<std::string, std::string>> listed = StartAndList(mFile.Path());
    for (const auto& entry : listed)
        EXPECT_EQ(entry.first.find(".saving"), std::string::npos) << entry.first << " is listed";
    EXPECT_EQ(listed.count({"Flux's Pad", "My Bank"}), 1u);
    EXPECT_EQ(listed.count({"Brand New", "My Bank"}), 1u) << "the first save of a preset is taken back";
    EXPECT_EQ(listed.size(), kPresets.size() + 1);

    EXPECT_EQ(ReadBytes(bank / "Flux's Pad"), newVersion) << "the complete new version takes its place";
    EXPECT_EQ(ReadBytes(bank / "Brand New"), firstVersion);
    EXPECT_EQ(ReadBytes(bank / "Ember Keys"), keys) << "a cut leftover is only removed";
    for (const char* gone :
         {"Flux's Pad.a1b2c3.saving", "Brand New.d4e5f6.saving", "Ember Keys.g7h8i9.saving"})
        EXPECT_FALSE(fs::exists(bank / gone)) << gone;
    EXPECT_TRUE(fs::exists(bank / "Flux's Pad.j0k1l2.saving"));

    // A leftover older than its target (a later save went through) is only removed.
    leftover("Flux's Pad.m3n4o5.saving", firstVersion, killedAt - 2 * kLaterSeconds);
    EXPECT_EQ(StartAndList(mFile.Path()).size(), kPresets.size() + 1);
    EXPECT_EQ(ReadBytes(bank / "Flux's Pad"), newVersion);
    EXPECT_FALSE(fs::exists(bank / "Flux's Pad.m3n4o5.saving"));
}
