#include "MultiColumnBrowser/MCBRuleFiles.h"
#include "MCBTestFolder.h"
#include "MCBTestTree.h"

#include <gtest/gtest.h>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

using namespace Testing;
using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(MCBRuleFiles, ReadsLinesAndFields)
{
    TempFolder folder;
    const auto path = folder.Add("lines.txt", "a;;b\r\n\n;c;\nlast");
    std::vector<std::string> lines;
    MCBRuleFiles::ReadLines(path.string(), [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ((std::vector<std::string>{"a;;b", "", ";c;", "last"}), lines);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), MCBRuleFiles::SplitFields("a;;b"));
    EXPECT_EQ((std::vector<std::string>{"c"}), MCBRuleFiles::SplitFields(";c;"));

    LogCapture log;
    lines.clear();
    MCBRuleFiles::ReadLines((folder.Path() / "missing.txt").string(),
                            [&](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(log.Has("Unable to open file: "));
}

TEST(MCBRuleFiles, ReorderLinesGroupByFolderAndSkipIllFormedOnes)
{
    TempFolder folder;
    const auto path = folder.Add(
        "reorder.txt", "Pads;##ROOT;Ambient\nOld;Leads;##LEGACY\na;;b\n\nKeys;##ROOT;Ambient;extra\n"
                       "Kit*;Drums;All");
    LogCapture log;
    const auto rules = MCBRuleFiles::ReadReorderRules(path.string(), false);
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].mFolder, "##ROOT");
    EXPECT_EQ((Pairs{{"Pads", "Ambient"}, {"Keys", "Ambient"}}), rules[0].mPairs);
    EXPECT_EQ(rules[1].mFolder, "Leads");
    EXPECT_EQ((Pairs{{"Old", "##LEGACY"}}), rules[1].mPairs);
    EXPECT_EQ(rules[2].mFolder, "Drums");
    EXPECT_TRUE(log.Has("has an ill-formed line: a;;b"));
    EXPECT_TRUE(log.Has("has an ill-formed line: "));
    EXPECT_EQ(log.Count(), 2u);

    // In legacy mode the legacy entries stay where they are.
    const auto legacy = MCBRuleFiles::ReadReorderRules(path.string(), true);
    ASSERT_EQ(legacy.size(), 2u);
    EXPECT_EQ(legacy[1].mFolder, "Drums");

    auto root = MakeRoot({F("Pads", {L("p")}), F("Leads", {L("Old"), L("Mono")})});
    root->ApplyReorderRules(rules);
    EXPECT_EQ(Dump(*root), "Leads{Mono},Ambient{Pads{p}}");
}

TEST(MCBRuleFiles, RegroupLinesNeedExactlyThreeFields)
{
    TempFolder folder;
    const auto path =
        folder.Add("regroup.txt", "Leads;Leads/Mono;Mono\nLeads;x\nA;B;C;D\nLeads;Leads/Poly;Poly\n");
    LogCapture log;
    const auto rules = MCBRuleFiles::ReadRegroupRules(path.string());
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ((Pairs{{"Leads/Mono", "Mono"}, {"Leads/Poly", "Poly"}}), rules[0].mPairs);
    EXPECT_EQ(log.Count(), 2u);

    auto root = MakeRoot({F("Leads", {L("Mono Saw"), L("Mono_Sine"), L("Poly Pad"), L("Other")})});
    root->ApplyRegroupRules(rules);
    EXPECT_EQ(Dump(*root), "Leads{Other,Mono{Saw,Sine},Poly{Pad}}");
}

struct UnlistedCase
{
    const char* mName;
    const char* mFile; ///< nullptr: no file
    const char* mExpected;
};

class MCBUnlistedContent : public ::testing::TestWithParam<UnlistedCase>
{
};

TEST_P(MCBUnlistedContent, MovesWhatTheFileDoesNotList)
{
    TempFolder folder;
    const std::string path = GetParam().mFile ? folder.Add("unlisted.txt", GetParam().mFile).string()
                                              : (folder.Path() / "none.txt").string();
    auto root = MakeRoot({F("A", {L("a")}), F("B", {L("b")}), L("c")});
    root->ApplyReorderRules(MCBRuleFiles::BuildUnlistedRules(path, *root, "Other"));
    EXPECT_EQ(Dump(*root), GetParam().mExpected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MCBUnlistedContent,
                         ::testing::Values(UnlistedCase{"AllListed", "A\nB\nc\n", "A{a},B{b},c"},
                                           UnlistedCase{"SomeListed", "B", "B{b},Other{A{a},c}"},
                                           UnlistedCase{"Empty", "", "Other{A{a},B{b},c}"},
                                           UnlistedCase{"Missing", nullptr, "Other{A{a},B{b},c}"}),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST(MCBRuleFiles, RandomCandidatesComeFromTheLinesNamingTheCurrentFolder)
{
    TempFolder folder;
    const auto path = folder.Add("random.txt", "A;B\nC\nB;C;Nope\n");
    auto root = MakeRoot({F("A", {L("a")}), F("B", {L("b")}), F("C", {L("c")})});
    auto names = [](const std::vector<MCBTreeNode*>& nodes)
    {
        std::string text;
        for (const MCBTreeNode* node : nodes)
            text += std::string(node->GetName()) + ";";
        return text;
    };
    EXPECT_EQ(names(MCBRuleFiles::ReadRandomCandidates(path.string(), "B", *root)), "A;B;B;C;");
    EXPECT_EQ(names(MCBRuleFiles::ReadRandomCandidates(path.string(), "A", *root)), "A;B;");
    EXPECT_EQ(MCBRuleFiles::ReadRandomCandidates(path.string(), "Z", *root).front(), root.get());
    EXPECT_EQ(CollectLeaves(MCBRuleFiles::ReadRandomCandidates(path.string(), "A", *root)).size(), 2u);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
