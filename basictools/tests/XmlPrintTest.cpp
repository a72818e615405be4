#include "xml/xml_tools.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <utf8.h>

#include "TestFolders.h"

namespace
{

using namespace Quenmar;
using Quenmar::Testing::ReadWholeFile;
using Quenmar::Testing::TempFolder;

/// A document with one element whose attribute "v" and text hold value.
std::string PrintedWithValue(const std::string& value)
{
    xml_tools::Document document;
    xml_tools::Node* root = xml_tools::NewDocument(&document);
    xml_tools::Node* item = xml_tools::AddChildNode(document, "item", root);
    xml_tools::AddAttribute(document, item, "v", value);
    item->value(document.allocate_string(value.c_str(), value.size() + 1), value.size());
    return xml_tools::PrintToString(item);
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(XmlPrintTest, NewDocumentSavesDeclarationAndEmptyRoot)
{
    TempFolder folder;
    xml_tools::Document document;
    ASSERT_NE(nullptr, xml_tools::NewDocument(&document));
    const std::string path = folder.String() + "/new.xml";
    ASSERT_TRUE(xml_tools::SaveDocument(path, &document));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode/>\n\n", ReadWholeFile(path));
    EXPECT_EQ(std::vector<std::string>{"new.xml"}, FilesIn(folder.Path()));

    EXPECT_EQ(nullptr, xml_tools::NewDocument(nullptr));
    EXPECT_FALSE(xml_tools::SaveDocument(path, nullptr));
    EXPECT_FALSE(xml_tools::SaveDocument(folder.String() + "/no/such/folder/x.xml", &document));
    EXPECT_EQ("", xml_tools::PrintToString(nullptr));
}

TEST(XmlPrintTest, EscapingOfTextsAndAttributes)
{
    struct Case
    {
        std::string value;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {"plain", "<item v=\"plain\">plain</item>\n"},
        {"a<b>&c", "<item v=\"a&lt;b&gt;&amp;c\">a&lt;b&gt;&amp;c</item>\n"},
        {"it's", "<item v=\"it's\">it&apos;s</item>\n"},
        {"say \"hi\"", "<item v='say \"hi\"'>say &quot;hi&quot;</item>\n"},
        {"both ' and \"", "<item v='both &apos; and \"'>both &apos; and &quot;</item>\n"},
        {"two\nlines", "<item v=\"two&#10;lines\">two&#10;lines</item>\n"},
        {"tab\there\r", "<item v=\"tab\there\r\">tab\there\r</item>\n"},
        {std::string("nul\0byte", 8), "<item v=\"nul&#0;byte\">nul&#0;byte</item>\n"},
        {"\xC3\xA9", "<item v=\"&#xe9;\">&#xe9;</item>\n"},
        {"\xE2\x82\xAC \xF0\x9F\x8E\xB9", "<item v=\"&#x20ac; &#x1f3b9;\">&#x20ac; &#x1f3b9;</item>\n"},
        {"\xF4\x8F\xBF\xBF", "<item v=\"&#x10ffff;\">&#x10ffff;</item>\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.printed, PrintedWithValue(c.value)) << c.value;
}

TEST(XmlPrintTest, MalformedUtf8StopsThePrinting)
{
    EXPECT_THROW(PrintedWithValue("bad \xFF byte"), utf8::invalid_utf8);
    EXPECT_THROW(PrintedWithValue("cut \xE2\x82"), utf8::not_enough_room);
    EXPECT_THROW(PrintedWithValue("overlong \xC0\xAF"), utf8::invalid_utf8);
    EXPECT_THROW(PrintedWithValue("surrogate \xED\xA0\x80"), utf8::invalid_code_point);
    EXPECT_THROW(PrintedWithValue("beyond \xF4\x90\x80\x80"), utf8::invalid_code_point);
}

TEST(XmlPrintTest, PrintedValuesReadBackUnchanged)
{
    const std::string value = "line one\nline \"two\" & 'three' <\xC3\xA9\xE2\x82\xAC>";
    const std::string printed = PrintedWithValue(value);
    auto document = xml_tools::TextDocument::FromString(printed, false);
    const xml_tools::Node* item = document->GetRoot();
    EXPECT_EQ(value, std::string(item->first_attribute("v")->value()));
    EXPECT_EQ(value, std::string(item->value(), item->value_size()));
    EXPECT_EQ(printed, xml_tools::PrintToString(item));
}

// "&#0;" reads as a NUL byte inside a value; the printed document must read
// again to the same value instead of ending at that byte.
TEST(XmlPrintTest, ValueWithNulByteReadsBackUnchanged)
{
    auto read = xml_tools::TextDocument::FromString("<item v=\"a&#0;b\">c&#0;d</item>", false);
    const xml_tools::Node* item = read->GetRoot();
    const xml_tools::Attribute* attribute = item->first_attribute("v");
    ASSERT_EQ(std::string("a\0b", 3), std::string(attribute->value(), attribute->value_size()));

    const std::string printed = xml_tools::PrintToString(item);
    auto again = xml_tools::TextDocument::FromString(printed, false);
    const xml_tools::Node* copy = again->GetRoot();
    const xml_tools::Attribute* copied = copy->first_attribute("v");
    EXPECT_EQ(std::string("a\0b", 3), std::string(copied->value(), copied->value_size()));
    EXPECT_EQ(std::string("c\0d", 3), std::string(copy->value(), copy->value_size()));
    EXPECT_EQ(printed, xml_tools::PrintToString(copy));
}

TEST(XmlPrintTest, IndentationFollowsTheTree)
{
    const std::string text = "<?xml version=\"1.0\"?>\n<!--top-->\n<rootnode>\n"
                             "<a x=\"1\"><b>text</b><c/><![CDATA[<raw & kept>]]></a>\n"
                             "<d>mixed<e/>tail</d>\n<?pi data?>\n</rootnode>\n";
    auto full = xml_tools::TextDocument::FromString(text, true);
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<!--top-->\n"
              "<rootnode>\n"
              "\t<a x=\"1\">\n"
              "\t\t<b>text</b>\n"
              "\t\t<c/>\n"
              "\t\t<![CDATA[<raw & kept>]]>\n"
              "\t</a>\n"
              "\t<d>\n"
              "\t\tmixed\n"
              "\t\t<e/>\n"
              "\t\ttail\n"
              "\t</d>\n"
              "\t<?pi data?>\n"
              "</rootnode>\n"
              "\n",
              xml_tools::PrintToString(&full->GetDocument()));
}

TEST(XmlPrintTest, FailedSaveLeavesTheOldFileWhole)
{
    TempFolder folder;
    const std::string path = folder.Write("keep.xml", "<rootnode old=\"1\"/>\n");
    xml_tools::Document document;
    xml_tools::Node* root = xml_tools::NewDocument(&document);
    xml_tools::AddAttribute(document, root, "bad", "\xFF");
    EXPECT_THROW(xml_tools::SaveDocument(path, &document), utf8::exception);
    EXPECT_EQ("<rootnode old=\"1\"/>\n", ReadWholeFile(path));
    EXPECT_EQ(std::vector<std::string>{"keep.xml"}, FilesIn(folder.Path()));

    // A successful save replaces the content and keeps the file's permissions.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    root->remove_all_attributes();
    xml_tools::AddAttribute(document, root, "new", "2");
    ASSERT_TRUE(xml_tools::SaveDocument(path, &document));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode new=\"2\"/>\n\n", ReadWholeFile(path));
    EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
              std::filesystem::status(path).permissions());
    EXPECT_EQ(std::vector<std::string>{"keep.xml"}, FilesIn(folder.Path()));
}

TEST(XmlPrintTest, SavingThroughALinkUpdatesItsTarget)
{
    TempFolder folder;
    const std::string target = folder.Write("target.xml", "old");
    const std::string link = folder.String() + "/link.xml";
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(xml_tools::WriteFileAtomically(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ("new", ReadWholeFile(target));
}

TEST(XmlPrintTest, WhatIsNotARegularFileIsNeverReplaced)
{
    TempFolder folder;
    const std::string fifo = folder.String() + "/fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string link = folder.String() + "/link.xml";
    std::filesystem::create_symlink(fifo, link);
    const std::string directory = folder.MakeFolder("folder.xml");
    for (const std::string& path : {fifo, link, directory})
    {
        const std::filesystem::file_type type = std::filesystem::symlink_status(path).type();
        std::error_code error;
        EXPECT_FALSE(xml_tools::WriteFileAtomically(path, "new", error)) << path;
        EXPECT_EQ(std::errc::invalid_argument, error) << path;
        EXPECT_EQ(type, std::filesystem::symlink_status(path).type()) << path;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ((std::vector<std::string>{"fifo", "folder.xml", "link.xml"}), FilesIn(folder.Path()));
}

TEST(XmlPrintTest, CopyNodeCopiesAttributesAndElementsButNoText)
{
    auto source = xml_tools::TextDocument::FromString(
        "<src a=\"1\" b=\"two\" a=\"3\">text<child c=\"x\"><grand/></child><other/></src>", false);
    xml_tools::Document document;
    xml_tools::Node* root = xml_tools::NewDocument(&document);
    xml_tools::Node* copy = nullptr;
    {
        const std::string name = "renamed"; // the copy must not point into this string
        copy = xml_tools::CopyNode(document, name, root, source->GetRoot());
    }
    source.reset();
    EXPECT_EQ("<renamed a=\"1\" b=\"two\" a=\"3\">\n\t<child c=\"x\">\n\t\t<grand/>\n\t</child>\n\t<other/>\n"
              "</renamed>\n",
              xml_tools::PrintToString(copy));
    EXPECT_EQ(root, copy->parent());
    EXPECT_EQ(nullptr, xml_tools::AddChildNode(document, "loose", nullptr)->parent());
}

} // namespace
