// The "lookandfeel" node: colours, numeric and text settings, look-and-feel
// files, the copying constructor, and what the application look-and-feel
// changes of its colour table.

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeBuilder/BuilderTestSupport.h"
#include "DeclarativeCore/SShared.h"
#include "graphics/AColour.h"
#include "graphics/LookAndFeel/ALookAndFeel.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "graphics/LookAndFeel/LookAndFeelTables.h"

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;
using ::testing::HasSubstr;

namespace
{

using Check = std::function<void(const BaseLookAndFeel&)>;

struct XmlCase
{
    const char* mWhat;
    const char* mChildren;
    /// Empty: the node applies; otherwise a part of the error text.
    const char* mError;
    Check mCheck;
};

juce::uint32 Argb(const juce::LookAndFeel& lookAndFeel, int id)
{
    return lookAndFeel.findColour(id).getARGB();
}

class LookAndFeelXmlTest : public ::testing::Test
{
protected:
    LookAndFeelXmlTest() { mShared.AddColourConstant("ACCENT", 0xFF123456, false); }

    /// Applies "<lookandfeel>children</lookandfeel>"; the error text, empty when none.
    std::string Apply(BaseLookAndFeel& lookAndFeel, const std::string& children)
    {
        mXml = std::make_unique<XmlText>("<lookandfeel>" + children + "</lookandfeel>");
        return ThrownText([&] { lookAndFeel.InitFromXML(&mXml->Root(), mShared); });
    }

    DeclarativeUI::SShared mShared;
    std::unique_ptr<XmlText> mXml;
};

// A component's look-and-feel: only the ten customisable colours, set on the
// look-and-feel itself.
TEST_F(LookAndFeelXmlTest, ComponentNodeCases)
{
    const std::vector<XmlCase> cases = {
        {"hex colour", "<colour name='popupmenu-bg' value='#102030'/>", "",
         [](const BaseLookAndFeel& l)
         { EXPECT_EQ(Argb(l, juce::PopupMenu::backgroundColourId), 0xFF102030u); }},
        {"colour constant", "<colour name='scrollbar-thumb' value='ACCENT'/>", "",
         [](const BaseLookAndFeel& l) { EXPECT_EQ(Argb(l, juce::ScrollBar::thumbColourId), 0xFF123456u); }},
        {"combo text drives three ids", "<colour name='combobox-text' value='FF00FF00'/>", "",
         [](const BaseLookAndFeel& l)
         {
             EXPECT_EQ(Argb(l, juce::ComboBox::textColourId), 0xFF00FF00u);
             EXPECT_EQ(Argb(l, juce::ComboBox::buttonColourId), 0xFF00FF00u);
             EXPECT_EQ(Argb(l, juce::ComboBox::arrowColourId), 0xFF00FF00u);
         }},
        {"separator", "<colour name='popupmenu-separator-color' value='red'/>", "",
         [](const BaseLookAndFeel& l)
         { EXPECT_EQ(Argb(l, LookAndFeelTables::kSeparatorColourId), juce::Colours::red.getARGB()); }},
        {"theme colour refused on a component",
         "<colour name='label-passive' value='red'/>",
         "Colour label-passive is not a part of the colors available for look'n'feel customization.",
         {}},
        {"colour without value",
         "<colour name='popupmenu-bg'/>",
         "Attribute (value) required not defined",
         {}},
        {"colour without name", "<colour value='red'/>", "Attribute (name) required not defined", {}},
        {"bad colour value", "<colour name='popupmenu-bg' value='nocolour'/>", "nocolour", {}},
        {"numeric setting", "<constants name='combo-roundedcorner' value='7.5'/>", "",
         [](const BaseLookAndFeel& l) { EXPECT_FLOAT_EQ(l.GetNumber("combo-roundedcorner"), 7.5f); }},
        {"numeric setting not a number", "<constants name='scrollbar-thumbindent' value='abc'/>", "",
         [](const BaseLookAndFeel& l) { EXPECT_FLOAT_EQ(l.GetNumber("scrollbar-thumbindent"), 0.0f); }},
        {"numeric setting taken literally", "<constants name='popupmenu-item-height' value='ACCENT'/>", "",
         [](const BaseLookAndFeel& l) { EXPECT_FLOAT_EQ(l.GetNumber("popupmenu-item-height"), 0.0f); }},
        {"unknown numeric setting",
         "<constants name='combo-size' value='3'/>",
         "Attribute combo-size not initialized on lookandfeel CTOR",
         {}},
        {"text setting", "<string name='popupmenu-tick-icon' value='&#xE905;'/>", "",
         [](const BaseLookAndFeel& l) { EXPECT_EQ(l.GetText("popupmenu-tick-icon"), "\xEE\xA4\x85"); }},
        {"unknown text setting",
         "<string name='popupmenu-arrow' value='x'/>",
         "Attribute popupmenu-arrow not initialized on lookandfeel string",
         {}},
        {"user toggle drawing", "<user_togglebutton/>", "",
         [](const BaseLookAndFeel& l) { EXPECT_FALSE(l.GetSettings().mStandardToggleDrawing); }},
        {"tags are case-sensitive",
         "<Colour name='popupmenu-bg' value='red'/>",
         "[XML] Invalid Node in LookAndFeel: Colour",
         {}},
        {"children before a failure stay applied",
         "<constants name='combo-txt-padding' value='9'/><bogus/><constants name='combo-txt-padding' "
         "value='1'/>",
         "Invalid Node in LookAndFeel: bogus",
         [](const BaseLookAndFeel& l) { EXPECT_FLOAT_EQ(l.GetNumber("combo-txt-padding"), 9.0f); }},
        {"xmlfile without filename", "<xmlfile/>", "Attribute (filename) required not defined", {}},
    };
    for (const XmlCase& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        BaseLookAndFeel lookAndFeel("component");
        const std::string error = Apply(lookAndFeel, test.mChildren);
        if (*test.mError == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_THAT(error, HasSubstr(test.mError));
        if (test.mCheck)
            test.mCheck(lookAndFeel);
    }
}

TEST_F(LookAndFeelXmlTest, DefaultsOfANewLookAndFeel)
{
    BaseLookAndFeel lookAndFeel("defaults");
    const BaseLookAndFeel::Settings& settings = lookAndFeel.GetSettings();
    EXPECT_TRUE(settings.mStandardToggleDrawing);
    EXPECT_EQ(settings.mNumbers.size(), 7u);
    EXPECT_FLOAT_EQ(lookAndFeel.GetNumber("combo-roundedcorner"), 5.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.GetNumber("combo-txt-padding"), 2.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.GetNumber("scrollbar-thumbindent"), 2.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.GetNumber("popupmenu-item-height"), 32.0f);
    EXPECT_EQ(settings.mTexts.size(), 2u);
    EXPECT_FLOAT_EQ(lookAndFeel.getPopupMenuFont().getHeight(), 14.0f);
    // Colours from the theme table and the fixed ones.
    EXPECT_EQ(Argb(lookAndFeel, juce::PopupMenu::backgroundColourId), 0xFF2E3033u);
    EXPECT_EQ(Argb(lookAndFeel, LookAndFeelTables::kSeparatorColourId), 0xFFF0F0F0u);
    EXPECT_EQ(Argb(lookAndFeel, juce::TextButton::textColourOnId), 0xFF99B9E7u);
    EXPECT_EQ(Argb(lookAndFeel, juce::TooltipWindow::outlineColourId), 0xFF9AE6FFu);
    EXPECT_EQ(Argb(lookAndFeel, juce::Slider::textBoxOutlineColourId), 0x00000000u);
}

// The application look-and-feel writes its colour table (any theme colour)
// and refreshes the customisable ids from it.
TEST_F(LookAndFeelXmlTest, ApplicationNodeChangesItsColourTable)
{
    ALookAndFeel lookAndFeel;
    EXPECT_EQ(Apply(lookAndFeel, "<colour name='combobox-text' value='#00FF00'/>"
                                 "<colour name='label-passive' value='ACCENT'/>"),
              "");
    EXPECT_EQ(Argb(lookAndFeel, juce::ComboBox::arrowColourId), 0xFF00FF00u);
    EXPECT_EQ(Argb(lookAndFeel, juce::ComboBox::buttonColourId), 0xFF00FF00u);
    EXPECT_EQ(lookAndFeel.GetColour("combobox-text").getARGB(), 0xFF00FF00u);
    EXPECT_EQ(lookAndFeel.GetColour("label-passive").getARGB(), 0xFF123456u);
    // The customisable ids follow the table even without a colour entry.
    EXPECT_EQ(Argb(lookAndFeel, juce::ComboBox::backgroundColourId), 0xFF050505u);

    EXPECT_THAT(Apply(lookAndFeel, "<colour name='no-such-colour' value='red'/>"),
                HasSubstr("Colour no-such-colour not defined."));
    // The library-wide table is no editor's.
    EXPECT_EQ(AColour::GetInstance().GetColour("combobox-text").getARGB(), 0xFFFFFFFFu);
}

// A part-way failure keeps the table entries already set, but the ids are
// refreshed only by the next complete call.
TEST_F(LookAndFeelXmlTest, ApplicationNodeFailingPartWay)
{
    ALookAndFeel lookAndFeel;
    EXPECT_THAT(Apply(lookAndFeel, "<colour name='popupmenu-bg' value='#010203'/><oops/>"),
                HasSubstr("Invalid Node in LookAndFeel: oops"));
    EXPECT_EQ(lookAndFeel.GetColour("popupmenu-bg").getARGB(), 0xFF010203u);
    EXPECT_EQ(Argb(lookAndFeel, juce::PopupMenu::backgroundColourId), 0xFF2E3033u);
    EXPECT_EQ(Apply(lookAndFeel, ""), "");
    EXPECT_EQ(Argb(lookAndFeel, juce::PopupMenu::backgroundColourId), 0xFF010203u);
}

TEST_F(LookAndFeelXmlTest, CopyTakesColoursAndSettingsOfItsSource)
{
    ALookAndFeel application;
    ASSERT_EQ(Apply(application, "<colour name='popupmenu-bg' value='#0A0B0C'/>"
                                 "<constants name='scrollbar-roundedcorner' value='4'/>"
                                 "<string name='popupmenu-submenu-icon' value='&gt;'/><user_togglebutton/>"),
              "");
    application.setColour(juce::TextEditor::textColourId, juce::Colours::orange);
    application.SetPopupMenuFont(juce::Font(21.0f));

    BaseLookAndFeel copy("panel", application);
    EXPECT_EQ(copy.GetName(), "panel");
    EXPECT_EQ(Argb(copy, juce::PopupMenu::backgroundColourId), 0xFF0A0B0Cu);
    EXPECT_EQ(Argb(copy, juce::TextEditor::textColourId), juce::Colours::orange.getARGB());
    EXPECT_FLOAT_EQ(copy.GetNumber("scrollbar-roundedcorner"), 4.0f);
    EXPECT_EQ(copy.GetText("popupmenu-submenu-icon"), ">");
    EXPECT_FALSE(copy.GetSettings().mStandardToggleDrawing);
    EXPECT_FLOAT_EQ(copy.getPopupMenuFont().getHeight(), 21.0f);
    EXPECT_EQ(&copy.GetResources(), &application.GetResources());

    // Its own colour entries change the copy only.
    ASSERT_EQ(Apply(copy, "<colour name='popupmenu-bg' value='#FFFFFF'/>"), "");
    EXPECT_EQ(Argb(copy, juce::PopupMenu::backgroundColourId), 0xFFFFFFFFu);
    EXPECT_EQ(Argb(application, juce::PopupMenu::backgroundColourId), 0xFF0A0B0Cu);

    // From a foreign look-and-feel: the 28 ids (black where it never set
    // one), defaults for the rest.
    juce::LookAndFeel_V4 foreign;
    BaseLookAndFeel fromForeign("other", foreign);
    EXPECT_EQ(Argb(fromForeign, juce::Slider::textBoxOutlineColourId),
              foreign.findColour(juce::Slider::textBoxOutlineColourId).getARGB());
    EXPECT_EQ(Argb(fromForeign, LookAndFeelTables::kSeparatorColourId), 0xFFF0F0F0u);
    EXPECT_TRUE(fromForeign.GetSettings().mStandardToggleDrawing);
}

TEST_F(LookAndFeelXmlTest, PopupMenuFontFollowsTheScale)
{
    BaseLookAndFeel lookAndFeel("scaled");
    const float base = lookAndFeel.GetTextFont().getHeight();
    lookAndFeel.ScalePopupMenuFont(1.5f);
    EXPECT_NEAR(lookAndFeel.getPopupMenuFont().getHeight(), base * 1.5f, 0.01f);
    lookAndFeel.ScalePopupMenuFont(0.0f);
    EXPECT_GE(lookAndFeel.getPopupMenuFont().getHeight(), 0.1f);
}

// Look-and-feel files: applied from the resource folders, nested, a missing
// one ignored, a cycle and a name that leaves the folders refused.
class LookAndFeelFileTest : public LookAndFeelXmlTest
{
protected:
    Quenmar::Testing::SingletonLogCapture mLog{kBuilderLogConfiguration};
    GuiFiles mFiles;
};

TEST_F(LookAndFeelFileTest, FilesAreAppliedAndNested)
{
    mFiles.Write("laf_inner.xml", "<rootnode><lookandfeel><constants name='combo-two-triangles' value='1'/>"
                                  "</lookandfeel></rootnode>");
    mFiles.Write("laf.xml", "<rootnode><lookandfeel><colour name='scrollbar-bg' value='#445566'/>"
                            "<xmlfile filename='laf_inner.xml'/></lookandfeel></rootnode>");
    ALookAndFeel lookAndFeel;
    ASSERT_EQ(Apply(lookAndFeel, "<xmlfile filename='laf.xml'/>"), "");
    EXPECT_EQ(Argb(lookAndFeel, juce::ScrollBar::backgroundColourId), 0xFF445566u);
    EXPECT_FLOAT_EQ(lookAndFeel.GetNumber("combo-two-triangles"), 1.0f);
    EXPECT_TRUE(mLog.HasMessage("Read xmlfilecomponent " + mFiles.Folder() + "laf.xml"));
}

TEST_F(LookAndFeelFileTest, FileErrors)
{
    mFiles.Write("noroot.xml", "<other><lookandfeel/></other>");
    mFiles.Write("self.xml",
                 "<rootnode><lookandfeel><xmlfile filename='self.xml'/></lookandfeel></rootnode>");
    mFiles.Write("empty.xml", "<rootnode/>");
    BaseLookAndFeel lookAndFeel("files");
    EXPECT_EQ(Apply(lookAndFeel, "<xmlfile filename='missing.xml'/>"), "");
    EXPECT_TRUE(mLog.HasMessage("Read xmlfilecomponent missing.xml"));
    EXPECT_EQ(Apply(lookAndFeel, "<xmlfile filename='empty.xml'/>"), "");
    EXPECT_THAT(Apply(lookAndFeel, "<xmlfile filename='noroot.xml'/>"),
                HasSubstr("Node (rootnode in file " + mFiles.Folder() + "noroot.xml) required not defined "));
    EXPECT_THAT(Apply(lookAndFeel, "<xmlfile filename='self.xml'/>"), HasSubstr("includes itself"));
    // Names that would leave the resource folders are refused (logged).
    EXPECT_EQ(Apply(lookAndFeel, "<xmlfile filename='../outside.xml'/>"), "");
    EXPECT_EQ(Apply(lookAndFeel, "<xmlfile filename='/etc/outside.xml'/>"), "");
    EXPECT_FALSE(mLog.HasMessage("Read xmlfilecomponent /etc/outside.xml"));
}

} // namespace
