// Each editor's application look-and-feel: built from its GUI description's
// "lookandfeel" node, scaled with its resolution, inherited (and copied) by
// components with a "lookandfeel" child, and kept intact when another
// editor or a derived look-and-feel goes away.

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeBuilder/BuilderTestSupport.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "graphics/LookAndFeel/ALookAndFeel.h"
#include "graphics/LookAndFeel/LookAndFeelResources.h"

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;
using ::testing::HasSubstr;

namespace
{

/// One editor: a root component and the build of its description.
struct Editor
{
    explicit Editor(const std::string& name) : mRoot(name) { mRoot.setSize(400, 300); }

    bool Build(GuiFiles& files, const std::string& inner)
    {
        mBuilder = std::make_unique<TestBuilder>(&mRoot);
        const std::string path =
            files.Write(mRoot.getName().toStdString() + "_gui.xml", "<rootnode>" + inner + "</rootnode>");
        return mBuilder->BuildUI(path, "", "", false, nullptr);
    }

    ALookAndFeel& LookAndFeel() { return ALookAndFeel::For(mRoot); }

    DeclarativeUI::SmartComponent mRoot;
    std::unique_ptr<TestBuilder> mBuilder;
};

/// A tool window's look-and-feel derived from the application's.
class ToolLookAndFeel : public ALookAndFeel
{
};

class LookAndFeelEditorsTest : public ::testing::Test
{
protected:
    /// The library's instance, made when an editor looks for its default, goes
    /// with the test (the next use makes a fresh one).
    void TearDown() override { ALookAndFeel::Destroy(); }

    Quenmar::Testing::SingletonLogCapture mLog{kBuilderLogConfiguration};
    GuiFiles mFiles;
};

const std::string kComponents =
    "<components><component title='Panel' x='0' y='0' w='50' h='50'/></components>";

TEST_F(LookAndFeelEditorsTest, TheDescriptionNodeReachesTheEditorsLookAndFeel)
{
    Editor editor("main");
    ASSERT_TRUE(editor.Build(mFiles, "<lookandfeel><colour name='popupmenu-bg' value='#203040'/>"
                                     "<constants name='combo-roundedcorner' value='3'/></lookandfeel>" +
                                         kComponents))
        << editor.mBuilder->GetLastError();
    ALookAndFeel& lookAndFeel = editor.LookAndFeel();
    EXPECT_NE(&lookAndFeel, &ALookAndFeel::GetInstance()) << "each editor has its own";
    EXPECT_EQ(&editor.mRoot.getLookAndFeel(), &lookAndFeel);
    EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xFF203040u);
    EXPECT_FLOAT_EQ(lookAndFeel.GetNumber("combo-roundedcorner"), 3.0f);
    DeclarativeUI::SmartComponent* panel = editor.mBuilder->FindComponentByName("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(&panel->getLookAndFeel(), &lookAndFeel);
}

TEST_F(LookAndFeelEditorsTest, ABadNodeFailsTheBuild)
{
    Editor editor("bad");
    EXPECT_FALSE(
        editor.Build(mFiles, "<lookandfeel><colour name='nope' value='red'/></lookandfeel>" + kComponents));
    EXPECT_THAT(editor.mBuilder->GetLastError(), HasSubstr("Colour nope not defined."));
}

TEST_F(LookAndFeelEditorsTest, TheEditorsResolutionScalesItsMenuFont)
{
    Editor editor("scaled");
    ASSERT_TRUE(editor.Build(mFiles, "<resolutions><resolution name='50%' w='200' h='150'/>"
                                     "<resolution name='100%' w='400' h='300'/></resolutions>" +
                                         kComponents))
        << editor.mBuilder->GetLastError();
    editor.mBuilder->SetResolution("50%");
    ALookAndFeel& lookAndFeel = editor.LookAndFeel();
    EXPECT_NEAR(lookAndFeel.getPopupMenuFont().getHeight(), lookAndFeel.GetTextFont().getHeight() * 0.5f,
                0.01f);
    editor.mBuilder->SetResolution("100%");
    EXPECT_NEAR(lookAndFeel.getPopupMenuFont().getHeight(), lookAndFeel.GetTextFont().getHeight(), 0.01f);
}

TEST_F(LookAndFeelEditorsTest, AComponentNodeGivesAPrivateCopy)
{
    Editor editor("owner");
    ASSERT_TRUE(editor.Build(
        mFiles,
        "<lookandfeel><colour name='scrollbar-thumb' value='#0000FF'/></lookandfeel>"
        "<predefined-styles><predefined-style title='Styled'><lookandfeel>"
        "<colour name='combobox-bg' value='#00FF00'/></lookandfeel></predefined-style></predefined-styles>"
        "<components><component title='Panel' x='0' y='0' w='50' h='50'><lookandfeel>"
        "<colour name='popupmenu-bg' value='#FF0000'/><user_togglebutton/></lookandfeel>"
        "<component title='Inner' x='0' y='0' w='10' h='10'/></component>"
        "<component title='FromStyle' predefined-style='Styled' x='0' y='0' w='5' h='5'/></components>"))
        << editor.mBuilder->GetLastError();
    DeclarativeUI::SmartComponent* panel = editor.mBuilder->FindComponentByName("Panel");
    ASSERT_NE(panel, nullptr);
    auto* own = dynamic_cast<BaseLookAndFeel*>(&panel->getLookAndFeel());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetName(), "Panel");
    EXPECT_NE(own, &editor.LookAndFeel());
    EXPECT_EQ(own->findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(own->findColour(juce::ScrollBar::thumbColourId).getARGB(), 0xFF0000FFu)
        << "copied from the editor";
    EXPECT_FALSE(own->GetSettings().mStandardToggleDrawing);
    EXPECT_EQ(editor.LookAndFeel().findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xFF2E3033u);
    EXPECT_EQ(&editor.mBuilder->FindComponentByName("Inner")->getLookAndFeel(), own);
    EXPECT_EQ(&ALookAndFeel::For(*panel), &editor.LookAndFeel()) << "the application look-and-feel above";

    DeclarativeUI::SmartComponent* styled = editor.mBuilder->FindComponentByName("FromStyle");
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->getLookAndFeel().findColour(juce::ComboBox::backgroundColourId).getARGB(), 0xFF00FF00u);
}

TEST_F(LookAndFeelEditorsTest, APrivateCopyFollowsTheComponentsScale)
{
    Editor editor("scaledcopy");
    ASSERT_TRUE(editor.Build(mFiles, "<resolutions><resolution name='50%' w='200' h='150'/>"
                                     "<resolution name='100%' w='400' h='300'/></resolutions>"
                                     "<components><component title='Panel' x='0' y='0' w='100' h='100'>"
                                     "<lookandfeel/><component title='Inner' x='0' y='0' w='10' h='10'/>"
                                     "</component></components>"))
        << editor.mBuilder->GetLastError();
    editor.mBuilder->SetResolution("50%");
    DeclarativeUI::SmartComponent* panel = editor.mBuilder->FindComponentByName("Panel");
    ASSERT_NE(panel, nullptr);
    auto* own = dynamic_cast<BaseLookAndFeel*>(&panel->getLookAndFeel());
    ASSERT_NE(own, nullptr);
    EXPECT_NEAR(own->getPopupMenuFont().getHeight(),
                own->GetTextFont().getHeight() * panel->GetComponentScale(), 0.01f);
    EXPECT_FLOAT_EQ(panel->GetComponentScale(), 0.5f);
}

TEST_F(LookAndFeelEditorsTest, AComponentNodeRefusesThemeColours)
{
    Editor editor("strict");
    EXPECT_FALSE(editor.Build(mFiles,
                              "<components><component title='Panel' x='0' y='0' w='5' h='5'><lookandfeel>"
                              "<colour name='label-passive' value='red'/></lookandfeel></component>"
                              "</components>"));
    EXPECT_THAT(editor.mBuilder->GetLastError(),
                HasSubstr("Colour label-passive is not a part of the colors available for look'n'feel "
                          "customization."));
}

// Two editors and a destroyed derived look-and-feel: nothing of one reaches
// or ends the colours, scale and fonts of another.
TEST_F(LookAndFeelEditorsTest, EditorsKeepTheirOwnColoursScaleAndFonts)
{
    auto first = std::make_unique<Editor>("first");
    Editor second("second");
    ASSERT_TRUE(first->Build(mFiles, "<resolutions><resolution name='50%' w='200' h='150'/>"
                                     "<resolution name='100%' w='400' h='300'/></resolutions>"
                                     "<lookandfeel><colour name='label-passive' value='#111111'/>"
                                     "<colour name='popupmenu-bg' value='#111111'/></lookandfeel>" +
                                         kComponents));
    ASSERT_TRUE(second.Build(mFiles, "<resolutions><resolution name='100%' w='400' h='300'/></resolutions>"
                                     "<lookandfeel><colour name='label-passive' value='#222222'/>"
                                     "<colour name='popupmenu-bg' value='#222222'/></lookandfeel>" +
                                         kComponents));
    first->mBuilder->SetResolution("50%");
    second.mBuilder->SetResolution("100%");
    ALookAndFeel& secondLookAndFeel = second.LookAndFeel();
    EXPECT_EQ(first->LookAndFeel().GetColour("label-passive").getARGB(), 0xFF111111u);
    EXPECT_EQ(secondLookAndFeel.GetColour("label-passive").getARGB(), 0xFF222222u);
    const float secondMenuFont = secondLookAndFeel.getPopupMenuFont().getHeight();
    EXPECT_NEAR(first->LookAndFeel().getPopupMenuFont().getHeight(), secondMenuFont * 0.5f, 0.01f);

    // The font cache is one for all, and alive while anyone holds it.
    AFont& fonts = secondLookAndFeel.GetResources().GetFonts();
    EXPECT_EQ(&first->LookAndFeel().GetResources().GetFonts(), &fonts);
    const juce::Font symbol = secondLookAndFeel.GetSymbolFont();

    {
        ToolLookAndFeel tool;
        ASSERT_TRUE(tool.InitFromXML(nullptr, first->mBuilder->GetShared()));
        tool.GetResources().GetColours().SetColour("label-passive", juce::Colours::orange);
    }
    first.reset();

    EXPECT_EQ(secondLookAndFeel.GetColour("label-passive").getARGB(), 0xFF222222u);
    EXPECT_EQ(secondLookAndFeel.findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xFF222222u);
    EXPECT_FLOAT_EQ(secondLookAndFeel.getPopupMenuFont().getHeight(), secondMenuFont);
    EXPECT_EQ(&secondLookAndFeel.GetResources().GetFonts(), &fonts);
    EXPECT_EQ(LookAndFeelResources::SharedFontCache().get(), &fonts);
    EXPECT_EQ(fonts.GetFontName(secondLookAndFeel.GetSymbolFont()), fonts.GetFontName(symbol));
    // The library-wide colour table is untouched by every editor.
    EXPECT_EQ(AColour::GetInstance().GetColour("label-passive").getARGB(), 0xFF7AACDEu);
}

} // namespace
