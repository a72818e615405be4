// The component previewer: the preview document composed from a component's
// text, its styles, the instrument's numeric constants and the file's
// aliases; previews built by a fresh builder into a target; and what the
// target says when the text cannot be shown.

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DebugTestSupport.h"
#include "Preset/IPresetManager.h"
#include "debug/Previewer/ComponentPreviewer.h"
#include "../Preset/QuietPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Debug::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;

/// The instrument as the previewer sees it: a main GUI with constants, and
/// new builders on request.
class PreviewPresets : public JuceQuenmarLib::Testing::QuietPresetManager
{
public:
    DeclarativeUI::UIBuilder* GetUIBuilder() const override { return mMain; }
    std::shared_ptr<DeclarativeUI::UIBuilder> CreateUIBuilder(unsigned, SmartComponent* root) override
    {
        ++mCreated;
        return std::make_shared<DebugTestBuilder>(root, this);
    }
    DeclarativeUI::UIBuilder* mMain = nullptr;
    int mCreated = 0;
};

class PreviewerTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    PreviewerTest()
    {
        mMainRoot.setBounds(0, 0, 400, 300);
        EXPECT_TRUE(mMain.BuildUI(WriteGui(mResources, R"(<gui syntax_version="1">
              <constants><double name="MARGIN" value="12"/></constants><components/></gui>)"),
                                  "", "", false, nullptr))
            << mMain.GetLastError();
        mPresets.mMain = &mMain;
        mTarget.setBounds(0, 0, 300, 200);
        // The GUI file the previews are built with, named after the module.
        std::ofstream(mResources / (mPreviewer.GetModuleName() + ComponentPreviewer::kGuiFileSuffix))
            << R"(<gui syntax_version="1"><components/></gui>)";
    }

    std::string Compose(const std::string& text, const ComponentPreviewer::StyleTexts& styles = {},
                        const StringConstants& aliases = {})
    {
        const std::string composed = mPreviewer.ComposePreviewText(text, styles, aliases);
        const std::string prefix = ComponentPreviewer::kPrefix;
        const std::string suffix = ComponentPreviewer::kSuffix;
        EXPECT_EQ(composed.substr(0, prefix.size()), prefix);
        EXPECT_EQ(composed.substr(composed.size() - suffix.size()), suffix);
        return composed.substr(prefix.size(), composed.size() - prefix.size() - suffix.size());
    }

    SmartComponent mMainRoot{"main"};
    DebugTestBuilder mMain{&mMainRoot};
    PreviewPresets mPresets;
    SmartComponent mTarget{"PreviewArea"};
    ComponentPreviewer mPreviewer{&mPresets, &mTarget};
};

TEST_F(PreviewerTest, ComposedTextInsertsCheckBoundsAndSubstitutesConstants)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"(<smartcomponent title="A" x="10" y="20"/>)",
         R"(<smartcomponent title="A" x="10" y="20" check-bounds="0"/>)"},
        {R"(<panel title="P"><smartcomponent title="C"/></panel>)",
         R"(<panel title="P" check-bounds="0"><smartcomponent title="C"/></panel>)"},
        {R"(<smartcomponent title="M" x="MARGIN+4" w="PW-MARGIN" h="PH"/>)",
         R"(<smartcomponent title="M" x="12+4" w="PW-12" h="PH" check-bounds="0"/>)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compose(c.text), c.expected) << c.text;
}

TEST_F(PreviewerTest, StylesExpandWithTheirParentsAfterTheirOwnAttributes)
{
    const ComponentPreviewer::StyleTexts styles = {
        R"(<predefined-style title="Big:Base" w="80" h="40"/>)",
        R"(<predefined-style title="Base" bg-color="FF202020"/>)",
        R"(<predefined-style title="Lone" text="hi"/>)",
    };
    EXPECT_EQ(Compose(R"(<smartcomponent title="A" predefined-style="Big"/>)", styles),
              R"(<smartcomponent title="A"  w="80" h="40" bg-color="FF202020" check-bounds="0"/>)");
    EXPECT_EQ(ComponentPreviewer::ExpandStyle("Lone", styles), R"( text="hi")");
    EXPECT_EQ(ComponentPreviewer::StripStyleElement(styles[0]), R"( w="80" h="40")");
}

TEST_F(PreviewerTest, StyleChainsThatLoopStop)
{
    const ComponentPreviewer::StyleTexts styles = {
        R"(<predefined-style title="A:B" a="1"/>)",
        R"(<predefined-style title="B:A" b="2"/>)",
        R"(<predefined-style title="Self:Self" s="3"/>)",
    };
    EXPECT_EQ(ComponentPreviewer::ExpandStyle("A", styles), R"( a="1" b="2")");
    EXPECT_EQ(ComponentPreviewer::ExpandStyle("Self", styles), R"( s="3")");
}

TEST_F(PreviewerTest, AliasesOfTheComponentsFileAreSubstituted)
{
    EXPECT_EQ(Compose(R"(<smartcomponent title="A" bg-color="BRAND"/>)", {}, {{"BRAND", "FF00BCFA"}}),
              R"(<smartcomponent title="A" bg-color="FF00BCFA" check-bounds="0"/>)");
    // Braced references, once the main GUI uses them; an unknown one is shown in the target.
    mMain.GetShared().SetSyntaxVersion(2);
    EXPECT_EQ(Compose(R"(<smartcomponent title="A" bg-color="${BRAND}"/>)", {}, {{"BRAND", "FF00BCFA"}}),
              R"(<smartcomponent title="A" bg-color="FF00BCFA" check-bounds="0"/>)");
    mPreviewer.Preview(R"(<smartcomponent title="A" bg-color="${MISSING}"/>)", {}, {});
    EXPECT_NE(mTarget.GetText().find("MISSING"), std::string::npos) << mTarget.GetText();
    EXPECT_EQ(mPresets.mCreated, 0);
}

TEST_F(PreviewerTest, APreviewIsBuiltCentredIntoTheTarget)
{
    mPreviewer.Preview(R"(<smartcomponent title="Tile" x="10" y="20" w="100" h="50" bg-color="FF0000FF"/>)",
                       {}, {});
    ASSERT_NE(mPreviewer.GetBuilder(), nullptr) << mTarget.GetText();
    SmartComponent* tile = mPreviewer.GetBuilder()->FindComponentByName("Tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getBounds(), juce::Rectangle<int>(100, 75, 100, 50)) << "centred in the 300 x 200 target";
    EXPECT_FALSE(tile->mCheckBounds);
    EXPECT_EQ(mTarget.GetText(), "");

    // A target laid out inside a larger parent keeps its place and size.
    SmartComponent parent("PreviewParent");
    parent.setBounds(0, 0, 800, 600);
    mTarget.setBounds(20, 10, 300, 200);
    parent.addAndMakeVisible(mTarget);
    mPreviewer.Preview(R"(<smartcomponent title="Tile" x="10" y="20" w="100" h="50"/>)", {}, {});
    ASSERT_NE(mPreviewer.GetBuilder(), nullptr) << mTarget.GetText();
    EXPECT_EQ(mTarget.getBounds(), juce::Rectangle<int>(20, 10, 300, 200));
    EXPECT_EQ(mPreviewer.GetBuilder()->FindComponentByName("Tile")->getBounds(),
              juce::Rectangle<int>(100, 75, 100, 50));
    parent.removeChildComponent(&mTarget);

    // The centring itself: x and y become center-x and center-y.
    std::unique_ptr<DeclarativeUI::GuiDocument> document =
        mPreviewer.ParsePreview(R"(<smartcomponent title="A" x="10" y="20"/>)", {}, {});
    ASSERT_NE(document, nullptr);
    ComponentPreviewer::CenterRoot(*document->GetRoot());
    const rapidxml::xml_node<>* element = document->GetRoot()->first_node();
    EXPECT_EQ(element->first_attribute("x"), nullptr);
    EXPECT_STREQ(element->first_attribute("center-x")->value(), "PW/2");
    EXPECT_STREQ(element->first_attribute("center-y")->value(), "PH/2");
}

TEST_F(PreviewerTest, WhatCannotBeShownIsSaidInTheTargetAndNothingOfTheLastPreviewStays)
{
    struct Case
    {
        const char* text;
        const char* shown;
        bool whole; // the message is the target's whole text
    };
    const Case cases[] = {
        {R"(no tag at all)", "No widget to show", true},
        {R"(<smartcomponent title="A"><oops></smartcomponent>)", "Failed to parse", false},
        {R"(<no-such-widget-tag title="A" x="0" y="0" w="10" h="10"/>)", ComponentPreviewer::kNotAvailable,
         true},
    };
    for (const Case& c : cases)
    {
        mPreviewer.Preview(R"(<smartcomponent title="Good" x="0" y="0" w="20" h="20"/>)", {}, {});
        ASSERT_NE(mTarget.FindChild("Good", true), nullptr) << mTarget.GetText();
        mPreviewer.Preview(c.text, {}, {});
        if (c.whole)
            EXPECT_EQ(mTarget.GetText(), c.shown) << c.text;
        else
            EXPECT_NE(mTarget.GetText().find(c.shown), std::string::npos)
                << c.text << " -> " << mTarget.GetText();
        EXPECT_EQ(mTarget.GetSmartChildCount(), 0u) << c.text;
        EXPECT_EQ(mPreviewer.GetBuilder(), nullptr) << c.text;
    }
    // An empty text changes nothing.
    mPreviewer.Preview("", {}, {});
    EXPECT_NE(mTarget.GetText().find(ComponentPreviewer::kNotAvailable), std::string::npos);

    // Clear drops the builder with the widgets it made.
    mPreviewer.Preview(R"(<smartcomponent title="Good" x="0" y="0" w="20" h="20"/>)", {}, {});
    ASSERT_NE(mPreviewer.GetBuilder(), nullptr) << mTarget.GetText();
    mPreviewer.Clear();
    EXPECT_EQ(mPreviewer.GetBuilder(), nullptr);
    EXPECT_EQ(mTarget.GetSmartChildCount(), 0u);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Debug::Testing
