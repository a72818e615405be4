#include "xml/XMLReader.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SingletonLogCapture.h"
#include "TestFolders.h"
#include "ExceptionTestSupport.h"
#include "log/CLog.h"
#include "xml/xml_tools.h"

namespace
{

using namespace Quenmar;
using Quenmar::Testing::SingletonLogCapture;
using Quenmar::Testing::TempFolder;
using Quenmar::Testing::ThrownMessage;

std::string AttributeValue(const xml_tools::Node* node, const char* name)
{
    const xml_tools::Attribute* attribute = node->first_attribute(name);
    return attribute == nullptr ? "<absent>" : std::string(attribute->value(), attribute->value_size());
}

/// The library's log switched on, its lines recorded.
class XMLReaderTest : public ::testing::Test
{
protected:
    TempFolder mFolder;
    SingletonLogCapture mLog{"LogInRelease 1\nLogOutputColors 0\n"};
};

TEST_F(XMLReaderTest, ByteOrderMarkDeclarationAndCommentsDoNotHideTheRoot)
{
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<!-- generated -->\n<!DOCTYPE gui>\n<?tool run?>\n"
                             "<rootnode version=\"1.2.3\">\n\t<knob id=\"a\"/>\n</rootnode>\n"
                             "<rootnode version=\"ignored\"/>\n";
    const std::string plain = mFolder.Write("plain.xml", body);
    const std::string marked = mFolder.Write("marked.xml", "\xEF\xBB\xBF" + body);

    XMLReader plainReader(plain);
    XMLReader markedReader(marked);
    ASSERT_TRUE(plainReader.IsLoaded());
    ASSERT_TRUE(markedReader.IsLoaded());
    EXPECT_STREQ("rootnode", markedReader.GetRoot()->name());
    EXPECT_EQ("1.2.3", AttributeValue(markedReader.GetRoot(), "version"));
    EXPECT_EQ(xml_tools::PrintToString(plainReader.GetRoot()),
              xml_tools::PrintToString(markedReader.GetRoot()));
    EXPECT_EQ("<rootnode version=\"1.2.3\">\n\t<knob id=\"a\"/>\n</rootnode>\n",
              xml_tools::PrintToString(markedReader.GetRoot()));
    EXPECT_TRUE(mLog.Lines().empty());
}

TEST_F(XMLReaderTest, MissingEmptyAndRootlessFilesAreLoggedNotThrown)
{
    XMLReader missing(mFolder.String() + "/nothing.xml");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(nullptr, missing.GetRoot());
    EXPECT_EQ(1, mLog.LinesWith("XMLReader.cpp:"));
    EXPECT_EQ(1, mLog.LinesWith("[XMLReader]  File not found : " + mFolder.String() + "/nothing.xml"));

    XMLReader empty(mFolder.Write("empty.xml", ""));
    EXPECT_FALSE(empty.IsLoaded());
    EXPECT_EQ(1, mLog.LinesWith(" Error on opening XML file : " + mFolder.String() + "/empty.xml"));

    XMLReader rootless(mFolder.Write("rootless.xml", "<other/>"));
    EXPECT_FALSE(rootless.IsLoaded());
    EXPECT_EQ(1, mLog.LinesWith(" Error on opening XML file : " + mFolder.String() + "/rootless.xml"));
    EXPECT_EQ(3u, mLog.Lines().size());
    for (const auto& line : mLog.Lines())
        EXPECT_NE(std::string::npos, line.find("| gui         | error   | ")) << line;

    xml_tools::Document document;
    std::string text = "stale";
    EXPECT_FALSE(xml_tools::LoadDocument(mFolder.String() + "/empty.xml", document, text));
    EXPECT_EQ(nullptr, xml_tools::LoadRootNode(mFolder.String() + "/nothing.xml", document, text));
    EXPECT_EQ("", xml_tools::ReadFileToString(mFolder.String()));
    EXPECT_EQ("", xml_tools::ReadFileToString(std::wstring(L"/no/such/file.xml")));
}

TEST_F(XMLReaderTest, MalformedFileRaisesTheParseReport)
{
    const std::string path = mFolder.Write("bad.xml", "<rootnode><a b=c>text</a></rootnode>");
    EXPECT_EQ("Failed to parse file: " + path + "\nwith message: \"expected ' or \"\"\nat location: c>",
              ThrownMessage([&] { XMLReader reader(path); }));
}

TEST(XmlParseTest, EntitiesAndCharacterReferencesAreDecoded)
{
    auto document = xml_tools::TextDocument::FromString(
        "<rootnode e=\"&#233;\" h=\"&#x41;&#x20AC;\" five=\"&lt;&gt;&amp;&apos;&quot;\" unknown=\"&nbsp;\" "
        "single='say \"hi\"' double=\"it's\">a &amp; b</rootnode>",
        false);
    const xml_tools::Node* root = document->GetRoot();
    EXPECT_EQ("\xC3\xA9", AttributeValue(root, "e"));
    EXPECT_EQ("A\xE2\x82\xAC", AttributeValue(root, "h"));
    EXPECT_EQ("<>&'\"", AttributeValue(root, "five"));
    EXPECT_EQ("&nbsp;", AttributeValue(root, "unknown"));
    EXPECT_EQ("say \"hi\"", AttributeValue(root, "single"));
    EXPECT_EQ("it's", AttributeValue(root, "double"));
    EXPECT_EQ("a & b", std::string(root->value(), root->value_size()));

    EXPECT_EQ("Failed to parse file: <string>\nwith message: \"invalid numeric character entity\"\n"
              "at location: &#x110000;\"/>",
              ThrownMessage([] { xml_tools::TextDocument::FromString("<r a=\"&#x110000;\"/>", false); }));
}

TEST(XmlParseTest, WhitespaceIsKeptExactlyAndBlankRunsMakeNoNodes)
{
    auto document = xml_tools::TextDocument::FromString("<r>\n  <a>  two  spaces </a>\n  <b/>\n</r>", false);
    const xml_tools::Node* root = document->GetRoot();
    const xml_tools::Node* a = root->first_node();
    EXPECT_EQ(rapidxml::node_element, a->type());
    EXPECT_EQ("  two  spaces ", std::string(a->value(), a->value_size()));
    EXPECT_STREQ("b", a->next_sibling()->name());
    EXPECT_EQ(nullptr, a->next_sibling()->next_sibling());
}

TEST(XmlParseTest, OnlyTheFullModeChecksClosingTagsAndKeepsProlog)
{
    const std::string text = "<?xml version=\"1.0\"?><!--c--><rootnode><a></b></rootnode>";
    auto standard = xml_tools::TextDocument::FromString(text, false);
    EXPECT_STREQ("rootnode", standard->GetRoot()->name());
    EXPECT_STREQ("a", standard->GetRoot()->first_node()->name());

    EXPECT_EQ("Failed to parse file: <string>\nwith message: \"invalid closing tag name\"\nat location: >",
              ThrownMessage([&] { xml_tools::TextDocument::FromString(text, true); }));

    auto full = xml_tools::TextDocument::FromString("<?xml version=\"1.0\"?><!--c--><rootnode/>", true);
    // The root is the node after the declaration: here the comment.
    EXPECT_EQ(rapidxml::node_comment, full->GetRoot()->type());
    EXPECT_EQ(rapidxml::node_element, full->GetRoot()->next_sibling()->type());
    EXPECT_EQ(nullptr, xml_tools::TextDocument::FromString("", false)->GetRoot());
}

TEST(XmlParseTest, ErrorExcerptStopsAtLengthLineFeedOrTagEnd)
{
    const std::string longTail = "<r a=" + std::string(300, 'x');
    EXPECT_EQ("Failed to parse file: <string>\nwith message: \"expected ' or \"\"\nat location: " +
                  std::string(100, 'x'),
              ThrownMessage([&] { xml_tools::TextDocument::FromString(longTail, false); }));
    EXPECT_EQ("Failed to parse file: <string>\nwith message: \"expected ' or \"\"\nat location: ab>",
              ThrownMessage([] { xml_tools::TextDocument::FromString("<r a=ab>more text", false); }));
    EXPECT_EQ("Failed to parse file: <string>\nwith message: \"expected ' or \"\"\nat location: ab",
              ThrownMessage([] { xml_tools::TextDocument::FromString("<r a=ab\n>", false); }));
    EXPECT_EQ("Failed to parse file: <string>\nwith message: \"unexpected end of data\"\nat location: ",
              ThrownMessage([] { xml_tools::TextDocument::FromString("<r>", false); }));
}

TEST(XmlParseTest, TextDocumentFromFileKeepsTheOldObjectWhenNothingIsRead)
{
    TempFolder folder;
    std::unique_ptr<xml_tools::TextDocument> document = xml_tools::TextDocument::FromString("<old/>", false);
    const std::wstring missing = L"/no/such/file.xml";
    EXPECT_FALSE(xml_tools::TextDocument::FromFile(missing, document));
    EXPECT_STREQ("old", document->GetRoot()->name());

    const std::string path = folder.Write("new.xml", "<?xml version=\"1.0\"?><new a=\"\xC3\xA9\"/>");
    EXPECT_TRUE(xml_tools::TextDocument::FromFile(std::wstring(path.begin(), path.end()), document));
    EXPECT_STREQ("new", document->GetRoot()->name());

    // Backslashes of the path become slashes in the report.
    const std::string odd = folder.Write("bad\\name.xml", "<r a=b/>");
    EXPECT_EQ("Failed to parse file: " + folder.String() +
                  "/bad/name.xml\nwith message: \"expected ' or \"\"\n"
                  "at location: b/>",
              ThrownMessage(
                  [&]
                  { xml_tools::TextDocument::FromFile(std::wstring(odd.begin(), odd.end()), document); }));
    EXPECT_STREQ("new", document->GetRoot()->name());
}

} // namespace
