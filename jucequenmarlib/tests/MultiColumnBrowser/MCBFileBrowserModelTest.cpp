#include "MultiColumnBrowser/MCBFileBrowserModel.h"
#include "MCBTestFolder.h"
#include "MCBTestTree.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

using namespace Testing;

class NullOutput : public MCBBrowserModel::Output
{
public:
    void EmitSignal(const std::string& name, const std::string& text) override { mLast[name] = text; }
    void WriteParam(Param, const std::string&) override {}
    void Close() override {}
    std::map<std::string, std::string> mLast;
};

std::string Shown(const MCBTreeNode& node)
{
    std::string text;
    for (const auto& child : node.GetChildren())
    {
        if (!child)
            continue;
        text += (text.empty() ? "" : ",") + std::string(child->GetDisplayName());
        if (!child->IsLeaf())
            text += "{" + Shown(*child) + "}";
    }
    return text;
}

class MCBFileBrowserModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder.Add("res/Sounds/Factory/Leads/Mono Saw.wav");
        mFolder.Add("res/Sounds/Factory/Leads/Mono Sine.wav");
        mFolder.Add("res/Sounds/Factory/Leads/Old.wav");
        mFolder.Add("res/Sounds/Factory/Pads/Warm.wav");
        mFolder.Add("res/Sounds/Factory/Kit.wav");
        mFolder.Add("res/Sounds/User/Mine/Kick 01.wav");
        mFolder.Add("res/Sounds/User/Mine/readme.txt");
    }

    std::unique_ptr<MCBFileBrowserModel> Make(MCBBrowserModel::TreeRules rules = {},
                                              MCBFileBrowserModel::Selection selection = {})
    {
        MCBFileTreeAttributes attributes;
        attributes.mRootFolderName = "Sounds";
        attributes.mExtensions = std::string(".wav");
        auto model = std::make_unique<MCBFileBrowserModel>(
            MCBBrowserModel::Options{}, mOutput, MCBFileTree::MakeConfig(attributes, mFolder.Path() / "res"),
            MCBUserFolderList(mFolder.Path() / "state/folders.json", "folders.json"), "browser");
        model->SetTreeRules(std::move(rules));
        model->SetSelection(std::move(selection));
        model->RefreshData();
        return model;
    }
    /// Adds a folder as the widget does: listed first, then the tree read with it is taken over.
    static MCBUserFolderList::AddResult AddUserFolder(MCBFileBrowserModel& model, const std::string& path)
    {
        const MCBUserFolderList::AddResult result = model.AddUserFolderDeferred(path);
        if (result == MCBUserFolderList::AddResult::Added)
            model.RefreshWith(MCBFileTree::Build(model.NextTreeConfig()));
        return result;
    }
    std::string Rule(const std::string& name, const std::string& content) const
    {
        return mFolder.Add("res/" + name, content).string();
    }

    TempFolder mFolder;
    NullOutput mOutput;
};

TEST_F(MCBFileBrowserModelTest, TheTreeFollowsTheRuleFiles)
{
    MCBBrowserModel::TreeRules rules;
    rules.mReorderFile = Rule("reorder.txt", "Pads;##ROOT;Ambient\nOld.wav;Leads;##LEGACY\n");
    rules.mRegroupFile = Rule("regroup.txt", "Leads;Leads/Mono;Mono\n");
    rules.mDummyItem = "None";
    auto model = Make(rules);
    EXPECT_EQ(Shown(*model->GetRoot()), "Ambient{Pads{Warm}},Leads{Mono{Saw,Sine}},Mine{Kick 01},Kit,None");

    // In legacy mode the legacy entry stays.
    model->SetLegacyActivated(true);
    model->RefreshData();
    EXPECT_EQ(Shown(*model->GetRoot()->FindNode("Leads")), "Mono{Saw,Sine},Old");
}

// Nodes of no file of their own (groups the rule files made, the dummy item)
// have the path of the folder above them: none is removable, and a removal
// asked for one takes nothing off the disk.
TEST_F(MCBFileBrowserModelTest, NodesTheRulesMadeAreNeverRemoved)
{
    MCBBrowserModel::TreeRules rules;
    rules.mReorderFile = Rule("reorder.txt", "Pads;##ROOT;Ambient\n");
    rules.mRegroupFile = Rule("regroup.txt", "Leads;Leads/Mono;Mono\n");
    rules.mDummyItem = "None";
    auto model = Make(rules);
    model->SetSoundDesignMode(true);
    for (const char* top : {"Ambient", "None"})
    {
        const MCBTreeNode* node = model->GetRoot()->FindNode(top);
        ASSERT_NE(node, nullptr) << top;
        EXPECT_FALSE(model->GetItemInfo(0, static_cast<long>(*node->GetIndex())).mRemovable) << top;
    }
    for (const char* made : {"Ambient", "Leads/Mono", "None"})
    {
        MCBTreeNode* node = model->GetRoot()->FindNode(made);
        ASSERT_NE(node, nullptr) << made;
        EXPECT_FALSE(model->DeleteNode(node)) << made;
    }
    for (const char* kept : {"Leads/Mono Saw.wav", "Leads/Old.wav", "Pads/Warm.wav", "Kit.wav"})
        EXPECT_TRUE(fs::exists(mFolder.Path() / "res/Sounds/Factory" / kept)) << kept;
}

TEST_F(MCBFileBrowserModelTest, MergingAndUnlistedContent)
{
    MCBBrowserModel::TreeRules rules;
    rules.mMergeDelimiter = " ";
    rules.mUnlistedFile = Rule("unlisted.txt", "Leads\n");
    rules.mUnlistedCategory = "More";
    auto model = Make(rules);
    EXPECT_EQ(Shown(*model->GetRoot()), "Leads{Mono{Saw,Sine},Old},More{Mine{Kick{01}},Pads{Warm},Kit}");
}

MCBFileBrowserModel::Selection Sel(bool pathBound, std::string path, bool nameBound = false,
                                   std::string name = "", std::string defaultItem = "",
                                   std::string dummy = "")
{
    MCBFileBrowserModel::Selection selection;
    selection.mPathBound = pathBound;
    selection.mPath = std::move(path);
    selection.mNameBound = nameBound;
    selection.mName = std::move(name);
    selection.mDefaultItem = std::move(defaultItem);
    selection.mDummyItem = std::move(dummy);
    return selection;
}

struct InitialCase
{
    const char* mName;
    MCBFileBrowserModel::Selection mSelection;
    const char* mExpected; ///< display name of the chosen node
    bool mNotFound;
};

class MCBFileBrowserInitial : public MCBFileBrowserModelTest,
                              public ::testing::WithParamInterface<InitialCase>
{
};

TEST_P(MCBFileBrowserInitial, ChoosesFromTheBoundTexts)
{
    MCBFileBrowserModel::Selection selection = GetParam().mSelection;
    if (!selection.mPath.empty() && selection.mPath.front() != '/')
        selection.mPath = (mFolder.Path() / "res" / selection.mPath).string();
    MCBBrowserModel::TreeRules rules;
    rules.mDummyItem = selection.mDummyItem;
    auto model = Make(rules, selection);
    ASSERT_NE(model->GetSelectedNode(), nullptr);
    EXPECT_EQ(model->GetSelectedNode()->GetDisplayName(), GetParam().mExpected);
    EXPECT_EQ(model->IsSelectionNotFound(), GetParam().mNotFound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MCBFileBrowserInitial,
    ::testing::Values(InitialCase{"NothingBound", {}, "Mono Saw", true},
                      InitialCase{"ByPath", Sel(true, "Sounds/Factory/Pads/Warm.wav"), "Warm", false},
                      InitialCase{"PathNotInTree", Sel(true, "/elsewhere/x.wav"), "Mono Saw", true},
                      InitialCase{"ByName", Sel(false, "", true, "Kick 01"), "Kick 01", false},
                      InitialCase{"DefaultItem", Sel(true, "", false, "", "Sounds/User/Mine/Kick 01.wav"),
                                  "Kick 01", false},
                      InitialCase{"Dummy", Sel(true, "", false, "", "", "Nothing"), "Nothing", false}),
    [](const auto& info) { return std::string(info.param.mName); });

TEST_F(MCBFileBrowserModelTest, ABoundPathReselectsAndTellsWhatWasFound)
{
    MCBFileBrowserModel::Selection selection;
    selection.mPathBound = true;
    auto model = Make({}, selection);
    model->OnSelectedPathChanged((mFolder.Path() / "res/Sounds/Factory/Pads/Warm.wav").string());
    EXPECT_EQ(model->GetSelectedNode(), model->GetRoot()->FindNode("Pads/Warm.wav"));
    EXPECT_FALSE(model->IsSelectionNotFound());
    EXPECT_EQ(mOutput.mLast["ItemNameChanged"], "Warm");
    EXPECT_EQ(mOutput.mLast["ParentItemNameChanged"], "Pads");
    const auto& columns = model->GetColumns();
    ASSERT_GE(columns.size(), 2u);
    EXPECT_EQ(columns[1].mSelectedRow, 0);

    // A path outside the tree selects the first file and names only the path's stem.
    model->OnSelectedPathChanged("/somewhere/Lost Kick.wav");
    EXPECT_TRUE(model->IsSelectionNotFound());
    EXPECT_EQ(model->GetSelectedNode()->GetDisplayName(), "Mono Saw");
    EXPECT_EQ(mOutput.mLast["ItemNameChanged"], "Lost Kick");
    EXPECT_EQ(mOutput.mLast["ItemPathChanged"], "");
    EXPECT_EQ(mOutput.mLast["ParentItemNameChanged"], "");

    // With the legacy content on, that stem is not named either.
    model->SetLegacyActivated(true);
    model->OnSelectedPathChanged("/somewhere/Lost Snare.wav");
    EXPECT_TRUE(model->IsSelectionNotFound());
    EXPECT_EQ(mOutput.mLast["ItemNameChanged"], "");
}

TEST_F(MCBFileBrowserModelTest, RemovalIsOfferedByOriginAndFolder)
{
    const fs::path added = mFolder.Add("elsewhere/Added/x.wav").parent_path();
    auto model = Make();
    ASSERT_EQ(AddUserFolder(*model, added.string()), MCBUserFolderList::AddResult::Added);
    struct Case
    {
        std::size_t mList;
        const char* mNode;
        bool mRemovable;
    };
    const MCBTreeNode* root = model->GetRoot();
    auto rowOf = [&](const MCBTreeNode* node) { return static_cast<long>(*node->GetIndex()); };
    const MCBTreeNode* user =
        root->FindFirstDescendant([](const MCBTreeNode& n) { return n.GetDisplayName() == "Added"; });
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(model->GetItemInfo(0, rowOf(user)).mRemovable);
    EXPECT_FALSE(model->GetItemInfo(0, rowOf(user)).mFactory);
    EXPECT_FALSE(model->GetItemInfo(0, rowOf(root->FindNode("Leads"))).mRemovable);
    EXPECT_TRUE(model->GetItemInfo(0, rowOf(root->FindNode("Mine"))).mRemovable);
    // A top-level file keeps the root's factory mark.
    EXPECT_FALSE(model->GetItemInfo(0, rowOf(root->FindNode("Kit.wav"))).mRemovable);
    model->SetSoundDesignMode(true);
    EXPECT_TRUE(model->GetItemInfo(0, rowOf(root->FindNode("Kit.wav"))).mRemovable);
}

TEST_F(MCBFileBrowserModelTest, RemovingAUserFolderKeepsItOnDisk)
{
    const fs::path added = mFolder.Add("elsewhere/Added/x.wav").parent_path();
    auto model = Make();
    ASSERT_EQ(AddUserFolder(*model, added.string()), MCBUserFolderList::AddResult::Added);
    MCBTreeNode* user = model->GetRoot()->FindFirstDescendant([](const MCBTreeNode& n)
                                                              { return n.GetDisplayName() == "Added"; });
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(model->DeleteNode(user));
    EXPECT_TRUE(fs::exists(added / "x.wav"));
    EXPECT_TRUE(model->GetUserFolders().GetFolders().empty());
    model->RefreshData();
    EXPECT_EQ(model->GetRoot()->FindFirstDescendant([](const MCBTreeNode& n)
                                                    { return n.GetDisplayName() == "Added"; }),
              nullptr);

    EXPECT_EQ(AddUserFolder(*model, "/"), MCBUserFolderList::AddResult::Refused);
    EXPECT_TRUE(model->GetUserFolders().GetFolders().empty());
}

TEST_F(MCBFileBrowserModelTest, RemovingAFolderDeletesOnlyItsListedFiles)
{
    auto model = Make();
    EXPECT_TRUE(model->DeleteNode(model->GetRoot()->FindNode("Mine")));
    EXPECT_TRUE(fs::exists(mFolder.Path() / "res/Sounds/User/Mine/readme.txt"));
    EXPECT_FALSE(fs::exists(mFolder.Path() / "res/Sounds/User/Mine/Kick 01.wav"));
    // Only what the browser does not list is left: the folder leaves the tree.
    EXPECT_EQ(model->GetRoot()->FindNode("Mine"), nullptr);
    model->RefreshData();
    EXPECT_EQ(model->GetRoot()->FindNode("Mine"), nullptr);
}

TEST_F(MCBFileBrowserModelTest, SavingSelectsWhatWasWrittenAndNothingElse)
{
    MCBFileBrowserModel::Selection selection;
    selection.mNameBound = true;
    selection.mName = "Warm";
    auto model = Make({}, selection);
    const std::string target =
        *MCBFileSaving::SaveAsTarget(mFolder.Path() / "res/Sounds/User/User", "Kick 02", {".wav"});

    EXPECT_FALSE(model->Save(target, [](const std::string&) { return false; }));
    EXPECT_EQ(model->GetSelectedNode()->GetDisplayName(), "Warm");
    EXPECT_FALSE(model->Save(target, nullptr));

    EXPECT_TRUE(model->Save(target,
                            [](const std::string& path)
                            {
                                fs::create_directories(fs::u8path(path).parent_path());
                                std::ofstream(path) << "data";
                                return true;
                            }));
    ASSERT_NE(model->GetSelectedNode(), nullptr);
    EXPECT_EQ(model->GetSelectedNode()->GetDisplayName(), "Kick 02");
    EXPECT_EQ(*model->SaveSelectedTarget(), fs::path(target).generic_string());
    // Save As asks before it replaces the file now there.
    EXPECT_TRUE(MCBFileSaving::NeedsConfirmation(*model->SaveSelectedTarget()));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
