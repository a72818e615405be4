// GUI sub-files: component files, constants files, style and template files,
// the syntax-version check, and files that include each other.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BuilderTestSupport.h"

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;
using ::testing::HasSubstr;

namespace
{

class GuiFilesTest : public ::testing::Test
{
protected:
    GuiFilesTest() { mRoot.setSize(400, 300); }

    /// Builds main_gui.xml with the given components (and other root children).
    bool BuildMain(const std::string& inner, std::uint32_t slot = 0, const std::string& rootAttributes = {})
    {
        mBuilder = std::make_unique<TestBuilder>(&mRoot, slot);
        const std::string path =
            mFiles.Write("main_gui.xml", "<rootnode" + rootAttributes + ">" + inner + "</rootnode>");
        return mBuilder->BuildUI(path, "", "", false, nullptr);
    }

    Quenmar::Testing::SingletonLogCapture mLog{kBuilderLogConfiguration};
    GuiFiles mFiles;
    DeclarativeUI::SmartComponent mRoot{"root"};
    std::unique_ptr<TestBuilder> mBuilder;
};

TEST_F(GuiFilesTest, FileComponentWithoutAttributesAddsToTheParent)
{
    mFiles.Write(
        "sub.xml",
        "<rootnode><constants><double name='FromSub' value='7'/></constants>"
        "<predefined-styles><predefined-style title='SubStyle' x='0' y='0' w='33' h='5'/></predefined-styles>"
        "<components><component title='Inner' predefined-style='SubStyle'/></components>"
        "</rootnode>");
    ASSERT_TRUE(BuildMain("<components><xmlfile_component title='Wrap' filename='sub.xml'/></components>"))
        << mBuilder->GetLastError();
    DeclarativeUI::SmartComponent* inner = mBuilder->FindComponentByName("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getParentComponent(), &mRoot);
    EXPECT_EQ(inner->getWidth(), 33);
    EXPECT_EQ(mBuilder->FindComponentByName("Wrap"), nullptr);
    // The file's constants stay, its styles do not.
    EXPECT_EQ(mBuilder->GetShared().GetDoubleConstants().at("FromSub"), 7.0);
    EXPECT_EQ(mBuilder->GetShared().GetStyles().count("SubStyle"), 0u);
}

TEST_F(GuiFilesTest, FileComponentWithAttributesGetsAWrapper)
{
    mFiles.Write("sub.xml", "<rootnode><components x='0' y='0' w='100' h='100'><component title='Inner' "
                            "x='0' y='0' w='10' h='10'/></components></rootnode>");
    ASSERT_TRUE(BuildMain("<components><xmlfile_component title='Wrap' filename='sub.xml'/></components>"))
        << mBuilder->GetLastError();
    DeclarativeUI::SmartComponent* wrapper = mBuilder->FindComponentByName("Wrap");
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(mBuilder->FindComponentByName("Inner")->getParentComponent(), wrapper);
}

TEST_F(GuiFilesTest, AStyleOfAFileIsUnknownAfterIt)
{
    mFiles.Write("sub.xml", "<rootnode><predefined-styles><predefined-style title='SubStyle' w='33'/>"
                            "</predefined-styles><components/></rootnode>");
    EXPECT_FALSE(
        BuildMain("<components><xmlfile_component title='Wrap' filename='sub.xml'/>"
                  "<component title='After' predefined-style='SubStyle' w='10' h='10'/></components>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Style SubStyle not existing"));
}

TEST_F(GuiFilesTest, SubFileErrors)
{
    mFiles.Write("v2.xml", "<rootnode syntax_version='2'><components/></rootnode>");
    mFiles.Write("notemplates.xml", "<rootnode><constants/></rootnode>");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<components><xmlfile_component title='W' filename='v2.xml'/></components>",
         "The file has an incompatible syntax version.\n  main_gui.xml uses version 1.\n  v2.xml uses "
         "version "
         "2.\n"},
        {"<components><xmlfile_component title='W' filename='missing.xml'><component/></xmlfile_component>"
         "</components>",
         "XML File component W Should not have children"},
        {"<components><xmlfile_component title='W' filename='missing.xml'/></components>",
         "template-xml-file: File missing.xml not found"},
        {"<predefined-styles><predef-xml-file filename='nope.xml'/></predefined-styles><components/>",
         "template-xml-file: File nope.xml not found"},
        {"<templates><template-xml-file filename='notemplates.xml'/></templates><components/>",
         "template-xml-file: No node templates found"},
        {"<components><xmlfile_component filename='v2.xml'/></components>",
         "Attribute (title) required not defined"},
    };
    for (const auto& [inner, error] : cases)
    {
        EXPECT_FALSE(BuildMain(inner)) << inner;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(error)) << inner;
    }
}

TEST_F(GuiFilesTest, ASecondarySlotGetsPlaceholders)
{
    mFiles.Write("gui_xml/gui-macro-generated.xml",
                 "<rootnode><components><component title='Macro' x='0' y='0' w='10' h='10'/>"
                 "</components></rootnode>");
    mFiles.Write("gui_xml/gui-toolbar-generated.xml",
                 "<rootnode><components><component title='Bar' x='0' y='0' w='10' "
                 "h='10'/></components><actions><bogus title='b'/></actions></rootnode>");
    const std::string inner =
        "<components><xmlfile_component title='M' filename='gui_xml/gui-macro-generated.xml'/>"
        "<xmlfile_component title='T' filename='gui_xml/gui-toolbar-generated.xml'/></components>";
    ASSERT_TRUE(BuildMain(inner, 1)) << mBuilder->GetLastError();
    EXPECT_EQ(mBuilder->FindComponentByName("Macro"), nullptr);
    EXPECT_EQ(mBuilder->FindComponentByName("M"), nullptr);
    EXPECT_NE(mRoot.FindChild("M", false), nullptr);
    EXPECT_NE(mBuilder->FindComponentByName("Bar"), nullptr);

    // The main editor builds both files, and so meets the toolbar's actions.
    DeclarativeUI::SmartComponent root2("root2");
    root2.setSize(400, 300);
    TestBuilder main(&root2, 0);
    EXPECT_FALSE(main.BuildUI(mFiles.Folder() + "main_gui.xml", "", "", false, nullptr));
    EXPECT_NE(main.FindComponentByName("Macro"), nullptr);
    EXPECT_THAT(main.GetLastError(), HasSubstr("Actions - Node not existing bogus"));
}

/// Files that include each other would recurse until the stack runs out:
/// each kind of loading element is refused, naming the files.
TEST_F(GuiFilesTest, FilesIncludingEachOtherAreRefused)
{
    mFiles.Write("a.xml", "<rootnode><components><xmlfile_component title='B' filename='b.xml'/></components>"
                          "</rootnode>");
    mFiles.Write("b.xml", "<rootnode><components><xmlfile_component title='A' filename='a.xml'/></components>"
                          "</rootnode>");
    mFiles.Write("c1.xml", "<rootnode><constants><xmlfile filename='c2.xml'/></constants></rootnode>");
    mFiles.Write("c2.xml", "<rootnode><constants><xmlfile filename='c1.xml'/></constants></rootnode>");
    mFiles.Write("r1.xml", "<rootnode><resolutions><xmlfile filename='r1.xml'/></resolutions></rootnode>");
    mFiles.Write("s1.xml",
                 "<rootnode><predefined-styles><predef-xml-file filename='s2.xml'/></predefined-styles>"
                 "</rootnode>");
    mFiles.Write("s2.xml",
                 "<rootnode><predefined-styles><predef-xml-file filename='s1.xml'/></predefined-styles>"
                 "</rootnode>");
    mFiles.Write("t1.xml",
                 "<rootnode><templates><template-xml-file filename='t1.xml'/></templates></rootnode>");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<components><xmlfile_component title='A' filename='a.xml'/></components>",
         "a.xml includes itself: "},
        {"<components><xmlfile_component title='Me' filename='main_gui.xml'/></components>",
         "main_gui.xml includes itself: "},
        {"<constants><xmlfile filename='c1.xml'/></constants><components/>", "c1.xml includes itself: "},
        {"<resolutions><xmlfile filename='r1.xml'/></resolutions><components/>", "r1.xml includes itself: "},
        {"<predefined-styles><predef-xml-file filename='s1.xml'/></predefined-styles><components/>",
         "s1.xml includes itself: "},
        {"<templates><template-xml-file filename='t1.xml'/></templates><components/>",
         "t1.xml includes itself: "},
    };
    for (const auto& [inner, error] : cases)
    {
        EXPECT_FALSE(BuildMain(inner)) << inner;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(error)) << inner;
        EXPECT_GE(mLog.LinesWith(error), 2) << "logged when refused, and as the build's error";
    }
    // The chain names every file on the way.
    BuildMain("<components><xmlfile_component title='A' filename='a.xml'/></components>");
    const std::string folder = std::filesystem::weakly_canonical(mFiles.Folder()).string();
    EXPECT_THAT(mBuilder->GetLastError(),
                HasSubstr(folder + "/a.xml -> " + folder + "/b.xml -> " + folder + "/a.xml"));
}

TEST_F(GuiFilesTest, NestingDeeperThanTheLimitIsRefused)
{
    // f1 includes f2 ... each a different file; the main file is the first.
    constexpr int kFiles = 20;
    for (int i = 1; i <= kFiles; ++i)
        mFiles.Write("f" + std::to_string(i) + ".xml",
                     "<rootnode><components><component title='C" + std::to_string(i) +
                         "' x='0' y='0' w='10' h='10'/>" +
                         (i < kFiles
                              ? "<xmlfile_component title='X' filename='f" + std::to_string(i + 1) + ".xml'/>"
                              : std::string()) +
                         "</components></rootnode>");
    EXPECT_FALSE(BuildMain("<components><xmlfile_component title='X' filename='f1.xml'/></components>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("f16.xml is nested more than 16 files deep"));
    EXPECT_NE(mBuilder->FindComponentByName("C15"), nullptr);
    EXPECT_EQ(mBuilder->FindComponentByName("C16"), nullptr);

    // Fifteen files below the main one are accepted.
    mFiles.Write(
        "f15.xml",
        "<rootnode><components><component title='C15' x='0' y='0' w='10' h='10'/></components></rootnode>");
    DeclarativeUI::SmartComponent root2("root2");
    root2.setSize(400, 300);
    TestBuilder builder(&root2);
    EXPECT_TRUE(builder.BuildUI(mFiles.Folder() + "main_gui.xml", "", "", false, nullptr))
        << builder.GetLastError();
}

TEST_F(GuiFilesTest, TheSameFileTwiceSideBySideIsNoCycle)
{
    mFiles.Write("row.xml", "<rootnode syntax_version='2'><components><component title='R${N}' x='0' y='0' "
                            "w='10' h='10'/></components></rootnode>");
    ASSERT_TRUE(BuildMain(
        "<components>"
        "<for src='N' in='a,b'><xmlfile_component title='X' filename='row.xml'/></for></components>",
        0, " syntax_version='2'"))
        << mBuilder->GetLastError();
    EXPECT_NE(mBuilder->FindComponentByName("Ra"), nullptr);
    EXPECT_NE(mBuilder->FindComponentByName("Rb"), nullptr);
}

TEST_F(GuiFilesTest, TemplateFilesAreReadWhereTheyStandAmongTheTemplates)
{
    // The file derives from the template declared before it and declares an
    // id that a later template of the main file declares again.
    mFiles.Write("tpl.xml", "<rootnode syntax_version='2'><templates>"
                            "<template id='big:base' size='40'/>"
                            "<template id='other'><component title='FromFile' x='0' y='0' w='1' h='1'/>"
                            "</template></templates></rootnode>");
    ASSERT_TRUE(BuildMain("<templates><template id='base'><attribute name='size' type='index' default='10'/>"
                          "<component title='B${size}' x='0' y='0' w='10' h='10'/></template>"
                          "<template-xml-file filename='tpl.xml'/>"
                          "<template id='other'><component title='FromMain' x='0' y='0' w='1' h='1'/>"
                          "</template></templates>"
                          "<components><template:big/><template:other/></components>",
                          0, " syntax_version='2'"))
        << mBuilder->GetLastError();
    EXPECT_NE(mBuilder->FindComponentByName("B40"), nullptr);
    EXPECT_NE(mBuilder->FindComponentByName("FromFile"), nullptr);
    EXPECT_EQ(mBuilder->FindComponentByName("FromMain"), nullptr);

    // In a file component, its own templates go after it, those of the
    // template files it names stay.
    mFiles.Write("sub.xml", "<rootnode syntax_version='2'><templates><template-xml-file filename='tpl2.xml'/>"
                            "<template id='own'><component title='Own' x='0' y='0' w='1' h='1'/></template>"
                            "</templates><components><template:own/></components></rootnode>");
    mFiles.Write("tpl2.xml", "<rootnode syntax_version='2'><templates><template id='shared'>"
                             "<component title='Shared' x='0' y='0' w='1' h='1'/></template></templates>"
                             "</rootnode>");
    ASSERT_TRUE(BuildMain("<components><xmlfile_component title='S' filename='sub.xml'/>"
                          "<template:shared/></components>",
                          0, " syntax_version='2'"))
        << mBuilder->GetLastError();
    EXPECT_NE(mBuilder->FindComponentByName("Own"), nullptr);
    EXPECT_NE(mBuilder->FindComponentByName("Shared"), nullptr);
    EXPECT_EQ(mBuilder->GetShared().GetComponentTemplates().count("own"), 0u);
}

TEST_F(GuiFilesTest, TemplatesOfAFileAreGoneAfterIt)
{
    mFiles.Write("tpl.xml", "<rootnode syntax_version='2'><templates><template id='knob'><component "
                            "title='T${n}' x='0' y='0' w='10' h='10'/>"
                            "<attribute name='n' type='string'/></template></templates></rootnode>");
    ASSERT_TRUE(BuildMain("<templates><template-xml-file filename='tpl.xml'/></templates>"
                          "<components><template:knob n='1'/></components>",
                          0, " syntax_version='2'"))
        << mBuilder->GetLastError();
    EXPECT_NE(mBuilder->FindComponentByName("T1"), nullptr);
}

} // namespace
