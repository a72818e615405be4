#include "ActionTestSupport.h"

#include "resources/Resources.h"
#include "wrapperlib/src/actions/XMLDataLoader.h"
#include "wrapperlib/tests/Params/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace
{

class XMLDataLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSource = MakeParamId(0, mInstrument.AddDiscrete("Algorithm", {"A", "B", "C", "D"}));
        mDest = MakeParamId(0, mInstrument.AddData("Matrix", 6));
        mContinuous = MakeParamId(0, mInstrument.AddFloat("Level"));
        mFrontEnd.SetSlotInstrument(0, mInstrument);
        for (int i = 0; i < 4; ++i)
            mPaths.push_back(mFolder.Write("algo" + std::to_string(i) + ".xml", "<rootnode/>"));
    }

    std::string Children(int count) const
    {
        std::string children;
        for (int i = 0; i < count; ++i)
            children += "<child path='" + mPaths[static_cast<size_t>(i)] + "'/>";
        return children;
    }

    std::unique_ptr<XMLDataLoader> Create(const std::string& xml)
    {
        XmlFixture fixture(xml);
        ActionRegistry registry = MakeRegistry();
        return XMLDataLoader::Create(fixture.Root(), "xml_data_loader", ResolverOf(mFrontEnd), &mFrontEnd,
                                     registry);
    }

    std::unique_ptr<XMLDataLoader> CreateDefault()
    {
        return Create("<xml_data_loader src='Algorithm' dest='Matrix'>" + Children(4) + "</xml_data_loader>");
    }

    std::vector<uint8_t> MatrixBytes() const
    {
        const ParamBytes bytes = mFrontEnd.GetParamData(mDest);
        return std::vector<uint8_t>(bytes.first, bytes.first + bytes.second);
    }

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    TempFolder mFolder;
    std::vector<std::string> mPaths;
    ParamId mSource, mDest, mContinuous;
};

TEST_F(XMLDataLoaderTest, WritesTheSelectedMatrix)
{
    mFolder.Write("algo1.xml", "<rootnode><dest id='0'><src id='1'/><src id='6'/></dest>"
                               "<other/><dest id='1'><src id='1'/></dest></rootnode>");
    mFolder.Write("algo3.xml", "<rootnode><dest id='7'><src id='6'/></dest></rootnode>");
    auto loader = CreateDefault();
    mFrontEnd.Edit(mSource, 0.49f); // 4 x 0.49 = 1.96: index 1
    EXPECT_THAT(MatrixBytes(), ElementsAre(0x61, 0, 0, 0, 0, 0));
    mFrontEnd.Edit(mSource, 1.0f); // clamped to index 3: bit 47
    EXPECT_THAT(MatrixBytes(), ElementsAre(0, 0, 0, 0, 0, 0x80));
    EXPECT_EQ(mFrontEnd.WritesTo(mDest).back().origin, 2);
}

TEST_F(XMLDataLoaderTest, PairsOutsideTheMatrixRejectTheFile)
{
    LogCapture log;
    auto loader = CreateDefault();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<rootnode><dest id='8'><src id='1'/></dest></rootnode>", "dest 8, src 1"},
        {"<rootnode><dest id='2'><src id='7'/></dest></rootnode>", "dest 2, src 7"},
        {"<rootnode><dest id='2'><src id='0'/></dest></rootnode>", "dest 2, src 0"},
        {"<rootnode><dest id='-1'><src id='1'/></dest></rootnode>", "dest -1, src 1"},
        {"<rootnode><dest id='2000000000'><src id='6'/></dest></rootnode>", "dest 2000000000, src 6"},
    };
    float value = 0.0f;
    for (const auto& [xml, pair] : cases)
    {
        mFolder.Write("algo2.xml", xml);
        mFrontEnd.mWrites.clear();
        log.Clear();
        value = value == 0.5f ? 0.6f : 0.5f; // a new value each time, still index 2
        mFrontEnd.Edit(mSource, value);
        EXPECT_TRUE(mFrontEnd.WritesTo(mDest).empty()) << xml;
        EXPECT_TRUE(log.Contains("[XML] Error on parse XML data file " + mPaths[2] + " : ")) << log.All();
        EXPECT_TRUE(log.Contains(pair)) << log.All();
    }
}

TEST_F(XMLDataLoaderTest, BadFilesAreLoggedAndWriteNothing)
{
    LogCapture log;
    auto loader = CreateDefault();
    struct Case
    {
        std::string content;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"<rootnode><dest id='x'><src id='1'/></dest></rootnode>", "invalid stoi argument"},
        {"<rootnode><dest id='99999999999'><src id='1'/></dest></rootnode>", "stoi argument out of range"},
        {"<other/>", " Error on opening XML file : algorithm = "},
        {"<rootnode><dest", " Error on opening XML file : algorithm = "},
    };
    float value = 0.0f;
    for (const Case& c : cases)
    {
        mFolder.Write("algo2.xml", c.content);
        mFrontEnd.mWrites.clear();
        log.Clear();
        value = value == 0.5f ? 0.6f : 0.5f;
        mFrontEnd.Edit(mSource, value);
        EXPECT_TRUE(mFrontEnd.WritesTo(mDest).empty()) << c.content;
        EXPECT_TRUE(log.Contains(c.message)) << c.content << "\n" << log.All();
    }
    // A "dest" or "src" without id ends the load silently.
    mFolder.Write("algo2.xml", "<rootnode><dest><src id='1'/></dest></rootnode>");
    mFrontEnd.mWrites.clear();
    log.Clear();
    mFrontEnd.Edit(mSource, 0.55f);
    EXPECT_TRUE(mFrontEnd.WritesTo(mDest).empty());
    EXPECT_TRUE(log.Lines().empty()) << log.All();
    // A file that disappeared after creation.
    std::filesystem::remove(mPaths[0]);
    mFrontEnd.Edit(mSource, 0.0f);
    EXPECT_TRUE(log.Contains("[XML] Error on parse algorithm file " + mPaths[0]));
}

TEST_F(XMLDataLoaderTest, TheSameValueTwiceReadsTheFileOnce)
{
    mFolder.Write("algo1.xml", "<rootnode><dest id='0'><src id='1'/></dest></rootnode>");
    auto loader = CreateDefault();
    mFrontEnd.Edit(mSource, 0.3f);
    ASSERT_EQ(mFrontEnd.WritesTo(mDest).size(), 1u);
    // The parameter is unchanged, but its listeners hear of it again.
    mFrontEnd.mNotifier.NotifyListeners(mSource, ParamValue(0.3f), 0);
    mFolder.Write("algo1.xml", "<rootnode><dest id='1'><src id='1'/></dest></rootnode>");
    mFrontEnd.mNotifier.NotifyListeners(mSource, ParamValue(0.3f), 0);
    EXPECT_EQ(mFrontEnd.WritesTo(mDest).size(), 1u);
    EXPECT_THAT(MatrixBytes(), ElementsAre(1, 0, 0, 0, 0, 0));
}

TEST_F(XMLDataLoaderTest, CreationErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<xml_data_loader src='Level' dest='Matrix'/>", "[XMLDataLoader] SrcParam must be discrete: Level"},
        {"<xml_data_loader dest='Matrix'/>", "[XMLDataLoader] SrcParam must be discrete: "},
        {"<xml_data_loader src='Algorithm' dest='Matrix'><item path='x'/></xml_data_loader>",
         "[XMLDataLoader] Unknown node item"},
        {"<xml_data_loader src='Algorithm' dest='Matrix'><child/></xml_data_loader>",
         "Attribute (path) required not defined"},
        {"<xml_data_loader src='Algorithm' dest='Matrix'>" + Children(3) +
             "<child path='/no/such/file.xml'/></xml_data_loader>",
         "[XMLDataLoader] Number of child:  3 != Numbers of param values: 4"},
    };
    for (const auto& [xml, error] : cases)
        EXPECT_THAT(ThrownText([&] { Create(xml); }), StartsWith(error)) << xml;
}

} // namespace
