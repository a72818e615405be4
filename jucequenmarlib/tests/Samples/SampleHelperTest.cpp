// The sample description reader over small description files.
#include "Samples/SampleHelper.h"

#include "Samples/SamplesLog.h"
#include "error/CException.h"

#include "basictools/tests/ObservedLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace Quenmar::JuceQuenmarLib;
using LogCapture = Quenmar::Testing::ObservedLogCapture<SamplesLog>;

// Instruments: 22 "Lumeris" (two entries, the first without samples),
// 15 "Velstrom" (an entry without samples), 26 "Decavox" and 5 "Tarvex" (none).
const std::string kDescription = R"(<?xml version="1.0"?>
<rootnode>
  <samplesmanager value="Lumeris" export-all="0"/>
  <samplesmanager value="Lumeris" export-all="1">
    <sample param="Osc1_Sample" preview="1" export-subfolder="oscillators"/>
    <sample param="Noise_Sample"/>
  </samplesmanager>
  <samplesmanager value="Velstrom" export-all="2"/>
</rootnode>
)";

struct ReadCase
{
    std::int32_t mInstrument;
    bool mFound;
    std::string mFolder;
    bool mExportAll;
    std::size_t mSamples;
    bool mLogsMissingEntry;
};

TEST(SampleHelperTest, ReadsTheEntriesOfTheInstrument)
{
    Quenmar::Testing::TempFolder folder;
    const std::string path = folder.Write("SamplesParameters.xml", kDescription);
    const std::vector<ReadCase> cases = {
        {22, true, "lumeris", true, 2, false},
        // An entry without samples and no later match: false, its fields kept.
        {15, false, "velstrom", true, 0, false},
        {26, false, "", false, 0, true},
        {5, false, "", false, 0, false},
        {200, false, "", false, 0, false},
    };
    for (const ReadCase& entry : cases)
    {
        SCOPED_TRACE(entry.mInstrument);
        LogCapture log;
        SampleDescription description;
        description.mSamples.push_back({"left over", 1});
        EXPECT_EQ(GetSampleHelper(entry.mInstrument, description, path), entry.mFound);
        EXPECT_EQ(description.mFolder, entry.mFolder);
        EXPECT_EQ(description.mExportAll, entry.mExportAll);
        EXPECT_EQ(description.mSamples.size(), entry.mSamples);
        EXPECT_EQ(description.mExportSubfolders.size(), entry.mSamples);
        EXPECT_EQ(log.Contains("The instrument Decavox V has samples but no samplesmanager node defined in "
                               "SamplesParameters.xml"),
                  entry.mLogsMissingEntry)
            << log.Count();
        EXPECT_EQ(log.Count(), entry.mLogsMissingEntry ? 1u : 0u);
    }
}

TEST(SampleHelperTest, SampleAttributesDefaultWhenAbsent)
{
    Quenmar::Testing::TempFolder folder;
    SampleDescription description;
    ASSERT_TRUE(GetSampleHelper(22, description, folder.Write("SamplesParameters.xml", kDescription)));
    EXPECT_EQ(description.mSamples[0].mParam, "Osc1_Sample");
    EXPECT_EQ(description.mSamples[0].mPreview, 1);
    EXPECT_EQ(description.mExportSubfolders[0], "oscillators");
    EXPECT_EQ(description.mSamples[1].mParam, "Noise_Sample");
    EXPECT_EQ(description.mSamples[1].mPreview, 0);
    EXPECT_EQ(description.mExportSubfolders[1], "");
}

TEST(SampleHelperTest, MissingFileIsLoggedAndBadFilesRaise)
{
    Quenmar::Testing::TempFolder folder;
    {
        LogCapture log;
        SampleDescription description;
        EXPECT_FALSE(GetSampleHelper(22, description, (folder.Path() / "absent.xml").string()));
        const LogCapture::Line line = log.Find("SamplesParameters.xml file not existing.");
        EXPECT_EQ(line.mCategory, "sample");
        EXPECT_EQ(line.mLevel, Quenmar::LogLevel::Error);
        EXPECT_EQ(line.mText.rfind("SampleHelper.cpp:", 0), 0u) << line.mText;
    }
    for (const std::string& content : {std::string("<rootnode><samplesmanager"), std::string("<other/>")})
    {
        SCOPED_TRACE(content);
        SampleDescription description;
        try
        {
            GetSampleHelper(22, description, folder.Write("SamplesParameters.xml", content));
            ADD_FAILURE() << "no exception";
        }
        catch (const Quenmar::CException& error)
        {
            EXPECT_EQ(std::string(error.what()).rfind("Node (rootnode) required not defined ", 0), 0u)
                << error.what();
        }
    }
}

TEST(SampleHelperTest, DescriptionLiesThreeLevelsAboveTheLibraryFolder)
{
    EXPECT_EQ(GetSamplesParametersPath("/home/dev/checkout/build/out/Tarvex3.so"),
              "/home/dev/jucequenmarlib/data/resources/samples/SamplesParameters.xml");
    EXPECT_TRUE(IsSampleUsingInstrument(60));
    EXPECT_FALSE(IsSampleUsingInstrument(5));
    // Row 0 has a samples manager's place but is no instrument: it uses no samples here.
    EXPECT_FALSE(IsSampleUsingInstrument(0));
}

// The checkout's own description reads cleanly, and this instrument, which
// plays no samples, has no entry and no complaint.
TEST(SampleHelperTest, TheCheckoutsDescriptionReadsAndNamesNoSampleOfThisInstrument)
{
    const std::string path =
        std::string(TARVEX_SOURCE_DIR) + "/jucequenmarlib/data/resources/samples/SamplesParameters.xml";
    LogCapture log;
    SampleDescription description;
    EXPECT_FALSE(GetSampleHelper(5, description, path));
    EXPECT_TRUE(description.mSamples.empty());
    EXPECT_EQ(log.Count(), 0u);
}

} // namespace
