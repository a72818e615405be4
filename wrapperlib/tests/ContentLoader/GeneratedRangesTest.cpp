#include "wrapperlib/tests/ContentLoader/DescriptionFixture.h"

namespace Quenmar::WrapperLib
{
namespace
{

using Testing::DescriptionFixture;

class GeneratedRangesTest : public DescriptionFixture
{
protected:
    using Texts = std::vector<std::string>;
    using Values = std::vector<int32_t>;

    /// Reads one parameter whose items are the given body; returns its list.
    const ItemList& ReadRange(const std::string& body)
    {
        const std::string vst = "<param name=\"p\">" + body + "</param>";
        EXPECT_EQ(Read(Description(vst)), ContentLoader::kRead) << body;
        return Param("p").GetItemList();
    }
};

TEST_F(GeneratedRangesTest, RangesGenerateTheirItems)
{
    struct Case
    {
        std::string body;
        Texts texts;
        Values values;
        std::string key;
    };
    const Case cases[] = {
        {"<item from=\"1\" to=\"4\" text=\"Voice \"/>",
         {"Voice 1", "Voice 2", "Voice 3", "Voice 4"},
         {0, 1, 2, 3},
         "__From1_To4_Voice "},
        {"<item from=\"10\" to=\"8\"/>", {"10", "9", "8"}, {0, 1, 2}, "__From10_To8"},
        {"<item from=\"1.5\" to=\"3\"/>", {"1", "2", "3"}, {0, 1, 2}, "__From1_To3"},
        {"<item from=\"0\" nb=\"5\" step=\"0.25\"/>",
         {"0", "0.25", "0.5", "0.75", "1"},
         {0, 1, 2, 3, 4},
         "__From0.000000_Step0.250000_Nb5"},
        {"<item from=\"1\" nb=\"3\" step=\"2\"/>", {"1", "3", "5"}, {0, 1, 2}, "__From1_Step2_Nb3"},
        {"<item from=\"0.5\" nb=\"2\"/>", {"0.5", "1.5"}, {0, 1}, "__From0.500000_Step1.000000_Nb2"},
        {"<item from=\"2*2\" nb=\"1+1\" first-processor-value=\"10\"/>",
         {"4", "5"},
         {10, 11},
         "__From4_Step1_Nb2"},
        {"<item from=\"0\" nb=\"0\"/>", {}, {}, "__From0_Step1_Nb0"},
        {"<item from=\"1\" nb=\"1000000\" step=\"1000\"/>", {}, {}, "__From1_Step1000_Nb1000000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        const ItemList& list = ReadRange(c.body);
        if (!c.texts.empty())
        {
            EXPECT_EQ(list.mItems, c.texts);
            EXPECT_EQ(list.mProcessorValues, c.values);
        }
        EXPECT_TRUE(list.mAutomaticValues);
        const auto& table = mLoader->GetParseContext().mItemLists;
        ASSERT_EQ(table.count(c.key), 1u) << "key " << c.key;
        EXPECT_EQ(table.at(c.key), &list);
    }
    // The last case: a million items, the largest range accepted, printed as floats.
    const ItemList& big = Param("p").GetItemList();
    ASSERT_EQ(big.Size(), 1000000u);
    EXPECT_EQ(big.mItems[1], "1001");
    EXPECT_EQ(big.mItems.back(), "9.99999e+08"); // 999,999,001 as a float, six digits
}

TEST_F(GeneratedRangesTest, EqualRangesShareOneList)
{
    const std::string vst =
        "<param name=\"a\"><item from=\"1\" to=\"16\" text=\"Ch \"/></param>"
        "<param name=\"b\"><item from=\"1\" to=\"16\" text=\"Ch \" first-processor-value=\"5\"/></param>"
        "<param name=\"c\"><item from=\"1\" to=\"16\"/></param>";
    ASSERT_EQ(Read(Description(vst)), ContentLoader::kRead);
    EXPECT_EQ(Param("a").mItemList, Param("b").mItemList);
    EXPECT_NE(Param("a").mItemList, Param("c").mItemList);           // another text: another range
    EXPECT_EQ(Param("b").GetItemList().mProcessorValues.front(), 0); // the stored list keeps its values

    // A named list of the same key is found as that range.
    const std::string named =
        "<item_list name=\"__From1_To2\"><item text=\"one\"/><item text=\"two\"/></item_list>";
    ASSERT_EQ(Read(Description("<param name=\"p\"><item from=\"1\" to=\"2\"/></param>", "", named)),
              ContentLoader::kRead);
    EXPECT_EQ(Param("p").GetItemList().mItems, (Texts{"one", "two"}));
}

TEST_F(GeneratedRangesTest, RangesInsideAListContinueItsNumbering)
{
    const std::string vst =
        "<param name=\"p\"><item text=\"Off\"/><item from=\"1\" to=\"3\"/><item text=\"All\"/></param>"
        "<param name=\"q\"><item from=\"1\" to=\"3\"/></param>"
        "<param name=\"r\"><item text=\"Off\"/><item from=\"1\" to=\"3\"/></param>";
    ASSERT_EQ(Read(Description(vst)), ContentLoader::kRead);
    EXPECT_EQ(Param("p").GetItemList().mItems, (Texts{"Off", "1", "2", "3", "All"}));
    EXPECT_EQ(Param("p").GetItemList().mProcessorValues, (Values{0, 1, 2, 3, 4}));
    // The range inside p was not kept under its key: q generated its own, which r then appends.
    EXPECT_EQ(Param("q").GetItemList().mProcessorValues, (Values{0, 1, 2}));
    EXPECT_EQ(Param("r").GetItemList().mItems, (Texts{"Off", "1", "2", "3"}));
    EXPECT_EQ(Param("r").GetItemList().mProcessorValues, (Values{0, 1, 2, 3}));
}

TEST_F(GeneratedRangesTest, RangeErrors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<item from=\"1\" to=\"4\" nb=\"0\"/>", "p: 'to' and 'nb' are mutually exclusive."},
        {"<item from=\"1\" to=\"4\" step=\"2\"/>",
         "p: 'to' and 'step' can't be used together. Use 'step' and 'nb' instead."},
        {"<item from=\"1\" step=\"2\"/>", "p: 'from' requires 'to' or 'nb'."},
        // A negative count would have become a huge allocation.
        {"<item from=\"1\" nb=\"-3\"/>", "p: 'nb' can't be negative: -3"},
        {"<item from=\"1\" nb=\"1000001\"/>",
         "p: a generated range can't have more than 1000000 items (1000001 asked)"},
        {"<item from=\"0\" to=\"5000000\"/>", "p: a generated range can't have more than 1000000 items"},
        {"<item from=\"1000000*1000000\" to=\"2\"/>", "p: 'from' out of range: 1000000*1000000"},
        {"<item from=\"X\" to=\"2\"/>", "X"},
        {"<item text=\"a\"/><item from=\"1\" nb=\"-1\"/>", "p: 'nb' can't be negative: -1"},
    };
    for (const auto& [body, message] : cases)
    {
        SCOPED_TRACE(body);
        ExpectReadError(Description("<param name=\"p\">" + body + "</param>"), message);
    }
    // In a named list the list's name is the one named.
    ExpectReadError(Description("", "", "<item_list name=\"L\"><item from=\"1\" nb=\"-2\"/></item_list>"),
                    "L: 'nb' can't be negative: -2");
}

} // namespace
} // namespace Quenmar::WrapperLib
