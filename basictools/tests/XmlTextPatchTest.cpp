#include "xml/xml_tools.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestFolders.h"
#include "ExceptionTestSupport.h"

namespace
{

using namespace Quenmar;
using Quenmar::Testing::ReadWholeFile;
using Quenmar::Testing::TempFolder;
using Quenmar::Testing::ThrownMessage;

TEST(XmlTextPatchTest, AttributeSearchTriesTheTightestFormFirst)
{
    const std::string text = "<a title = \"first\" x=\"1\"/><b title=\"second\"/>";
    EXPECT_EQ(text.find("title=\""), xml_tools::FindAttributeInText(text, "title"));
    EXPECT_EQ(text.find("title = "), xml_tools::FindAttributeInText("<a title = \"first\"/>", "title"));
    EXPECT_EQ(std::nullopt, xml_tools::FindAttributeInText(text, "missing"));
    // A plain substring search: the tail of a longer name matches too.
    EXPECT_EQ(text.find("title=\"") + 2, xml_tools::FindAttributeInText(text, "tle"));

    EXPECT_EQ("second", ExtractDelimitedToken(text, "title", false));
    EXPECT_EQ("1", ExtractDelimitedToken(text, "x", false));
    EXPECT_EQ("font", ExtractDelimitedToken("<f src=\"font:12\"/>", "src", true));
    EXPECT_EQ("font:12", ExtractDelimitedToken("<f src=\"font:12\"/>", "src", false));
    EXPECT_EQ("open to the end", ExtractDelimitedToken("src=\"open to the end", "src", false));
    EXPECT_EQ("", ExtractDelimitedToken("", "src", false));
    EXPECT_EQ("", ExtractDelimitedToken("src=\"x\"", "", false));
    EXPECT_EQ("", ExtractDelimitedToken("src=\"x\"", "other", false));
}

TEST(XmlTextPatchTest, UpdateNodeInFileRewritesOnlyThatElement)
{
    TempFolder folder;
    const std::string before = "<?xml version=\"1.0\"?>\n"
                               "<!-- hand-written, kept as is -->\n"
                               "<rootnode>\n"
                               "    <panel title=\"main\"   width=\"10\">\n"
                               "        <knob title=\"cutoff\" x=\"1\"/>\n"
                               "        <knob title=\"res\" x=\"2\" />\n"
                               "    </panel>\n"
                               "    <knob title=\"volume\" x=\"3\"/>\n"
                               "</rootnode>\n";
    const std::string path = folder.Write("gui.xml", before);

    // The developer tool re-reads the element and edits it.
    auto edited =
        xml_tools::TextDocument::FromString("<panel title=\"main\" width=\"20\"><knob title=\"cutoff\" "
                                            "x=\"1\"/><knob title=\"res\" x=\"5\"/></panel>",
                                            false);
    std::size_t first = 0;
    std::size_t end = 0;
    xml_tools::FindNodeExtentInText(before, edited->GetRoot(), 0, first, end);
    EXPECT_EQ(before.find("<panel"), first);
    EXPECT_EQ(before.find("</panel>") + 8, end);

    ASSERT_TRUE(xml_tools::UpdateNodeInFile(path, edited->GetRoot()));
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<!-- hand-written, kept as is -->\n"
              "<rootnode>\n"
              "    <panel title=\"main\" width=\"20\">\n"
              "\t<knob title=\"cutoff\" x=\"1\"/>\n"
              "\t<knob title=\"res\" x=\"5\"/>\n"
              "</panel>\n"
              "    <knob title=\"volume\" x=\"3\"/>\n"
              "</rootnode>\n",
              ReadWholeFile(path));

    auto volume = xml_tools::TextDocument::FromString("<knob title=\"volume\" x=\"4\"/>", false);
    ASSERT_TRUE(xml_tools::UpdateNodeInFile(path, volume->GetRoot()));
    EXPECT_NE(std::string::npos,
              ReadWholeFile(path).find("    <knob title=\"volume\" x=\"4\"/>\n</rootnode>\n"));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder.Path()), {}));
}

TEST(XmlTextPatchTest, ElementsThatCannotBeLocatedLeaveTheFileAlone)
{
    TempFolder folder;
    const std::string content = "<rootnode>\n<knob title=\"a\"/>\n</rootnode>\n";
    const std::string path = folder.Write("gui.xml", content);
    auto untitled = xml_tools::TextDocument::FromString("<knob x=\"1\"/>", false);
    auto unknown = xml_tools::TextDocument::FromString("<knob title=\"zzz\"/>", false);
    EXPECT_FALSE(xml_tools::UpdateNodeInFile(path, untitled->GetRoot()));
    EXPECT_FALSE(xml_tools::UpdateNodeInFile(path, unknown->GetRoot()));
    EXPECT_FALSE(xml_tools::UpdateNodeInFile(folder.String() + "/missing.xml", unknown->GetRoot()));
    EXPECT_EQ(content, ReadWholeFile(path));

    std::size_t first = 7;
    std::size_t end = 9;
    xml_tools::FindNodeExtentInText(content, untitled->GetRoot(), 0, first, end);
    EXPECT_EQ(7u, first);
    EXPECT_EQ(9u, end);
}

TEST(XmlTextPatchTest, TextOnlyElementEndsAtItsClosingTag)
{
    const std::string text = "<r>\n<label title=\"t\">Hello</label>\n<knob/>\n</r>";
    auto label = xml_tools::TextDocument::FromString("<label title=\"t\">Bye</label>", false);
    std::size_t first = 0;
    std::size_t end = 0;
    xml_tools::FindNodeExtentInText(text, label->GetRoot(), 0, first, end);
    EXPECT_EQ(text.find("<label"), first);
    EXPECT_EQ(text.find("</label>") + 8, end);
}

TEST(XmlToolsTest, StandardAttributeNamesAndStyles)
{
    EXPECT_EQ("item", xml_tools::GetAttributeNameForId(0));
    EXPECT_EQ("path", xml_tools::GetAttributeNameForId(1));
    EXPECT_EQ("id", xml_tools::GetAttributeNameForId(2));
    EXPECT_EQ("name", xml_tools::GetAttributeNameForId(3));
    EXPECT_EQ("Attribute name not defined for id 4",
              ThrownMessage([] { xml_tools::GetAttributeNameForId(4); }));
    EXPECT_EQ("Attribute name not defined for id -1",
              ThrownMessage([] { xml_tools::GetAttributeNameForId(-1); }));

    auto document = xml_tools::TextDocument::FromString(
        "<r><predefined-style title=\"big\" predefined-style=\"x\"/><knob "
        "predefined-style=\"big\"/><plain/></r>",
        false);
    const xml_tools::Node* style = document->GetRoot()->first_node();
    EXPECT_EQ("big", xml_tools::GetStyleOrTitle(style));
    EXPECT_EQ("big", xml_tools::GetStyleOrTitle(style->next_sibling()));
    EXPECT_EQ("", xml_tools::GetStyleOrTitle(style->next_sibling()->next_sibling()));
    EXPECT_EQ("", xml_tools::GetStyleOrTitle(nullptr));
}

TEST(XmlToolsTest, CursorsWalkChildrenAndAttributesByName)
{
    auto document = xml_tools::TextDocument::FromString(
        "<r a=\"1\" b=\"2\" a=\"3\"><x i=\"1\"/><y/><x i=\"2\"/></r>", false);
    const xml_tools::Node* root = document->GetRoot();
    std::string seen;
    for (auto cursor = XMLUtils::FindChild(root, "x"); cursor; cursor.Advance())
        seen += cursor->first_attribute("i")->value();
    EXPECT_EQ("12", seen);
    int any = 0;
    for (auto cursor = XMLUtils::FindChild(root, ""); cursor; ++cursor)
        ++any;
    EXPECT_EQ(3, any);
    EXPECT_FALSE(XMLUtils::FindChild(root, "z"));

    seen.clear();
    for (auto cursor = XMLUtils::FirstAttributeNamed(root, "a"); cursor; cursor.Advance())
        seen += cursor->value();
    EXPECT_EQ("13", seen);
    EXPECT_STREQ("a", XMLUtils::FirstAttributeNamed(root, "").Get()->name());
}

} // namespace
