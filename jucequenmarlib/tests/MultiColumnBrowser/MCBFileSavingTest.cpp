#include "MultiColumnBrowser/MCBFileSaving.h"
#include "MCBTestFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

using namespace Testing;

struct TargetCase
{
    const char* mTyped;
    std::vector<std::string> mExtensions;
    const char* mExpected; ///< below the save folder; nullptr: refused
};

class MCBSaveAsTarget : public ::testing::TestWithParam<TargetCase>
{
};

TEST_P(MCBSaveAsTarget, BuildsTheFileFromTheTypedName)
{
    const TargetCase& c = GetParam();
    const auto target = MCBFileSaving::SaveAsTarget("/data/Sounds/User/User", c.mTyped, c.mExtensions);
    if (!c.mExpected)
    {
        EXPECT_FALSE(target.has_value()) << *target;
        return;
    }
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(*target, std::string("/data/Sounds/User/User/") + c.mExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MCBSaveAsTarget,
    ::testing::Values(TargetCase{"Kick 01", {".wav", ".aif"}, "Kick 01.wav"},
                      // No configured extension: the name alone, never a read past the list.
                      TargetCase{"Kick 01", {}, "Kick 01"}, TargetCase{"", {".wav"}, nullptr},
                      TargetCase{"Kick.", {".wav"}, nullptr}, TargetCase{" Kick", {".wav"}, nullptr},
                      TargetCase{"con", {".wav"}, nullptr}, TargetCase{"a/b", {".wav"}, nullptr}));

TEST(MCBFileSaving, WithoutASaveFolderNothingIsSaved)
{
    EXPECT_FALSE(MCBFileSaving::SaveAsTarget("", "Kick", {".wav"}).has_value());
}

TEST(MCBFileSaving, AnExistingFileNeedsConfirmation)
{
    TempFolder folder;
    const fs::path file = folder.Add("Kick 01.wav");
    EXPECT_TRUE(MCBFileSaving::NeedsConfirmation(file.string()));
    EXPECT_FALSE(MCBFileSaving::NeedsConfirmation((folder.Path() / "new.wav").string()));
}

TEST(MCBFileSaving, TheWritersAnswerIsTheResult)
{
    LogCapture log;
    std::string written;
    EXPECT_TRUE(MCBFileSaving::Write("/x/a.wav",
                                     [&](const std::string& path)
                                     {
                                         written = path;
                                         return true;
                                     }));
    EXPECT_EQ(written, "/x/a.wav");
    EXPECT_FALSE(MCBFileSaving::Write("/x/a.wav", [](const std::string&) { return false; }));
    EXPECT_TRUE(log.Has("Writing the file \"/x/a.wav\" failed"));
    EXPECT_FALSE(MCBFileSaving::Write("/x/a.wav", nullptr));
    EXPECT_TRUE(log.Has("Nothing writes the file \"/x/a.wav\""));
}

/// The configuration of a browser that lists files with these extensions.
MCBFileTreeConfig Listing(std::vector<std::string> extensions, std::vector<std::string> ignored = {})
{
    MCBFileTreeConfig config;
    config.mExtensions = std::move(extensions);
    config.mIgnoredFolders = std::move(ignored);
    config.mIgnoreSubfolders = !config.mIgnoredFolders.empty() && config.mIgnoredFolders.front() == "all";
    return config;
}

TEST(MCBFileSaving, RemovalTakesOnlyWhatTheBrowserLists)
{
    TempFolder folder;
    folder.Add("Kit/a.wav");
    folder.Add("Kit/Sub/b.wav");
    folder.Add("Kit/notes.txt");
    folder.Add("Only/c.wav");
    const fs::path single = folder.Add("single.wav");
    LogCapture log;

    EXPECT_TRUE(MCBFileSaving::RemoveListed(single, Listing({".wav"})));
    EXPECT_FALSE(fs::exists(single));
    EXPECT_TRUE(MCBFileSaving::RemoveListed(folder.Path() / "Only", Listing({".wav"})));
    EXPECT_FALSE(fs::exists(folder.Path() / "Only"));

    // The user's own file keeps its folder on disk; the listed files are gone,
    // and with them the folder, as far as the browser is concerned.
    EXPECT_TRUE(MCBFileSaving::RemoveListed(folder.Path() / "Kit", Listing({".wav"})));
    EXPECT_TRUE(fs::exists(folder.Path() / "Kit/notes.txt"));
    EXPECT_FALSE(fs::exists(folder.Path() / "Kit/a.wav"));
    EXPECT_FALSE(fs::exists(folder.Path() / "Kit/Sub"));

    EXPECT_FALSE(MCBFileSaving::RemoveListed(folder.Path() / "gone.wav", Listing({".wav"})));
    // The path stands between double quotes; the function and its line end the message.
    EXPECT_TRUE(log.HasMatch("Failed to remove file\".*/gone\\.wav\"Error code:.*RemoveOne[0-9]+"));
    // With every file listed, a folder with content is left alone.
    EXPECT_FALSE(MCBFileSaving::RemoveListed(folder.Path() / "Kit", Listing({})));
    EXPECT_TRUE(fs::exists(folder.Path() / "Kit/notes.txt"));
}

// A folder the browser's reading leaves out was never on show: removing the
// folder around it leaves it whole, samples included.
struct UnlistedFolderCase
{
    const char* mName;
    std::vector<std::string> mIgnored; ///< the "ignore-folder" entries
    const char* mKept;                 ///< below the removed folder
};

class MCBRemovalOfUnlistedFolders : public ::testing::TestWithParam<UnlistedFolderCase>
{
};

TEST_P(MCBRemovalOfUnlistedFolders, KeepsTheirFiles)
{
    const UnlistedFolderCase& c = GetParam();
    TempFolder folder;
    folder.Add("Kit/a.wav");
    folder.Add("Kit/Sub/b.wav");
    const fs::path kept = folder.Add(std::string("Kit/") + c.mKept);

    EXPECT_TRUE(MCBFileSaving::RemoveListed(folder.Path() / "Kit", Listing({".wav"}, c.mIgnored)));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(folder.Path() / "Kit/a.wav"));
}

INSTANTIATE_TEST_SUITE_P(Rules, MCBRemovalOfUnlistedFolders,
                         ::testing::Values(UnlistedFolderCase{"Hidden", {}, ".backup/old.wav"},
                                           UnlistedFolderCase{"Ignored", {"Takes"}, "Takes/take 1.wav"},
                                           UnlistedFolderCase{"BelowTheTopWithAll", {"all"}, "Sub/b.wav"}),
                         [](const auto& info) { return std::string(info.param.mName); });

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
