// The letter-case check of resource paths, on a case-sensitive disk.

#include "GraphicsTestSupport.h"

#include "error/CException.h"
#include "graphics/CaseChecker.h"
#include "graphics/QuenmarImageManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class CaseCheckerTest : public ResourceFolderTest
{
protected:
    CaseCheckerTest()
    {
        WritePng(mResources / "pics" / "Knob.png", 4, 4, juce::Colours::red);
        WritePng(mResources / "both" / "knob.png", 4, 4, juce::Colours::red);
        WritePng(mResources / "both" / "Knob.png", 4, 4, juce::Colours::blue);
    }

    std::string CheckMessage(const std::string& relative)
    {
        try
        {
            CheckPathCase(InResources(relative));
        }
        catch (const CException& e)
        {
            return e.what();
        }
        return "passed";
    }
};

TEST_F(CaseCheckerTest, ReportsTheFirstElementWhoseCaseDiffersFromTheDisk)
{
    struct Case
    {
        const char* mRequested;
        std::string mExpected;
    };
    const std::vector<Case> cases = {
        {"pics/Knob.png", "passed"},
        {"pics/knob.png", "Path " + InResources("pics/knob.png") + " doesn't have the right case: expected " +
                              InResources("pics/Knob.png")},
        // The folder fails first, before the file name is looked at.
        {"Pics/knob.png",
         "Path " + InResources("Pics") + " doesn't have the right case: expected " + InResources("pics")},
        // An entry of exactly the asked name wins over its case variants.
        {"both/knob.png", "passed"},
        {"both/Knob.png", "passed"},
        {"pics/none.png", "Internal error: path doesn't exist: " + InResources("pics/none.png")},
    };
    for (const Case& c : cases)
    {
        const std::string message = CheckMessage(c.mRequested);
        EXPECT_EQ(message.substr(0, c.mExpected.size()), c.mExpected) << c.mRequested;
    }
    EXPECT_TRUE(mLog.Contains("Path " + InResources("pics/knob.png") + " doesn't have the right case"))
        << mLog.All();
}

TEST_F(CaseCheckerTest, ChecksOncePerPathAndOnlyWhenSwitchedOn)
{
    CaseChecker checker;
    EXPECT_NO_THROW(checker.CheckPath(InResources("pics/knob.png"))) << "checking is off by default";
    EXPECT_EQ(checker.GetCheckedPathCount(), 0u);

    checker.SetCheckingOn(true);
    EXPECT_THROW(checker.CheckPath(InResources("pics/knob.png")), CException);
    EXPECT_EQ(checker.GetCheckedPathCount(), 0u) << "a failed path is checked again next time";
    checker.CheckPath(InResources("pics/Knob.png"));
    checker.CheckPath(InResources("pics/Knob.png"));
    EXPECT_EQ(checker.GetCheckedPathCount(), 1u);
    checker.Reset();
    EXPECT_EQ(checker.GetCheckedPathCount(), 0u);
}

// On a case-sensitive disk the wrongly cased name is not found at all: the
// image manager still says which file was meant, and with checking on it
// stops the load as the check would.
TEST_F(CaseCheckerTest, ImageLookupReportsANameThatDiffersOnlyInCase)
{
    QuenmarImageManager manager;
    std::string located;
    EXPECT_FALSE(manager.LocateImage("pics/knob.png", located, false, true));
    EXPECT_TRUE(mLog.Contains("Path " + InResources("pics/knob.png") +
                              " doesn't have the right case: expected " + InResources("pics/Knob.png")))
        << mLog.All();

    manager.SetCheckingOn(true);
    EXPECT_THROW(manager.LocateImage("pics/knob.png", located, false, true), CException);
    EXPECT_TRUE(manager.LocateImage("pics/Knob.png", located, false, true));
    EXPECT_EQ(located, mResources.string() + "/pics/Knob.png");
}

TEST_F(CaseCheckerTest, MissingFilesWithoutACaseVariantAreJustMissing)
{
    CaseChecker checker;
    checker.SetCheckingOn(true);
    EXPECT_FALSE(checker.ExplainMissing({InResources("pics/other.png"), InResources("nothing/Knob.png")}));
    EXPECT_FALSE(mLog.Contains("right case"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
