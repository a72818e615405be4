// Finding a component's element in the GUI files: directly, inside loops,
// and in the files that "xmlfile_component" elements name; the product's own
// GUI files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "Editor/Builder/GuiNodeFinder.h"
#include "xml/xml_tools.h"

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace
{

class GuiNodeFinderTest : public ::testing::Test
{
protected:
    GuiNodeFinderTest()
    {
        mShared.SetSyntaxVersion(2);
        mFiles.Write("main_gui.xml", "<rootnode syntax_version='2'><components>"
                                     "<smartcomponent title='Direct'/>"
                                     "<smartcomponent title='Filter:Cutoff'/>"
                                     "<for src='i' from='1' to='4'><smartcomponent title='Knob_${i}'/></for>"
                                     "<xmlfile_component title='A' filename='a.xml'/>"
                                     "<xmlfile_component title='NoFile'/>"
                                     "</components></rootnode>");
        mFiles.Write("a.xml", "<rootnode><components><smartcomponent title='InA'/>"
                              "<xmlfile_component title='B' filename='b.xml'/></components></rootnode>");
        mFiles.Write("b.xml",
                     "<rootnode><components><smartcomponent title='InB'/>"
                     "<xmlfile_component title='Loop' filename='loop.xml'/></components></rootnode>");
        mFiles.Write("loop.xml",
                     "<rootnode><components><xmlfile_component title='Again' filename='loop.xml'/>"
                     "</components></rootnode>");
    }

    DeclarativeUI::GuiNodeLocation Find(const std::string& title, const std::string& section = "components")
    {
        return DeclarativeUI::FindNodeInGuiFiles(mFiles.Folder(), "main_gui.xml", title, section, mHolder,
                                                 mShared, false, true);
    }

    GuiFiles mFiles;
    DeclarativeUI::SShared mShared;
    std::unique_ptr<Quenmar::xml_tools::TextDocument> mHolder;
};

TEST_F(GuiNodeFinderTest, FoundInTheMainFile)
{
    DeclarativeUI::GuiNodeLocation direct = Find("Direct");
    ASSERT_NE(direct.mNode, nullptr);
    EXPECT_EQ(direct.mFileName, "main_gui.xml");
    EXPECT_TRUE(direct.mLoopValues.empty());

    DeclarativeUI::GuiNodeLocation filter = Find("Filter");
    ASSERT_NE(filter.mNode, nullptr);
    EXPECT_STREQ(filter.mNode->first_attribute("title")->value(), "Filter:Cutoff");
}

TEST_F(GuiNodeFinderTest, FoundInsideALoop)
{
    DeclarativeUI::GuiNodeLocation knob = Find("Knob_3");
    ASSERT_NE(knob.mNode, nullptr);
    EXPECT_THAT(knob.mLoopValues, ElementsAre(Pair("i", "3")));
    EXPECT_EQ(mShared.GetStringConstants().count("i"), 0u);
    EXPECT_EQ(mShared.GetDoubleConstants().count("i"), 0u);
    EXPECT_EQ(Find("Knob_5").mNode, nullptr);
}

TEST_F(GuiNodeFinderTest, FoundInFilesBelow)
{
    DeclarativeUI::GuiNodeLocation inA = Find("InA");
    ASSERT_NE(inA.mNode, nullptr);
    EXPECT_EQ(inA.mFileName, "a.xml");
    DeclarativeUI::GuiNodeLocation inB = Find("InB");
    ASSERT_NE(inB.mNode, nullptr);
    EXPECT_EQ(inB.mFileName, "b.xml");
    // The holder owns the document the element lives in.
    EXPECT_STREQ(inB.mNode->first_attribute("title")->value(), "InB");
    // A file that names itself ends the descent instead of recursing.
    EXPECT_EQ(Find("Nowhere").mNode, nullptr);
}

TEST_F(GuiNodeFinderTest, FilesWithoutRootnodeGiveNothing)
{
    mFiles.Write("odd.xml", "<other><components><smartcomponent title='X'/></components></other>");
    EXPECT_EQ(DeclarativeUI::FindNodeInGuiFiles(mFiles.Folder(), "odd.xml", "X", "components", mHolder,
                                                mShared, false, true)
                  .mNode,
              nullptr);
    EXPECT_EQ(DeclarativeUI::FindNodeInGuiFiles(mFiles.Folder(), "absent.xml", "X", "components", mHolder,
                                                mShared, false, true)
                  .mNode,
              nullptr);
}

/// The title of the first titled element of a GUI file's components.
std::string FirstTitleIn(const std::string& path)
{
    std::unique_ptr<Quenmar::xml_tools::TextDocument> document =
        Quenmar::xml_tools::TextDocument::FromString(Quenmar::xml_tools::ReadFileToString(path), false);
    rapidxml::xml_node<>* rootnode = document->GetDocument().first_node("rootnode");
    if (rootnode == nullptr || rootnode->first_node("components") == nullptr)
        return {};
    for (rapidxml::xml_node<>* element :
         DeclarativeUI::FindNodesByName(rootnode->first_node("components"), "components"))
        for (rapidxml::xml_node<>* child = element->first_node(); child != nullptr;
             child = child->next_sibling())
            if (const rapidxml::xml_attribute<>* title = child->first_attribute("title"))
                return title->value();
    return {};
}

TEST(ProductGuiFilesTest, EveryComponentFileOfTheProductsGuiIsSearched)
{
    const std::string folder = std::string(TARVEX_SOURCE_DIR) + "/resources/";
    const std::string mainFile = "Tarvex3_gui.xml";
    DeclarativeUI::SShared registry;
    std::unique_ptr<Quenmar::xml_tools::TextDocument> holder;

    DeclarativeUI::GuiNodeLocation panel = DeclarativeUI::FindNodeInGuiFiles(
        folder, mainFile, "Panel", "components", holder, registry, false, true);
    ASSERT_NE(panel.mNode, nullptr) << "the main file's own components";
    EXPECT_EQ(panel.mFileName, mainFile);

    std::vector<std::string> files;
    rapidxml::xml_node<>* components = holder->GetDocument().first_node("rootnode")->first_node("components");
    for (rapidxml::xml_node<>* include : DeclarativeUI::FindNodesByName(components, "xmlfile_component"))
        files.emplace_back(include->first_attribute("filename")->value());
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
    {
        const std::string title = FirstTitleIn(folder + file);
        ASSERT_FALSE(title.empty()) << file;
        DeclarativeUI::GuiNodeLocation found = DeclarativeUI::FindNodeInGuiFiles(
            folder, mainFile, title, "components", holder, registry, false, true);
        ASSERT_NE(found.mNode, nullptr) << title << " in " << file;
        EXPECT_EQ(found.mFileName, file) << title;
    }
}

} // namespace
