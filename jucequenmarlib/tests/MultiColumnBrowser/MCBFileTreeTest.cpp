#include "MultiColumnBrowser/MCBFileTree.h"
#include "MultiColumnBrowser/MCBUserFolderList.h"
#include "MCBTestFolder.h"
#include "MCBTestTree.h"
#include "error/CException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

using namespace Testing;

/// Display names as text, "Name{...}" for folders.
std::string Shown(const MCBTreeNode& node)
{
    std::string text;
    for (const auto& child : node.GetChildren())
    {
        if (!child)
            continue;
        if (!text.empty())
            text += ",";
        text += std::string(child->GetDisplayName());
        if (!child->IsLeaf())
            text += "{" + Shown(*child) + "}";
    }
    return text;
}

/// Build, prune and sort as the file browser does.
std::unique_ptr<MCBFileBrowserTreeNode> BuildShown(const MCBFileTreeConfig& config)
{
    auto root = MCBFileTree::Build(config);
    if (root)
    {
        FilterTree(*root, IsLeafOrFilledFolder);
        MCBFileTree::SortTree(*root);
    }
    return root;
}

class MCBFileTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder.Add("res/Sounds/Factory/Kit 10/a.wav");
        mFolder.Add("res/Sounds/Factory/Kit 2/b.WAV");
        mFolder.Add("res/Sounds/Factory/Kit 2/notes.txt");
        mFolder.Add("res/Sounds/Factory/Kit 2/Deep/Deeper/c.wav");
        mFolder.Add("res/Sounds/Factory/Only Text/readme.txt");
        mFolder.Add("res/Sounds/Factory/Empty/");
        mFolder.Add("res/Sounds/Factory/.hidden/h.wav");
        mFolder.Add("res/Sounds/Factory/Skip/s.wav");
        mFolder.Add("res/Sounds/Factory/top.wav");
        mFolder.Add("res/Sounds/User/Mine/m.aif");
        mFolder.Add("res/Sounds/User/User/saved.wav");
        mFolder.Add("res/Sounds/User/Factory/f.wav");
        mFolder.Add("elsewhere/Added/x.wav");
    }

    MCBFileTreeConfig Config(std::optional<std::string> extensions, const std::string& ignore = "Skip") const
    {
        MCBFileTreeAttributes attributes;
        attributes.mRootFolderName = "Sounds";
        attributes.mExtensions = std::move(extensions);
        attributes.mIgnoreFolder = ignore;
        MCBFileTreeConfig config = MCBFileTree::MakeConfig(attributes, mFolder.Path() / "res");
        config.mUserFolders.push_back(mFolder.Path() / "elsewhere/Added");
        return config;
    }

    TempFolder mFolder;
};

TEST_F(MCBFileTreeTest, ListsFactoryThenUserContentSortedAndPruned)
{
    auto root = BuildShown(Config(std::string(".wav;.aif")));
    ASSERT_NE(root, nullptr);
    // Factory first, User last among siblings; folders before files; natural order.
    EXPECT_EQ(Shown(*root), "Factory{f},Added{x},Kit 2{Deep{Deeper{c}},b},Kit 10{a},Mine{m},top,User{saved}");
    EXPECT_EQ(root->GetDepth(), -1);
    MCBTreeNode* b = root->FindNode("Kit 2/b.WAV");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetDepth(), 1);
    EXPECT_EQ(b->GetFullPath(), (mFolder.Path() / "res/Sounds/Factory/Kit 2/b.WAV").generic_string());
    for (std::size_t i = 0; i < root->GetSlotCount(); ++i)
        EXPECT_EQ(root->GetChildren()[i]->GetIndex(), i);
}

TEST_F(MCBFileTreeTest, FactoryAndUserFlagsFollowTheTopLevelFolder)
{
    auto root = BuildShown(Config(std::string(".wav;.aif")));
    ASSERT_NE(root, nullptr);
    struct Case
    {
        const char* mPath;
        bool mFactory;
        bool mInUserFolder;
    };
    const std::string added = (mFolder.Path() / "elsewhere/Added").generic_string();
    for (const Case& c : {Case{"Kit 2/b.WAV", true, false}, Case{"top.wav", true, false},
                          Case{"Mine/m.aif", false, false}, Case{"User/saved.wav", false, false}})
    {
        const auto* node = static_cast<const MCBFileBrowserTreeNode*>(root->FindNode(c.mPath));
        ASSERT_NE(node, nullptr) << c.mPath;
        EXPECT_EQ(node->mIsFactory, c.mFactory) << c.mPath;
        EXPECT_EQ(node->mInUserFolder, c.mInUserFolder) << c.mPath;
    }
    const auto* user = static_cast<const MCBFileBrowserTreeNode*>(
        root->FindFirstDescendant([&](const MCBTreeNode& node) { return node.GetName() == added; }));
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->mInUserFolder);
    EXPECT_FALSE(user->mIsFactory);
    EXPECT_TRUE(static_cast<const MCBFileBrowserTreeNode*>(user->FindNode("x.wav"))->mInUserFolder);
}

struct ExtensionCase
{
    const char* mName;
    std::optional<std::string> mExtensions;
    std::optional<std::string> mWildcards;
    const char* mIgnore;
    const char* mExpected;
};

class MCBFileTreeExtensions : public MCBFileTreeTest, public ::testing::WithParamInterface<ExtensionCase>
{
};

TEST_P(MCBFileTreeExtensions, AcceptsTheConfiguredFiles)
{
    const ExtensionCase& c = GetParam();
    fs::remove_all(mFolder.Path() / "res/Sounds/User");
    fs::remove_all(mFolder.Path() / "res/Sounds/Factory/Kit 2/Deep");
    MCBFileTreeAttributes attributes;
    attributes.mRootFolderName = "Sounds";
    attributes.mExtensions = c.mExtensions;
    attributes.mWildcards = c.mWildcards;
    attributes.mIgnoreFolder = c.mIgnore;
    LogCapture log;
    auto root = BuildShown(MCBFileTree::MakeConfig(attributes, mFolder.Path() / "res"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Shown(*root), c.mExpected);
    EXPECT_EQ(log.Has("uses legacy attribute \"wildcards\""), c.mWildcards.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MCBFileTreeExtensions,
    ::testing::Values(ExtensionCase{"UpperCaseExtension", std::string(".WAV"), std::nullopt, "Skip",
                                    "Kit 2{b},Kit 10{a},top"},
                      ExtensionCase{"Wildcards", std::nullopt, std::string("*.wav;*.txt;aif"), "Skip",
                                    "Kit 2{b,notes},Kit 10{a},Only Text{readme},top"},
                      // With every file accepted, no folder rule applies either.
                      ExtensionCase{"Everything", std::nullopt, std::nullopt, "Skip",
                                    "{h},Kit 2{b,notes},Kit 10{a},Only Text{readme},Skip{s},top"},
                      ExtensionCase{"IgnoreAllSubfolders", std::string(".wav"), std::nullopt, "all",
                                    "Kit 2{b},Kit 10{a},Skip{s},top"}),
    [](const auto& info) { return std::string(info.param.mName); });

TEST_F(MCBFileTreeTest, IgnoreAllKeepsTopLevelFoldersOnly)
{
    auto config = Config(std::string(".wav"), "all");
    config.mUserFolders.clear();
    auto root = BuildShown(config);
    ASSERT_NE(root, nullptr);
    // Deep below Kit 2 is a folder of the second level: not listed.
    EXPECT_EQ(Shown(*root->FindNode("Kit 2")), "b");
}

TEST_F(MCBFileTreeTest, ConfigurationFromAttributes)
{
    MCBFileTreeAttributes attributes;
    attributes.mRootFolderName = "Sounds";
    attributes.mUsesSampleFolder = true;
    EXPECT_EQ((std::vector<std::string>{"Factory/Sounds", "User/Sounds"}),
              MCBFileTree::MakeConfig(attributes, "/s").mSubFolders);
    attributes.mUsesSampleFolder = false;
    EXPECT_EQ((std::vector<std::string>{"Sounds/Factory", "Sounds/User"}),
              MCBFileTree::MakeConfig(attributes, "/s").mSubFolders);
    attributes.mUsesFactoryUserPath = false;
    EXPECT_EQ((std::vector<std::string>{"Sounds"}), MCBFileTree::MakeConfig(attributes, "/s").mSubFolders);
    attributes.mExtensions = ".wav";
    attributes.mWildcards = "*.wav";
    EXPECT_THROW(MCBFileTree::MakeConfig(attributes, "/s"), CException);
}

TEST_F(MCBFileTreeTest, MissingFoldersAreLoggedAndTheRestIsBuilt)
{
    LogCapture log;
    MCBFileTreeConfig config;
    config.mRootFolder = mFolder.Path() / "nowhere";
    EXPECT_EQ(MCBFileTree::Build(config), nullptr);
    EXPECT_TRUE(log.Has("not found on disk. Cannot create data tree"));

    config = Config(std::string(".wav"));
    config.mSubFolders.push_back("Sounds/Gone");
    config.mUserFolders.push_back(mFolder.Path() / "gone too");
    auto root = BuildShown(config);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->FindNode("Kit 10"), nullptr);
    EXPECT_TRUE(log.Has("Sounds/Gone not found on disk"));
    EXPECT_TRUE(log.Has("Did not add it to the data-tree."));
}

/// The one child of a folder whose listing stopped at once: the notice row.
void ExpectOnlyNotice(const MCBTreeNode* folder, const std::string& text)
{
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->GetChildCount(), 1u) << folder->GetFullPath();
    const MCBTreeNode& notice = *folder->GetChildren().front();
    EXPECT_TRUE(IsNotice(notice));
    EXPECT_TRUE(notice.IsLeaf());
    EXPECT_TRUE(notice.mIsDummy) << "choosing the notice chooses no file";
    EXPECT_EQ(notice.GetDisplayName(), text);
}

TEST_F(MCBFileTreeTest, LinkLoopsAreNotFollowedAndADeepTreeStopsAtTheDepthLimit)
{
    LogCapture log;
    // Followed, a link to its own folder or to the top would list forever.
    fs::create_directory_symlink(mFolder.Path() / "res/Sounds/Factory/Kit 2",
                                 mFolder.Path() / "res/Sounds/Factory/Kit 2/Again");
    fs::create_directory_symlink(mFolder.Path() / "res", mFolder.Path() / "res/Sounds/Factory/Kit 10/Up");
    std::string chain = "res/Sounds/Factory/Chain";
    for (std::int64_t level = 1; level <= MCBFileTree::kMaxDepth + 5; ++level)
    {
        chain += "/L" + std::to_string(level);
        mFolder.Add(chain + "/f.wav");
    }
    auto root = BuildShown(Config(std::string(".wav;.aif")));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->FindNode("Kit 2/Again"), nullptr);
    EXPECT_EQ(root->FindNode("Kit 10/Up"), nullptr);
    EXPECT_NE(root->FindNode("Kit 2/b.WAV"), nullptr);

    // Chain is level 0 and Lk level k: the folder at the limit shows the notice, nothing below it.
    std::string path = "Chain";
    for (std::int64_t level = 1; level < MCBFileTree::kMaxDepth; ++level)
    {
        path += "/L" + std::to_string(level);
        ASSERT_NE(root->FindNode(path + "/f.wav"), nullptr) << path;
    }
    path += "/L" + std::to_string(MCBFileTree::kMaxDepth);
    ExpectOnlyNotice(root->FindNode(path), "Folders deeper than 32 levels are not listed");
    EXPECT_FALSE(root->AnyDescendant([](const MCBTreeNode& node)
                                     { return node.GetDepth() > MCBFileTree::kMaxDepth + 1; }));
    EXPECT_TRUE(log.Has("Chain/L1/"));
    EXPECT_TRUE(log.Has("Folders deeper than 32 levels are not listed"));
}

TEST_F(MCBFileTreeTest, AFolderOverTheEntryLimitListsUpToItAndSaysSo)
{
    LogCapture log;
    const auto fill = [this](const std::string& folder, std::size_t count)
    {
        const fs::path path = mFolder.Add(folder + "/");
        for (std::size_t i = 0; i < count; ++i)
            std::ofstream(path / ("s" + std::to_string(i) + ".wav")) << "x";
    };
    fill("res/Sounds/Factory/Big", MCBFileTree::kMaxFolderEntries + 1);
    fill("res/Sounds/Factory/Full", MCBFileTree::kMaxFolderEntries);
    auto root = BuildShown(Config(std::string(".wav")));
    ASSERT_NE(root, nullptr);

    const MCBTreeNode* big = root->FindNode("Big");
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(big->GetChildCount(), MCBFileTree::kMaxFolderEntries + 1);
    const MCBTreeNode& last = *big->GetChildren().back();
    EXPECT_TRUE(IsNotice(last)) << "the notice is the folder's last row";
    EXPECT_EQ(last.GetDisplayName(), "More than 10000 entries here, the rest is not listed");
    EXPECT_EQ(std::count_if(big->GetChildren().begin(), big->GetChildren().end(),
                            [](const auto& child) { return IsNotice(*child); }),
              1);
    EXPECT_TRUE(log.Has("Big: More than 10000 entries here"));

    const MCBTreeNode* full = root->FindNode("Full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetChildCount(), MCBFileTree::kMaxFolderEntries) << "exactly at the limit: all listed";
    EXPECT_FALSE(full->AnyDescendant([](const MCBTreeNode& node) { return IsNotice(node); }));
}

TEST_F(MCBFileTreeTest, BuildsOffTheMessageThreadAlike)
{
    const auto config = Config(std::string(".wav;.aif"));
    auto future = MCBFileTree::BuildAsync(config);
    auto background = future.get();
    auto here = MCBFileTree::Build(config);
    ASSERT_NE(background, nullptr);
    MCBFileTree::SortTree(*background);
    MCBFileTree::SortTree(*here);
    EXPECT_EQ(Shown(*background), Shown(*here));
}

TEST_F(MCBFileTreeTest, FindsNodesByFileSystemPath)
{
    auto root = BuildShown(Config(std::string(".wav")));
    ASSERT_NE(root, nullptr);
    const fs::path a = mFolder.Path() / "res/Sounds/Factory/Kit 10/./a.wav";
    EXPECT_EQ(MCBFileTree::FindByPath(*root, a), root->FindNode("Kit 10/a.wav"));
    EXPECT_EQ(MCBFileTree::FindByPath(*root, mFolder.Path() / "nope.wav"), nullptr);
    EXPECT_EQ(MCBFileTree::FirstLeaf(root.get())->GetDisplayName(), "f");
}

TEST(MCBFileBrowserTreeNode, DisplayNames)
{
    struct Case
    {
        const char* mName;
        const char* mShown;
    };
    for (const Case& c : {Case{"Kit.wav", "Kit"}, Case{"a/b/Snare.01.wav", "Snare.01"},
                          Case{"C:\\x\\Kick.aif", "Kick"}, Case{"Folder", "Folder"}, Case{".cfg", ""}})
        EXPECT_EQ(MCBFileBrowserTreeNode(c.mName, false).GetDisplayName(), c.mShown) << c.mName;
}

class MCBUserFolderListTest : public ::testing::Test
{
protected:
    MCBUserFolderList List() const
    {
        return MCBUserFolderList(mFolder.Path() / "state/list.json", "list.json");
    }
    TempFolder mFolder;
};

TEST_F(MCBUserFolderListTest, AddsCanonicalFoldersOnceAndRefusesRoots)
{
    const fs::path samples = mFolder.Add("My Samples/");
    MCBUserFolderList list = List();
    LogCapture log;
    struct Case
    {
        std::string mPath;
        MCBUserFolderList::AddResult mResult;
    };
    for (const Case& c :
         {Case{samples.string(), MCBUserFolderList::AddResult::Added},
          Case{(samples / "." / ".." / "My Samples").string(), MCBUserFolderList::AddResult::AlreadyListed},
          Case{"/", MCBUserFolderList::AddResult::Refused},
          Case{"/..", MCBUserFolderList::AddResult::Refused},
          Case{(mFolder.Path() / "missing").string(), MCBUserFolderList::AddResult::Refused}})
        EXPECT_EQ(list.Add(c.mPath, "browser"), c.mResult) << c.mPath;
    EXPECT_TRUE(log.Has("Tried to add unsupported user path to MCB : browser. Error path is : /"));
    // An error of the file browser ends with the function that wrote it and its line.
    EXPECT_TRUE(log.HasMatch("Tried to add unsupported user path to MCB : browser\\. Error path is : "
                             "/\\.\\.Add[0-9]+"));

    MCBUserFolderList reread = List();
    reread.Load();
    ASSERT_EQ(reread.GetFolders().size(), 1u);
    EXPECT_EQ(reread.GetFolders().front(), fs::canonical(samples));
}

TEST_F(MCBUserFolderListTest, RelativePathsResolveAgainstTheWorkingFolder)
{
    const fs::path samples = mFolder.Add("rel/");
    const fs::path before = fs::current_path();
    fs::current_path(mFolder.Path());
    MCBUserFolderList list = List();
    EXPECT_EQ(list.Add("rel", "b"), MCBUserFolderList::AddResult::Added);
    EXPECT_EQ(list.Add("./rel/", "b"), MCBUserFolderList::AddResult::AlreadyListed);
    fs::current_path(before);
    EXPECT_EQ(list.GetFolders().front(), fs::canonical(samples));
}

TEST_F(MCBUserFolderListTest, FileFormatAndRemoval)
{
    const fs::path one = mFolder.Add("one/");
    const fs::path two = mFolder.Add("two/");
    mFolder.Add("state/list.json",
                "{\"user-folders\": [\"" + one.string() + "\", 3, \"" + two.string() + "\"], \"x\": 1}");
    MCBUserFolderList list = List();
    list.Load();
    ASSERT_EQ(list.GetFolders().size(), 2u);
    EXPECT_TRUE(list.Remove(two.string(), "b"));
    MCBUserFolderList reread = List();
    reread.Load();
    EXPECT_EQ(reread.GetFolders(), std::vector<fs::path>{one});
    // Removing a folder that is not listed still rewrites the file.
    fs::remove(list.GetFile());
    EXPECT_TRUE(list.Remove((mFolder.Path() / "never").string(), "b"));
    EXPECT_TRUE(fs::exists(list.GetFile()));

    for (const char* broken : {"not json", "[1,2]", "{\"user-folders\": \"x\"}"})
    {
        mFolder.Add("state/list.json", broken);
        list.Load();
        EXPECT_TRUE(list.GetFolders().empty()) << broken;
    }
}

TEST_F(MCBUserFolderListTest, AnUnwritableFileIsReported)
{
    mFolder.Add("blocked");
    MCBUserFolderList list(mFolder.Path() / "blocked/list.json", "list.json");
    LogCapture log;
    EXPECT_FALSE(list.Save());
    EXPECT_TRUE(log.HasMatch("Could not open user folder list JSON file list\\.json for savingSave[0-9]+"));
}

TEST(MCBUserFolderListPlace, LivesInTheUsersOwnFolder)
{
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string saved = state ? state : "";
    ::setenv("XDG_STATE_HOME", "/home/someone/.state", 1);
    EXPECT_EQ(MCBUserFolderList::UserDataFile("Tarvex", "folders.json").generic_string(),
              "/home/someone/.state/Quenmar/Tarvex/folders.json");
    if (state)
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

TEST(MCBFileTreeUserRoot, TheUserEntryAndTheSaveFolderLiveInTheUsersFolder)
{
    TempFolder folder;
    folder.Add("install/Sounds/Factory/f.wav");
    folder.Add("user/Sounds/User/mine.wav");
    MCBFileTreeAttributes attributes;
    attributes.mRootFolderName = "Sounds";
    attributes.mExtensions = std::string(".wav");
    MCBFileTreeConfig config = MCBFileTree::MakeConfig(attributes, folder.Path() / "install");
    config.mUserRootFolder = folder.Path() / "user";
    // The installation may be read-only: nothing is made there.
    fs::permissions(folder.Path() / "install", fs::perms::owner_write, fs::perm_options::remove);
    const fs::path save = MCBFileTree::CreateUserSaveFolder(config);
    fs::permissions(folder.Path() / "install", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(save, folder.Path() / "user/Sounds/User/User");
    EXPECT_TRUE(fs::is_directory(save));
    {
        // Made already: a debug line says so, and saving goes there.
        LogCapture existing;
        EXPECT_EQ(MCBFileTree::CreateUserSaveFolder(config), save);
        EXPECT_TRUE(existing.Has("Could not create folder. Path is : "));
    }
    auto root = MCBFileTree::Build(config);
    ASSERT_NE(root, nullptr);
    MCBFileTree::SortTree(*root);
    EXPECT_EQ(Dump(*root), "f.wav,mine.wav,User{}");

    // A save folder that cannot be made is reported, and the browser goes on.
    LogCapture log;
    folder.Add("blocked");
    config.mUserRootFolder = folder.Path() / "blocked";
    EXPECT_TRUE(MCBFileTree::CreateUserSaveFolder(config).empty());
    EXPECT_TRUE(log.Has("Could not create folder. Path is : "));
    EXPECT_NE(MCBFileTree::Build(config), nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
