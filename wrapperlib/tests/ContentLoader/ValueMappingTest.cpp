#include "wrapperlib/tests/ContentLoader/DescriptionFixture.h"

#include "error/CException.h"

namespace Quenmar::WrapperLib
{
namespace
{

using Testing::DescriptionFixture;

class ValueMappingTest : public DescriptionFixture
{
};

TEST_F(ValueMappingTest, MappingAttributesBuildTheParametersMapping)
{
    const std::string tables = "<mapping-table name=\"steps\" values=\"0, 2, 8\"/>"
                               "<constants><double name=\"TOP\" value=\"20000\"/></constants>";
    const std::string vst =
        "<param name=\"freq\" mapping-min=\"20\" mapping-max=\"TOP\"/>"
        "<param name=\"abs\" mapping=\"StToFreq\"/>"
        "<param name=\"prec\" mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"2\"/>"
        "<param name=\"fine\" mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"2\" "
        "mapping-precision-finetune=\"3\"/>"
        "<param name=\"fineAlone\" mapping-min=\"0\" mapping-max=\"1\" mapping-precision-finetune=\"3\"/>"
        "<param name=\"fineSame\" mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"1\" "
        "mapping-precision-finetune=\"-1\"/>"
        "<param name=\"table\" mapping-table=\"steps\" mapping-precision=\"1\" mapping-flipped=\"1\"/>"
        "<param name=\"flipped\" mapping=\"linear\" mapping-min=\"-1\" mapping-max=\"1\" "
        "mapping-flipped=\"true\"/>"
        "<param name=\"mapped\" mapping-min=\"0\" mapping-max=\"100\" defaultvalmapped=\"25\"/>"
        "<param name=\"tableMapped\" mapping-table=\"steps\" defaultvalmapped=\"2\"/>";
    ASSERT_EQ(Read(Description(vst, "", tables)), ContentLoader::kRead);

    const auto& freq = Param("freq").mMapping;
    EXPECT_EQ(freq.GetMinimum(), 20.0f);
    EXPECT_EQ(freq.GetMaximum(), 20000.0f);
    EXPECT_FLOAT_EQ(freq.NormalizedToValue(0.5f), 10010.0f); // linear
    EXPECT_TRUE(Param("abs").mMapping.IsAbsolute());
    EXPECT_EQ(Param("prec").mMapping.GetPrecision(), 2);
    EXPECT_EQ(Param("prec").mMapping.GetFineTunePrecision(), 2);
    EXPECT_EQ(Param("fine").mMapping.GetFineTunePrecision(), 3);
    EXPECT_EQ(Param("fineAlone").mMapping.GetPrecision(), -1);
    EXPECT_EQ(Param("fineAlone").mMapping.GetFineTunePrecision(), -1);
    EXPECT_EQ(Param("fineSame").mMapping.GetFineTunePrecision(), 1);
    const auto& table = Param("table").mMapping;
    EXPECT_EQ(table.GetMinimum(), 0.0f);
    EXPECT_EQ(table.GetMaximum(), 8.0f);
    EXPECT_EQ(table.GetPrecision(), 1);
    // A flipped mapping rises for the host; the engine side carries the flip.
    EXPECT_FALSE(table.IsReverse());
    EXPECT_EQ(Param("table").mEngineFlipped, 1);
    EXPECT_FLOAT_EQ(table.NormalizedToValue(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(table.NormalizedToValue(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(table.NormalizedToValue(1.0f), 8.0f);
    EXPECT_FALSE(Param("flipped").mMapping.IsReverse());
    EXPECT_EQ(Param("flipped").mEngineFlipped, 1);
    EXPECT_FLOAT_EQ(Param("flipped").mMapping.NormalizedToValue(0.0f), -1.0f);
    EXPECT_EQ(Param("freq").mEngineFlipped, 0);
    // The default in mapped units goes through the final mapping.
    EXPECT_FLOAT_EQ(Param("mapped").GetDefaultFloat(), 0.25f);
    EXPECT_FLOAT_EQ(Param("mapped").mResetValue, 0.25f);
    EXPECT_FLOAT_EQ(Param("tableMapped").GetDefaultFloat(), 0.5f);
}

TEST_F(ValueMappingTest, VersionedMappings)
{
    const std::string constants = "<constants><string name=\"V_NEW\" value=\"1.2.0\"/></constants>";
    const std::string vst =
        "<param name=\"p\">"
        "<mapping version=\"1.0.0\" mapping-min=\"0\" mapping-max=\"10\"/>"
        "<mapping version=\"1.0.0\" mapping-min=\"0\" mapping-max=\"15\"/>"
        "<mapping version=\"V_NEW\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"20\"/>"
        "</param>";
    ASSERT_EQ(Read(Description(vst, "", constants)), ContentLoader::kRead);
    const auto& versions = Param("p").mVersionedMappings;
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[0].first, (DescriptionVersion{1, 0, 0}));
    EXPECT_EQ(versions[2].first, (DescriptionVersion{1, 2, 0}));
    EXPECT_EQ(versions[0].second.GetMaximum(), 10.0f);
    EXPECT_EQ(Param("p").mMapping.GetMaximum(), 20.0f); // the highest version is current
    ASSERT_EQ(Descriptions().GetVersionedMappingParams().size(), 1u);
    EXPECT_EQ(Descriptions().GetVersionedMappingParams()[0]->mName, "p");
}

TEST_F(ValueMappingTest, MappingErrors)
{
    const std::string table = "<mapping-table name=\"t\" values=\"0, 1\"/>";
    const std::pair<std::string, std::string> cases[] = {
        {"<param name=\"p\" mapping-table=\"t\" mapping-max=\"3\"/>",
         "mapping-table is not compatible with mapping, mapping-min, and mapping-max."},
        {"<param name=\"p\" mapping-table=\"zz\"/>", "mapping-table 'zz' not found."},
        {"<param name=\"p\" mapping=\"linear\" mapping-min=\"0\"/>",
         "p: Attribute (mapping-max) required not defined"},
        {"<param name=\"p\" mapping-max=\"1\"/>", "p: Attribute (mapping-min) required not defined"},
        {"<param name=\"p\" mapping=\"Wobbly\" mapping-min=\"0\" mapping-max=\"1\"/>",
         "Potard Mapping not found Wobbly"},
        {"<param name=\"p\" mapping-min=\"0\" mapping-max=\"UNKNOWN\"/>", "UNKNOWN"},
        {"<param name=\"p\" mapping-min=\"0\" mapping-max=\"1/0\"/>",
         "p: mapping-max is not a finite number"},
        {"<param name=\"p\" mapping-min=\"0\" mapping-max=\"1\" mapping-flipped=\"yes\"/>",
         "required one of 0, false, 1, true instead of : yes"},
        {"<param name=\"p\" mapping-max=\"1\" mapping-min=\"0\"><mapping version=\"1.0.0\" mapping-max=\"2\" "
         "mapping-min=\"0\"/></param>",
         "p: can't have <mapping> child node if the param already has mapping attributes"},
        {"<param name=\"p\"><mapping version=\"1.0.0\"/></param>",
         "p: missing mapping info in <mapping> child node."},
        {"<param name=\"p\"><mapping mapping-min=\"0\" mapping-max=\"1\"/></param>",
         "p: Attribute (version) required not defined"},
        {"<param name=\"p\"><mapping version=\"1.2.0\" mapping-min=\"0\" mapping-max=\"1\"/>"
         "<mapping version=\"1.0.0\" mapping-min=\"0\" mapping-max=\"1\"/></param>",
         "Versionned mappings must be ordered by version number"},
        {"<param name=\"p\" mapping-min=\"0\" mapping-max=\"100\" defaultvalmapped=\"nan\"/>",
         "Param p: defaultvalmapped is not a number"},
    };
    for (const auto& [element, message] : cases)
    {
        SCOPED_TRACE(element);
        ExpectReadError(Description(element, "", table), message);
    }
}

TEST_F(ValueMappingTest, MappingsOutsideADescriptionFile)
{
    // A context without descriptions or loader still reads curves, never tables.
    ContentParseContext context(nullptr, nullptr);
    context.mArithmeticConstants["MAX"] = 4.0;
    xml_tools::Document document;
    std::string text =
        "<info mapping=\"linear\" mapping-min=\"1\" mapping-max=\"MAX\" mapping-precision=\"1\"/>";
    xml_tools::ParseText(document, text, false, "test");
    const auto mapping = ContentLoader::ReadMappingChildAttributes(document.first_node(), "info", context);
    ASSERT_TRUE(mapping.has_value());
    EXPECT_EQ(mapping->GetMaximum(), 4.0f);
    EXPECT_EQ(mapping->GetPrecision(), 1);

    xml_tools::Document other;
    std::string none = "<info unrelated=\"1\"/>";
    xml_tools::ParseText(other, none, false, "test");
    EXPECT_FALSE(ContentLoader::ReadMappingChildAttributes(other.first_node(), "info", context).has_value());

    xml_tools::Document tableDocument;
    std::string table = "<info mapping-table=\"t\"/>";
    xml_tools::ParseText(tableDocument, table, false, "test");
    EXPECT_THROW(ContentLoader::ReadMappingChildAttributes(tableDocument.first_node(), "info", context),
                 Quenmar::CException);
}

} // namespace
} // namespace Quenmar::WrapperLib
