#include "PresetTestSupport.h"

#include "Preset/PresetManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace PresetTest;
namespace fs = boost::filesystem;

PresetData Named(const std::string& pack, const std::string& name)
{
    PresetData preset;
    preset.mId.mInstrumentId = 5;
    preset.mId.mPack = pack;
    preset.mId.mName = name;
    return preset;
}

// Two instances (and two operations of one instance) never share a file, and
// clearing one instance's files leaves everybody else's.
TEST(TemporaryPresetFiles, EveryOperationHasItsOwnFolder)
{
    TempFolder folder;
    const fs::path other = folder.Path() / "tmp" / "other" / "keep";
    WriteFile(other, "someone else's");
    auto first = std::make_unique<PresetManager>();
    PresetManager second;
    first->SetPresetsFolder(folder.Path().string());
    second.SetPresetsFolder(folder.Path().string());

    std::string a, b, c;
    ASSERT_TRUE(first->SavePresetDataToTmp(a, Named("Pack", "Pad")));
    ASSERT_TRUE(first->SavePresetDataToTmp(b, Named("Pack", "Pad")));
    ASSERT_TRUE(second.SavePresetDataToTmp(c, Named("Pack", "Pad")));
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(fs::path(a).filename(), "Pad");
    EXPECT_EQ(fs::path(a).parent_path().filename(), "Pack");
    EXPECT_TRUE(fs::path(a).string().rfind((folder.Path() / "tmp").string(), 0) == 0);

    ASSERT_TRUE(fs::exists(a));
    ASSERT_TRUE(fs::exists(b));
    // The manager's files go with it.
    first.reset();
    EXPECT_FALSE(fs::exists(fs::path(a).parent_path()));
    EXPECT_FALSE(fs::exists(fs::path(b).parent_path()));
    EXPECT_TRUE(fs::exists(c));
    EXPECT_TRUE(fs::exists(other));
}

TEST(TemporaryPresetFiles, WritesReportTheirRealResult)
{
    TempFolder folder;
    PresetManager manager;
    manager.SetPresetsFolder(folder.Path().string());
    std::string path;
    EXPECT_FALSE(manager.SavePresetDataToTmp(path, Named("Pack", "..")));
    EXPECT_FALSE(manager.SavePresetDataToTmp(path, Named("a/b", "Pad")));
    EXPECT_FALSE(manager.SavePresetFileToTmp(path, 1, (folder.Path() / "missing").string(), false));

    // A file where the "tmp" folder should be: nothing can be written.
    PresetManager blocked;
    TempFolder blockedFolder;
    WriteFile(blockedFolder.Path() / "tmp", "not a folder");
    blocked.SetPresetsFolder(blockedFolder.Path().string());
    EXPECT_FALSE(blocked.SavePresetDataToTmp(path, Named("Pack", "Pad")));

    // State presets with unusable names are still handed over, under a plain name.
    PresetData state = Named("", "\n");
    ASSERT_TRUE(manager.WriteTemporaryPresetFile(path, state));
    EXPECT_EQ(fs::path(path).filename(), "STATE");
}

} // namespace
