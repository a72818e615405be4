// Writing an edited element back into its GUI file: only that element
// changes, an unchanged element leaves the file byte for byte, and every
// failure leaves the file whole.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basictools/tests/TestFolders.h"
#include "debug/WidgetEditorPanel/GuiElementWriter.h"
#include "xml/xml_tools.h"

using Quenmar::JuceQuenmarLib::Debug::GuiElementWriter;
using Outcome = GuiElementWriter::Outcome;

namespace
{

// Hand-written spacing, a comment with markup, a ">" inside a value, and an
// element followed by another on the same line.
constexpr const char* kGuiFile = R"(<?xml version="1.0" encoding="utf-8"?>
<gui>
  <predefined-styles>
    <predefined-style title="Knob" bg-color="FF101010"/>
  </predefined-styles>
  <components x="0" y="0" w="400" h="300">
    <!-- <smartcomponent title="Knob"/> an old draft -->
    <smartcomponent title="Panel" x="0"   y="0" w="200" h="100" text="a &gt; b">
      <knob title="Knob" x="10" y="10" w="40" h="40"/>
      <button title="Button" x="60" y="10" w="40" h="20"/>
    </smartcomponent><smartcomponent title="Next" x="0" y="100" w="10" h="10"/>
  </components>
</gui>
)";

class GuiElementWriterTest : public ::testing::Test
{
protected:
    GuiElementWriterTest() { mPath = mFolder.Write("gui_xml/panel.xml", kGuiFile); }

    GuiElementWriter::Result Save(const std::string& section, const std::string& text,
                                  const std::string& file = "gui_xml/panel.xml")
    {
        return GuiElementWriter::Save(mFolder.String() + "/", file, section, text);
    }
    std::string File() const { return Quenmar::xml_tools::ReadFileToString(mPath); }

    Quenmar::Testing::TempFolder mFolder;
    std::string mPath;
};

TEST_F(GuiElementWriterTest, UnchangedElementLeavesTheFileByteForByte)
{
    // The element as the editor prints it: other spacing, same content.
    const std::string printed =
        "<smartcomponent title=\"Panel\" x=\"0\" y=\"0\" w=\"200\" h=\"100\" text=\"a &gt; b\">\n"
        "\t<knob title=\"Knob\" x=\"10\" y=\"10\" w=\"40\" h=\"40\"/>\n"
        "\t<button title=\"Button\" x=\"60\" y=\"10\" w=\"40\" h=\"20\"/>\n"
        "</smartcomponent>\n";
    EXPECT_EQ(Save("components", printed).mOutcome, Outcome::kUnchanged);
    EXPECT_EQ(File(), kGuiFile);
    EXPECT_EQ(Save("predefined-styles", R"(<predefined-style title="Knob" bg-color="FF101010"/>)").mOutcome,
              Outcome::kUnchanged);
    EXPECT_EQ(File(), kGuiFile);
}

TEST_F(GuiElementWriterTest, EditReplacesOnlyThatElement)
{
    // A child removed: the old element's own end decides what is replaced,
    // so nothing of it is left behind and its neighbour on the line stays.
    const GuiElementWriter::Result result = Save(
        "components",
        R"(<smartcomponent title="Panel" x="5" y="0" w="200" h="100"><knob title="Knob" x="1" y="1" w="40" h="40"/></smartcomponent>)");
    ASSERT_EQ(result.mOutcome, Outcome::kWritten) << result.mError;
    const std::string text = File();
    EXPECT_NE(text.find("<smartcomponent title=\"Panel\" x=\"5\""), std::string::npos);
    EXPECT_EQ(text.find("title=\"Button\""), std::string::npos);
    EXPECT_NE(text.find("</smartcomponent><smartcomponent title=\"Next\""), std::string::npos);
    // The comment and the style of the same title are untouched.
    EXPECT_NE(text.find("<!-- <smartcomponent title=\"Knob\"/> an old draft -->"), std::string::npos);
    EXPECT_NE(text.find("<predefined-style title=\"Knob\" bg-color=\"FF101010\"/>"), std::string::npos);
    std::string copy = text;
    Quenmar::xml_tools::Document document;
    EXPECT_NO_THROW(document.parse<0>(copy.data()));

    // The knob inside the panel, found in the components, not the style.
    ASSERT_EQ(Save("components", R"(<knob title="Knob" x="2" y="2" w="40" h="40"/>)").mOutcome,
              Outcome::kWritten);
    EXPECT_NE(File().find("<knob title=\"Knob\" x=\"2\""), std::string::npos);
    EXPECT_NE(File().find("<predefined-style title=\"Knob\" bg-color=\"FF101010\"/>"), std::string::npos);
    ASSERT_EQ(Save("predefined-styles", R"(<predefined-style title="Knob" bg-color="FF202020"/>)").mOutcome,
              Outcome::kWritten);
    EXPECT_NE(File().find("<predefined-style title=\"Knob\" bg-color=\"FF202020\"/>"), std::string::npos);
    EXPECT_NE(File().find("<knob title=\"Knob\" x=\"2\""), std::string::npos);
}

TEST_F(GuiElementWriterTest, FailuresLeaveTheFileWhole)
{
    mFolder.Write("outside.xml", "<gui><components><a title=\"A\"/></components></gui>");
    mFolder.Write("gui_xml/open.xml", "<gui><components><a title=\"A\"><b/></components></gui>");
    const std::string absolute = mFolder.String() + "/gui_xml/panel.xml";
    struct FailureCase
    {
        const char* mName;
        std::string mFile;
        std::string mText;
    };
    const std::vector<FailureCase> cases = {
        {"text that is not XML", "gui_xml/panel.xml", R"(<smartcomponent title="Panel" x="1")"},
        {"no title", "gui_xml/panel.xml", R"(<smartcomponent x="1"/>)"},
        {"no element of that title", "gui_xml/panel.xml", R"(<smartcomponent title="Absent"/>)"},
        {"missing file", "gui_xml/absent.xml", R"(<smartcomponent title="Panel"/>)"},
        {"file outside the GUI folder", "../outside.xml", R"(<a title="A" x="1"/>)"},
        {"absolute path", absolute, R"(<smartcomponent title="Panel"/>)"},
        {"not a GUI file", "gui_xml/panel.txt", R"(<smartcomponent title="Panel"/>)"},
        {"element not closed in the file", "gui_xml/open.xml", R"(<a title="A" x="1"/>)"},
    };
    for (const FailureCase& c : cases)
    {
        const GuiElementWriter::Result result = Save("components", c.mText, c.mFile);
        EXPECT_EQ(result.mOutcome, Outcome::kFailed) << c.mName;
        EXPECT_FALSE(result.mError.empty()) << c.mName;
    }
    EXPECT_EQ(File(), kGuiFile);
    EXPECT_EQ(Quenmar::xml_tools::ReadFileToString(mFolder.String() + "/outside.xml"),
              "<gui><components><a title=\"A\"/></components></gui>");
}

TEST(GuiElementEndTest, EndsAfterTheMatchingCloseTag)
{
    struct EndCase
    {
        std::string mText;
        std::size_t mEnd;
    };
    const std::vector<EndCase> cases = {
        {"<a/>rest", 4},
        {"<a x=\"/>\"/>rest", 11},
        {"<a><b></b><!-- </a> --><c/></a>rest", 31},
        {"<a><![CDATA[</a>]]></a>rest", 23},
    };
    for (const EndCase& c : cases)
    {
        const std::optional<std::size_t> end = GuiElementWriter::FindElementEnd(c.mText, 0);
        ASSERT_TRUE(end.has_value()) << c.mText;
        EXPECT_EQ(*end, c.mEnd) << c.mText;
    }
    EXPECT_FALSE(GuiElementWriter::FindElementEnd("<a><b/>", 0).has_value());
    EXPECT_FALSE(GuiElementWriter::FindElementEnd("<a x=\"", 0).has_value());
}

} // namespace
