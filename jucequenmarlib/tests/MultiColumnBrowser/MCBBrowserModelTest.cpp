#include "MultiColumnBrowser/MCBBrowserModel.h"
#include "MCBTestTree.h"

#include <gtest/gtest.h>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

using namespace Testing;
using Param = MCBBrowserModel::Output::Param;
using Key = MCBBrowserModel::Key;

/// Records what the browser reports, one line per event.
class Recorder : public MCBBrowserModel::Output
{
public:
    void EmitSignal(const std::string& name, const std::string& text) override
    {
        mEvents.push_back(name + "=" + text);
    }
    void WriteParam(Param param, const std::string& text) override
    {
        static const char* const kNames[] = {"selected-item", "selected-item-name", "pre-selected-item",
                                             "pre-selected-item-name"};
        mEvents.push_back(std::string(kNames[static_cast<int>(param)]) + ":" + text);
    }
    void Close() override { mEvents.push_back("close"); }

    std::size_t Count(const std::string& prefix) const
    {
        std::size_t count = 0;
        for (const std::string& event : mEvents)
            count += event.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    std::vector<std::string> mEvents;
};

/// A browser whose removal always succeeds.
class RemovingModel : public MCBBrowserModel
{
public:
    using MCBBrowserModel::MCBBrowserModel;
    bool mRemoves = true;

protected:
    bool RemoveNode(MCBTreeNode&) override { return mRemoves; }
};

class MCBBrowserModelTest : public ::testing::Test
{
protected:
    // Column 0: A B C; column 1: a1 a2 | b1; column 2: x y | z | w.
    void Start(const char* initial, MCBBrowserModel::Options options = {})
    {
        mModel = std::make_unique<RemovingModel>(options, mOutput);
        mModel->SetRoot(MakeRoot(
            {F("A", {F("a1", {L("x"), L("y")}), F("a2", {L("z")})}), F("B", {F("b1", {L("w")})}), L("C")}));
        mModel->SelectInitialNode(Node(initial));
        mModel->ShowSelectedPath();
        mOutput.mEvents.clear();
    }
    MCBTreeNode* Node(const char* path) const { return mModel->GetRoot()->FindNode(path); }
    std::string Name(const MCBTreeNode* node) const { return node ? std::string(node->GetName()) : "none"; }

    Recorder mOutput;
    std::unique_ptr<RemovingModel> mModel;
};

TEST_F(MCBBrowserModelTest, BrowsingPreSelectsAndReturnSelects)
{
    Start("A/a1/x");
    EXPECT_TRUE(mModel->KeyPressed(Key::Down));
    EXPECT_EQ(Name(mModel->GetPreSelectedNode()), "y");
    EXPECT_EQ(Name(mModel->GetSelectedNode()), "x");
    EXPECT_EQ(mOutput.Count("selected-item"), 0u);
    EXPECT_EQ(mOutput.Count("pre-selected-item:"), 1u);
    EXPECT_EQ(mOutput.Count("ItemNameChanged"), 0u);
    EXPECT_EQ(mModel->GetColumns()[2].mPreSelectedRow, 1);
    EXPECT_EQ(mModel->GetColumns()[2].mSelectedRow, 0);

    mOutput.mEvents.clear();
    EXPECT_TRUE(mModel->KeyPressed(Key::Return));
    EXPECT_EQ(Name(mModel->GetSelectedNode()), "y");
    EXPECT_EQ((std::vector<std::string>{"ParentItemNameChanged=a1", "FirstColumnItemNameChanged=A",
                                        "ItemNameChanged=y", "ItemPathChanged=Aa1y", "selected-item:Aa1y",
                                        "selected-item-name:y", "close"}),
              mOutput.mEvents);
}

struct StepCase
{
    const char* mName;
    const char* mStart;
    bool mRotation;
    Key mKey;
    const char* mExpected;
    std::vector<long> mRowCounts; ///< of the columns afterwards
};

class MCBBrowserSteps : public MCBBrowserModelTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(MCBBrowserSteps, KeysMoveAcrossColumns)
{
    const StepCase& c = GetParam();
    MCBBrowserModel::Options options;
    options.mBrowsingRotation = c.mRotation;
    Start(c.mStart, options);
    EXPECT_TRUE(mModel->KeyPressed(c.mKey));
    EXPECT_EQ(mModel->GetPreSelectedNode(), Node(c.mExpected));
    std::vector<long> counts;
    for (const MCBColumnState& column : mModel->GetColumns())
        counts.push_back(column.mRowCount);
    EXPECT_EQ(counts, c.mRowCounts);
    EXPECT_EQ(mModel->GetCurrentList(), static_cast<std::size_t>(Node(c.mExpected)->GetDepth()));
}

INSTANTIATE_TEST_SUITE_P(Cases, MCBBrowserSteps,
                         ::testing::Values(
                             // The last row of a folder continues in the next folder of the column...
                             StepCase{"DownIntoNextFolder", "A/a1/y", false, Key::Down, "A/a2/z", {3, 2, 1}},
                             StepCase{
                                 "DownAcrossTopFolders", "A/a2/z", false, Key::Down, "B/b1/w", {3, 1, 1}},
                             // ...or, with rotation, the first row of its own folder.
                             StepCase{"DownWithRotation", "A/a1/y", true, Key::Down, "A/a1/x", {3, 2, 2}},
                             StepCase{"UpIntoPreviousFolder", "B/b1/w", false, Key::Up, "A/a2/z", {3, 2, 1}},
                             StepCase{"LeftToTheFolder", "A/a1/y", false, Key::Left, "A/a1", {3, 2, 2}},
                             StepCase{"UpInTheFolderColumn", "A/a2/z", false, Key::Up, "A/a1/y", {3, 2, 2}}),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST_F(MCBBrowserModelTest, BackAndForwardWalkThroughTheColumns)
{
    Start("A/a2/z");
    EXPECT_TRUE(mModel->KeyPressed(Key::Left));
    EXPECT_EQ(Name(mModel->GetPreSelectedNode()), "a2");
    EXPECT_EQ(mModel->GetCurrentList(), 1u);
    EXPECT_TRUE(mModel->KeyPressed(Key::Up));
    EXPECT_EQ(Name(mModel->GetPreSelectedNode()), "a1");
    // The next column previews the folder's children.
    EXPECT_EQ(mModel->GetColumns()[2].mRowCount, 2);
    EXPECT_TRUE(mModel->KeyPressed(Key::Right));
    EXPECT_EQ(Name(mModel->GetPreSelectedNode()), "x");
    EXPECT_EQ(mModel->GetCurrentList(), 2u);
    EXPECT_TRUE(mModel->KeyPressed(Key::Left));
    EXPECT_TRUE(mModel->KeyPressed(Key::Left));
    EXPECT_EQ(Name(mModel->GetPreSelectedNode()), "A");
    EXPECT_FALSE(mModel->KeyPressed(Key::Left));
    EXPECT_EQ(Name(mModel->GetSelectedNode()), "z");
    EXPECT_EQ(mOutput.Count("selected-item"), 0u);
}

TEST_F(MCBBrowserModelTest, ClickingALeafSelectsItTwiceAndCloses)
{
    Start("A/a1/x");
    EXPECT_TRUE(mModel->OnItemClicked(2, 1));
    EXPECT_EQ(Name(mModel->GetSelectedNode()), "y");
    EXPECT_EQ(mOutput.Count("ItemNameChanged=y"), 2u);
    EXPECT_EQ(mOutput.Count("selected-item:Aa1y"), 2u);
    EXPECT_EQ(mOutput.mEvents.back(), "close");
}

TEST_F(MCBBrowserModelTest, ClickingAFolderPreviewsItWithoutWriting)
{
    Start("A/a1/x");
    EXPECT_TRUE(mModel->OnItemClicked(0, 1));
    EXPECT_EQ(Name(mModel->GetPreSelectedNode()), "B");
    ASSERT_GE(mModel->GetColumns().size(), 2u);
    EXPECT_EQ(mModel->GetColumns()[1].mRowCount, 1);
    EXPECT_TRUE(mOutput.mEvents.empty());
    EXPECT_EQ(mModel->FindNodeAt(1, 0), Node("B/b1"));
}

TEST_F(MCBBrowserModelTest, WithoutPreSelectionEveryMoveSelects)
{
    MCBBrowserModel::Options options;
    options.mPreSelection = false;
    Start("A/a1/x", options);
    EXPECT_TRUE(mModel->KeyPressed(Key::Down));
    EXPECT_EQ(Name(mModel->GetSelectedNode()), "y");
    EXPECT_EQ(mOutput.Count("selected-item:Aa1y"), 1u);
    EXPECT_EQ(mOutput.Count("pre-selected"), 0u);
}

struct DeleteCase
{
    const char* mName;
    const char* mSelected;
    const char* mRemoved;
    const char* mAfter; ///< "none": no selection
};

class MCBBrowserDelete : public MCBBrowserModelTest, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(MCBBrowserDelete, MovesTheSelectionAway)
{
    const DeleteCase& c = GetParam();
    MCBBrowserModel::Options options;
    options.mPreSelection = false;
    Start(c.mSelected, options);
    const std::string after = c.mAfter;
    MCBTreeNode* expected = after == "none" ? nullptr : Node(c.mAfter);
    EXPECT_TRUE(mModel->DeleteNode(Node(c.mRemoved)));
    EXPECT_EQ(mModel->GetSelectedNode(), expected);
    EXPECT_EQ(Node(c.mRemoved), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MCBBrowserDelete,
    ::testing::Values(DeleteCase{"OnlyRowGoesToPreviousFolder", "B/b1/w", "B/b1/w", "A/a2/z"},
                      DeleteCase{"NextRowWrapsInItsFolder", "A/a1/y", "A/a1/y", "A/a1/x"},
                      DeleteCase{"AncestorClearsTheSelection", "A/a1/x", "A", "none"}),
    [](const auto& info) { return std::string(info.param.mName); });

TEST_F(MCBBrowserModelTest, AFailedRemovalChangesNothing)
{
    // The selected row itself, and a folder that holds it.
    for (const char* removed : {"A/a1/x", "A"})
    {
        SCOPED_TRACE(removed);
        Start("A/a1/x");
        mModel->mRemoves = false;
        EXPECT_FALSE(mModel->DeleteNode(Node(removed)));
        EXPECT_NE(Node(removed), nullptr);
        EXPECT_EQ(Name(mModel->GetSelectedNode()), "x");
        EXPECT_EQ(Name(mModel->GetPreSelectedNode()), "x");
    }
}

TEST_F(MCBBrowserModelTest, TheDummyItemWritesEmptyParametersButRealSignals)
{
    Start("C");
    auto* dummy = mModel->GetRoot()->AddChild(std::make_unique<MCBTreeNode>("Empty", true));
    dummy->mIsDummy = true;
    mModel->SelectNode(dummy, false);
    EXPECT_EQ(mOutput.Count("ItemNameChanged=Empty"), 1u);
    EXPECT_EQ(mOutput.Count("ItemPathChanged=Empty"), 1u);
    EXPECT_EQ(mOutput.Count("selected-item:"), 1u);
    EXPECT_EQ(mOutput.Count("selected-item-name:"), 1u);
    EXPECT_EQ(mOutput.Count("selected-item:Empty"), 0u);
}

TEST_F(MCBBrowserModelTest, KeysThatAreNotHandled)
{
    MCBBrowserModel::Options options;
    options.mCloseOnEscape = false;
    Start("A/a1/x", options);
    EXPECT_FALSE(mModel->KeyPressed(Key::Escape));
    EXPECT_FALSE(mModel->KeyPressed(Key::Right)); // a leaf
    mModel->SetKeyboardEnabled(false);
    EXPECT_FALSE(mModel->KeyPressed(Key::Down));
    EXPECT_TRUE(mOutput.mEvents.empty());
}

TEST_F(MCBBrowserModelTest, RandomChoiceStaysInTheCandidates)
{
    Start("A/a1/x");
    for (std::size_t draw = 0; draw < 4; ++draw)
    {
        mModel->SelectRandom({Node("B")}, [draw](std::size_t) { return draw; });
        EXPECT_EQ(Name(mModel->GetSelectedNode()), "w");
    }
    mModel->SelectRandom({Node("A")}, [](std::size_t count) { return count - 1; });
    EXPECT_EQ(Name(mModel->GetSelectedNode()), "z");
}

TEST_F(MCBBrowserModelTest, TheColumnsFollowTheRandomChoiceIntoAnotherFolder)
{
    for (const bool preSelection : {true, false})
    {
        SCOPED_TRACE(preSelection ? "pre-selection" : "no pre-selection");
        MCBBrowserModel::Options options;
        options.mPreSelection = preSelection;
        Start("A/a1/x", options);
        mModel->SelectRandom({Node("B")}, [](std::size_t) { return 0; });
        ASSERT_EQ(Name(mModel->GetSelectedNode()), "w");
        ASSERT_EQ(mModel->GetColumns().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
        {
            const MCBColumnState& column = mModel->GetColumns()[i];
            EXPECT_EQ(column.mRowCount, i == 0 ? 3 : 1) << "column " << i;
            EXPECT_EQ(column.mSelectedRow, i == 0 ? 1 : 0) << "column " << i;
            if (preSelection)
                EXPECT_EQ(column.mPreSelectedRow, i == 0 ? 1 : 0) << "column " << i;
        }
        // The rows shown are the chosen leaf's folders, so a click there reaches them.
        EXPECT_EQ(mModel->FindNodeAt(1, 0), Node("B/b1"));
        EXPECT_EQ(mModel->FindNodeAt(2, 0), Node("B/b1/w"));
        EXPECT_EQ(mModel->GetCurrentList(), 2u);
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
