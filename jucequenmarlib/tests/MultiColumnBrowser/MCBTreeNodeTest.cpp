#include "MultiColumnBrowser/MCBTreeNode.h"
#include "MCBTestTree.h"

#include "basictools/tests/SingletonLogCapture.h"

#include <gtest/gtest.h>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

using namespace Testing;

TEST(MCBTreeNode, AttachingShiftsDepthsAndResolvesPaths)
{
    auto root = MakeRoot({F("top")});
    MCBTreeNode* top = root->FindNode("top");
    MCBTreeNode* deep = top->GetOrCreateNode("x");
    ASSERT_EQ(deep->GetDepth(), 1);
    // A subtree built on its own (depths 0, 1, 2) moves down as a whole.
    deep->AddChild(Make(F("s", {F("t", {L("u")})})));
    EXPECT_EQ(root->FindNode("top/x/s")->GetDepth(), 2);
    EXPECT_EQ(root->FindNode("top/x/s/t")->GetDepth(), 3);
    EXPECT_EQ(root->FindNode("top/x/s/t/u")->GetDepth(), 4);

    MCBTreeNode* c = root->GetOrCreateNode("a/b/c");
    EXPECT_EQ(root->FindNode("a")->GetDepth(), 0);
    EXPECT_EQ(root->FindNode("a/b")->GetDepth(), 1);
    EXPECT_EQ(c->GetDepth(), 2);
    EXPECT_EQ(root->FindNode("a//b/"), root->FindNode("a/b"));
    EXPECT_EQ(root->FindNode(""), root.get());
    EXPECT_EQ(root->FindNode("a/missing"), nullptr);
    EXPECT_EQ((std::vector<std::size_t>{1, 0, 0}), c->GetIndexPath());
    EXPECT_TRUE(root->GetIndexPath().empty());
}

TEST(MCBTreeNode, NameIndexFollowsRepeatedNamesThroughRemovals)
{
    auto root = MakeRoot({L("x"), L("y"), L("x")});
    MCBTreeNode* first = root->GetChildWithIndex(0);
    MCBTreeNode* last = root->GetChildWithIndex(2);
    EXPECT_EQ(root->FindNode("x"), last);
    root->RemoveChildAt(2);
    // The other "x" is still there and must still be found by name.
    EXPECT_EQ(root->FindNode("x"), first);
    root->RemoveChildAt(0);
    EXPECT_EQ(root->FindNode("x"), nullptr);
    ASSERT_NE(root->FindNode("y"), nullptr);
    EXPECT_EQ(root->FindNode("y")->GetIndex(), 0u);
}

struct NavigationCase
{
    const char* mStart;
    enum
    {
        Next,
        Previous
    } mOp;
    bool mWrap;
    const char* mExpected;
};

class MCBTreeNavigation : public ::testing::TestWithParam<NavigationCase>
{
};

// Column 0: A, E (empty), B, C; column 1: a1 a2 | b1 | c1 c2.
std::unique_ptr<MCBTreeNode> NavigationTree()
{
    return MakeRoot({F("A", {L("a1"), L("a2")}), F("E"), F("B", {L("b1")}), F("C", {L("c1"), L("c2")})});
}

TEST_P(MCBTreeNavigation, StepsAlongTheColumn)
{
    const NavigationCase& c = GetParam();
    auto root = NavigationTree();
    MCBTreeNode* start = root->FindNode(c.mStart);
    ASSERT_NE(start, nullptr);
    MCBTreeNode* result =
        c.mOp == NavigationCase::Next ? start->GetNext(c.mWrap) : start->GetPrevious(c.mWrap);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetFullPath(), root->FindNode(c.mExpected)->GetFullPath());
    EXPECT_EQ(result, root->FindNode(c.mExpected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MCBTreeNavigation,
    ::testing::Values(NavigationCase{"A/a1", NavigationCase::Next, false, "A/a2"},
                      // The next folder is empty: it is skipped for the following branch.
                      NavigationCase{"A/a2", NavigationCase::Next, false, "B/b1"},
                      NavigationCase{"A/a2", NavigationCase::Next, true, "A/a1"},
                      // Without wrap the column is circular through the root.
                      NavigationCase{"C/c2", NavigationCase::Next, false, "A/a1"},
                      NavigationCase{"A/a1", NavigationCase::Previous, false, "C/c2"},
                      NavigationCase{"B/b1", NavigationCase::Previous, false, "A/a2"},
                      NavigationCase{"C/c1", NavigationCase::Previous, true, "C/c2"},
                      NavigationCase{"A", NavigationCase::Next, false, "B"},
                      NavigationCase{"B", NavigationCase::Previous, false, "A"},
                      NavigationCase{"C", NavigationCase::Next, false, "A"}));

// From an empty folder whose siblings are all empty, the wrapped skip over
// empty folders comes back to the start: it must end, not recurse for ever.
TEST(MCBTreeNode, WrappedStepsFromAnEmptyFolderAmongEmptyFoldersEnd)
{
    auto root = MakeRoot({F("X"), F("Y"), F("Z")});
    for (const char* start : {"X", "Y", "Z"})
        for (const bool forward : {true, false})
        {
            MCBTreeNode* node = root->FindNode(start);
            MCBTreeNode* result = forward ? node->GetNext(true) : node->GetPrevious(true);
            ASSERT_NE(result, nullptr) << start;
            EXPECT_EQ(result->GetParent(), root.get()) << start;
            EXPECT_EQ(node->StepFrom(2, forward, true, true)->GetParent(), root.get()) << start;
        }
    auto nested = MakeRoot({F("A", {F("e1"), F("e2")}), F("B", {L("b1")})});
    EXPECT_NE(nested->FindNode("A/e1")->GetNext(true), nullptr);
    EXPECT_NE(nested->FindNode("A/e2")->GetPrevious(true), nullptr);
}

TEST(MCBTreeNode, StepFromCountsStepsAndDescends)
{
    auto root = NavigationTree();
    MCBTreeNode* a1 = root->FindNode("A/a1");
    EXPECT_EQ(a1->StepFrom(0, true, false, true), a1);
    EXPECT_EQ(a1->StepFrom(3, true, false, false), root->FindNode("C/c1"));
    EXPECT_EQ(a1->StepFrom(2, false, false, false), root->FindNode("C/c1"));
    EXPECT_EQ(root->FindNode("A")->StepFrom(1, true, false, true), root->FindNode("B/b1"));
    EXPECT_EQ(root->FindNode("B")->StepFrom(1, false, false, true), root->FindNode("A/a2"));
}

TEST(MCBTreeNode, WalksAndSearches)
{
    auto root = MakeRoot({F("A", {L("a1"), F("S", {L("s1")})}), L("b")});
    std::vector<std::string> order;
    root->ForEachNode([&](MCBTreeNode& node) { order.emplace_back(node.GetName()); });
    EXPECT_EQ((std::vector<std::string>{"", "A", "a1", "S", "s1", "b"}), order);
    std::vector<MCBTreeNode*> folders;
    root->CollectDescendants(folders, [](const MCBTreeNode& n) { return !n.IsLeaf(); });
    EXPECT_EQ(folders.size(), 2u);
    EXPECT_EQ(root->FindFirstDescendant([](const MCBTreeNode& n) { return n.IsLeaf(); })->GetName(), "a1");
    EXPECT_EQ(root->FindLeafByDisplayName("s1"), root->FindNode("A/S/s1"));
    EXPECT_EQ(root->FindLeafByDisplayName("S"), nullptr);
    EXPECT_EQ(root->FindNode("A/S/s1")->GetTopAncestor(), root->FindNode("A"));
    const auto leaves = CollectLeaves({root->FindNode("A"), root->FindNode("b")});
    ASSERT_EQ(leaves.size(), 3u);
    EXPECT_EQ(leaves[1]->GetName(), "s1");
    EXPECT_EQ(root->FindNode("A/S/s1")->GetFullPath(), "AS"
                                                       "s1");
}

TEST(MCBTreeNode, RemovalPurgingAndLegacyMoves)
{
    auto root = MakeRoot({F("L", {L("a"), L("Old"), L("c")}), F("Empty"), L("z")});
    MCBTreeNode* leads = root->FindNode("L");
    EXPECT_EQ(MCBTreeNode::MoveChild(*root, *leads, MCBTreeNode::kLegacyDestination, "Old"), nullptr);
    EXPECT_EQ(Dump(*leads), "a,c");
    EXPECT_EQ(leads->FindNode("c")->GetIndex(), 1u);
    // A missing child still creates the destination folders.
    EXPECT_EQ(MCBTreeNode::MoveChild(*root, *leads, "New/Place", "nothing"), nullptr);
    EXPECT_NE(root->FindNode("New/Place"), nullptr);
    root->PurgeEmptyChildren();
    EXPECT_EQ(Dump(*root), "L{a,c},z,New{Place{}}");
    EXPECT_EQ(root->FindNode("Empty"), nullptr);
    EXPECT_EQ(root->FindNode("z")->GetIndex(), 1u);
    root->RemoveChildAt(7);
    EXPECT_EQ(Dump(*root), "L{a,c},z,New{Place{}}");
}

struct MergeCase
{
    const char* mName;
    std::vector<Spec> mTop;
    const char* mExpected;
};

class MCBTreeMerge : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(MCBTreeMerge, GroupsLeavesByTheTextBeforeTheDelimiter)
{
    auto root = MakeRoot(GetParam().mTop);
    root->ForEachNode([](MCBTreeNode& node) { node.MergeSimilarNodes("-"); });
    EXPECT_EQ(Dump(*root), GetParam().mExpected);
    root->ForEachNode(
        [](MCBTreeNode& node)
        {
            for (const auto& child : node.GetChildren())
            {
                if (child)
                {
                    EXPECT_EQ(child->GetDepth(), node.GetDepth() + 1) << child->GetName();
                }
            }
        });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MCBTreeMerge,
    ::testing::Values(
        MergeCase{"NewGroup", {L("Bass-Fat"), L("Bass-Thin"), L("Lead")}, "Lead,Bass{Fat,Thin}"},
        // A leaf of the group's name cannot hold the group: nothing is lost.
        MergeCase{"LeafOfGroupName", {L("Bass-Fat"), L("Bass"), L("Bass-Thin")}, "Bass-Fat,Bass,Bass-Thin"},
        MergeCase{"ExistingFolder", {F("Pad", {L("Old")}), L("Pad-Warm")}, "Pad{Old,Warm}"},
        MergeCase{"Nested", {L("Pad-Warm-Soft"), L("Pad-Cold")}, "Pad{Cold,Warm{Soft}}"},
        MergeCase{"GroupsInNameOrder", {L("b-1"), L("a-1"), L("x")}, "x,a{1},b{1}"}),
    [](const auto& info) { return std::string(info.param.mName); });

TEST(MCBTreeNode, MergeIntoAFolderWithAPathPushesThePathDown)
{
    auto root = MakeRoot({});
    MCBTreeNode* pad = root->AddChild(std::make_unique<MCBTreeNode>("Pad", "disk/pad", false));
    pad->AddChild(std::make_unique<MCBTreeNode>("Old", "old.wav", true));
    root->AddChild(std::make_unique<MCBTreeNode>("Pad-Warm", "warm.wav", true));
    root->MergeSimilarNodes("-");
    EXPECT_TRUE(pad->GetPathPart().empty());
    EXPECT_EQ(pad->FindNode("Old")->GetPathPart().string(), "disk/pad/old.wav");
    EXPECT_EQ(pad->FindNode("Warm")->GetPathPart().string(), "warm.wav");
}

TEST(MCBTreeNode, RulesMoveRegroupAndRename)
{
    auto root = MakeRoot({F("Leads", {L("Mono Saw"), L("Poly"), L("Mono Sine")}), F("Pads", {L("p")}),
                          F("Kits", {L("k1"), L("k2")}), F("Drums", {L("d")})});
    root->ApplyReorderRules(
        {{MCBTreeNode::kRootFolder, {{"Pads", "Ambient"}}}, {"Drums", {{"Kits/*", "All"}}}});
    EXPECT_EQ(Dump(*root), "Leads{Mono Saw,Poly,Mono Sine},Drums{d,All{k1,k2}},Ambient{Pads{p}}");
    EXPECT_EQ(root->FindNode("Drums/All/k1")->GetPathPart().string(), "Kits/k1");
    root->ApplyRegroupRules({{"Leads", {{"Leads/Mono", "Mono"}}}});
    EXPECT_EQ(Dump(*root), "Leads{Poly,Mono{Saw,Sine}},Drums{d,All{k1,k2}},Ambient{Pads{p}}");
    MCBTreeNode* saw = root->FindNode("Leads/Mono/Saw");
    ASSERT_NE(saw, nullptr);
    EXPECT_TRUE(saw->mHasCompletePath);
    EXPECT_EQ(saw->GetPathPart().string(), "Leads/Mono Saw");
}

TEST(MCBTreeNode, RulesNeverHideNodesInLeavesOrInThemselves)
{
    // The destination "Leads/Mono" is the leaf "Mono": nothing moves into it.
    auto root = MakeRoot({F("Leads", {L("Mono"), L("Mono Saw")}), F("Keys", {L("k")})});
    root->ApplyRegroupRules({{"Leads", {{"Leads/Mono", "Mono"}}}});
    EXPECT_EQ(Dump(*root), "Leads{Mono,Mono Saw},Keys{k}");
    // A folder cannot be moved below itself.
    root->ApplyReorderRules({{MCBTreeNode::kRootFolder, {{"Keys", "Keys/Inner"}}}});
    EXPECT_EQ(Dump(*root), "Leads{Mono,Mono Saw},Keys{k,Inner{}}");
}

TEST(MCBTreeNode, AddingToALeafIsAnAssertion)
{
    auto leaf = std::make_unique<MCBTreeNode>("leaf", true);
    try
    {
        leaf->AddChild(std::make_unique<MCBTreeNode>("x", true));
    }
    catch (const std::logic_error&)
    {
        SUCCEED();
        return;
    }
    EXPECT_EQ(leaf->GetChildCount(), 1u);
}

// The assertion belongs to the "gui" category: its levels decide, whatever "internal" says, and
// when it throws the node stays with the caller.
TEST(MCBTreeNode, AddingToALeafAssertsInTheGuiCategory)
{
    {
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ninternal assert\n");
        MCBTreeNode leaf("leaf", true);
        auto child = std::make_unique<MCBTreeNode>("x", true);
        EXPECT_THROW(leaf.AddChild(std::move(child)), std::logic_error);
        ASSERT_NE(child, nullptr) << "the refused node is still the caller's";
        EXPECT_EQ(child->GetParent(), nullptr);
        EXPECT_EQ(leaf.GetChildCount(), 0u);
        EXPECT_EQ(log.LinesWith(" | gui "), 1);
        EXPECT_EQ(log.LinesWith("assert fail  => !IsLeaf()"), 1);
    }
    {
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ngui assert\n");
        MCBTreeNode leaf("leaf", true);
        EXPECT_NO_THROW(leaf.AddChild(std::make_unique<MCBTreeNode>("x", true)));
        EXPECT_EQ(leaf.GetChildCount(), 1u) << "a silent assertion attaches the node all the same";
        EXPECT_EQ(log.LinesWith("assert fail"), 0);
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
