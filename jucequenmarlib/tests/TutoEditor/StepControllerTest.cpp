// A tutorial step read from its element and written back: the older
// attributes converted, the lists, texts, zones and signals, and zone
// numbers that survive any GUI scale.

#include "debug/TutoEditor/StepController.h"

#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"
#include "basictools/tests/SingletonLogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{
namespace
{

using ::testing::ElementsAre;

/// The printed element without its indentation.
std::string Compact(const xml_tools::Node* node)
{
    std::string text = xml_tools::PrintToString(node);
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\t'; }),
               text.end());
    return text;
}

class StepControllerTest : public ::testing::Test
{
protected:
    /// The step of the one screen element of text.
    StepController& Read(const std::string& screen, TutoZoneSelection* selection = nullptr)
    {
        mText = "<rootnode>" + screen + "</rootnode>";
        mDocument.clear();
        mDocument.parse<0>(mText.data());
        mStep = std::make_unique<StepController>(7, mDocument.first_node()->first_node("screen"), selection);
        return *mStep;
    }
    /// The element after writing the step back.
    std::string Written()
    {
        mStep->WriteComponentsAndListeners(mDocument);
        return Compact(mStep->mScreen);
    }

    Quenmar::Testing::SingletonLogCapture mLog;
    std::string mText;
    xml_tools::Document mDocument;
    std::unique_ptr<StepController> mStep;
};

TEST_F(StepControllerTest, OlderAttributesAreReadAndWrittenInTheCurrentForm)
{
    const struct
    {
        const char* screen;
        std::vector<std::string> components;
        std::vector<std::string> listeners;
        const char* written;
    } cases[] = {
        // "focus" without a condition: the highlighted components, over "components".
        {R"(<screen components="Other" focus="Knob1;Knob2" title="T"/>)",
         {"Knob1", "Knob2"},
         {},
         R"(<screen components="Knob1;Knob2" title="T"/>)"},
        // With a condition: the awaited clicks.
        {R"(<screen cond="next" focus="Play"/>)", {}, {"Play"}, R"(<screen cond="next" listeners="Play"/>)"},
        // With an empty condition: ignored, and gone after writing.
        {R"(<screen cond="" focus="Play"/>)", {}, {}, R"(<screen cond=""/>)"},
        // An empty list is one empty name, written back empty.
        {R"(<screen components=""/>)", {""}, {}, R"(<screen components=""/>)"},
        // Empty names between separators disappear on writing.
        {R"(<screen components="A;;B" listeners="C;"/>)",
         {"A", "", "B"},
         {"C", ""},
         R"(<screen components="A;B" listeners="C"/>)"},
        // The screen's own text becomes its first body text.
        {R"(<screen text="Hello" title="T"><body style="tips" text="Tip"/></screen>)",
         {},
         {},
         R"(<screen title="T"><body text="Hello" style="body"/><body text="Tip" style="tips"/></screen>)"},
    };
    for (const auto& c : cases)
    {
        StepController& step = Read(c.screen);
        EXPECT_EQ(step.mComponents, c.components) << c.screen;
        EXPECT_EQ(step.mListeners, c.listeners) << c.screen;
        EXPECT_EQ(Written(), c.written) << c.screen;
    }
}

TEST_F(StepControllerTest, ChildrenAreRebuiltAfterTheOthersInSignalTextZoneOrder)
{
    StepController& step = Read(R"(<screen cond="next" title="Filter" preset="\P\x" skip="1">
        <zone x="1" y="2" w="3" h="4" id="1" hide="1"/>
        <tooltip id="1" text="kept"/>
        <signal dest="Zeta" slot="SwitchOn" value="1"/>
        <body style="image" path="img/cutoff.png"/>
        <body style="Header" text="skipped"/>
        <body text="no style"/>
        <body style="header"/>
        <signal dest="Alpha" slot="SwitchOn" value="1"/>
        <signal dest="Alpha" slot="SwitchOff" value="1"/>
        <signal dest="Beta" slot="Toggle" value="1"/>
        <zone x="5" y="6" w="7"/>
        <zone x=" 12px" y="-3" w="+4" h="5" parent="Main Viewport" offset-y="9"/>
        <zone x="8" y="8" w="8" h="8" offset-y="3"/>
      </screen>)");
    EXPECT_EQ(step.mTitle, "Filter");
    EXPECT_EQ(step.mPreset, "\\P\\x");
    ASSERT_EQ(step.mTexts.size(), 1u);
    EXPECT_EQ(step.mTexts[0].text, "img/cutoff.png");
    EXPECT_EQ(step.mTexts[0].style, 8);
    EXPECT_EQ(step.mSignals, (std::map<std::string, int>{{"Alpha", 2}, {"Zeta", 1}}));
    ASSERT_EQ(step.mZones.size(), 3u);
    EXPECT_EQ(step.mZones[1].rect, (ZoneRect{12, -3, 4, 5}));
    EXPECT_EQ(step.mZones[1].parentName, "Main Viewport");
    EXPECT_EQ(step.mZones[1].offsetY, 9);
    EXPECT_EQ(step.mZones[2].offsetY, 0) << "an offset counts only with a parent";
    EXPECT_TRUE(mLog.HasMessage("[StepController::StepController] Style not found : Header"));
    EXPECT_TRUE(mLog.HasMessage("[StepController::StepController] slot not found : Toggle"));

    EXPECT_EQ(Written(), R"(<screen cond="next" title="Filter" preset="\P\x" skip="1">)"
                         R"(<tooltip id="1" text="kept"/>)"
                         R"(<signal dest="Alpha" slot="SwitchOff" value="1"/>)"
                         R"(<signal dest="Zeta" slot="SwitchOn" value="1"/>)"
                         R"(<body path="img/cutoff.png" style="image"/>)"
                         R"(<zone x="1" y="2" w="3" h="4" id="1"/>)"
                         R"(<zone x="12" y="-3" w="4" h="5" id="" parent="Main Viewport" offset-y="9"/>)"
                         R"(<zone x="8" y="8" w="8" h="8" id=""/>)"
                         R"(</screen>)");
}

TEST_F(StepControllerTest, UnknownStylesAndSlotsAreLoggedAndNotWritten)
{
    StepController& step = Read(R"(<screen/>)");
    step.mTexts = {{"first", 0}, {"lost", 11}, {"last", 10}};
    step.mSignals = {{"A", 3}, {"B", 2}};
    EXPECT_EQ(Written(),
              R"(<screen><signal dest="B" slot="SwitchOff" value="1"/>)"
              R"(<body text="first" style="title"/><body text="last" style="above-header"/></screen>)");
    EXPECT_TRUE(mLog.HasMessage("[StepController::WriteComponentsAndListeners] Style not found : 11"));
    EXPECT_TRUE(mLog.HasMessage("[StepController::WriteComponentsAndListeners] Slot not found : 3"));
}

TEST_F(StepControllerTest, AZoneNumberThatIsNoNumberFailsTheRead)
{
    EXPECT_THROW(Read(R"(<screen><zone x="a12" y="0" w="1" h="1"/></screen>)"), std::invalid_argument);
    EXPECT_THROW(Read(R"(<screen><zone x="1" y="0" w="1" h="1" parent="P" offset-y="y"/></screen>)"),
                 std::invalid_argument);
    EXPECT_THROW(Read(R"(<screen><zone x="99999999999" y="0" w="1" h="1"/></screen>)"), std::out_of_range);
    // The loader reports the failure's text: the standard conversion's own.
    const struct
    {
        const char* zone;
        const char* message;
    } cases[] = {
        {R"(<zone x="1" y="b" w="1" h="1"/>)", "invalid stoi argument"},
        {R"(<zone x="1" y="0" w="1" h="-99999999999"/>)", "stoi argument out of range"},
    };
    for (const auto& c : cases)
    {
        try
        {
            Read(std::string("<screen>") + c.zone + "</screen>");
            ADD_FAILURE() << c.zone << " was read";
        }
        catch (const std::exception& error)
        {
            EXPECT_STREQ(error.what(), c.message) << c.zone;
        }
    }
}

TEST_F(StepControllerTest, ANewStepIsADetachedScreenWithItsThreeAttributes)
{
    StepController step(3, mDocument, nullptr);
    EXPECT_EQ(step.mTitle, "No Title");
    EXPECT_EQ(step.mScreen->parent(), nullptr);
    step.WriteComponentsAndListeners(mDocument);
    EXPECT_EQ(Compact(step.mScreen), R"(<screen cond="next" components="" title="No Title"/>)");
}

TEST_F(StepControllerTest, APresetReplacesTheAttributeOrIsAppendedWhenNotEmpty)
{
    const struct
    {
        const char* screen;
        const char* preset;
        const char* written;
    } cases[] = {
        {R"(<screen preset="old" title="T"/>)", "", R"(<screen preset="" title="T"/>)"},
        {R"(<screen preset="old" title="T"/>)", "/Tarvex3/Tutorials/Intro_Step3",
         R"(<screen preset="/Tarvex3/Tutorials/Intro_Step3" title="T"/>)"},
        {R"(<screen title="T"/>)", "", R"(<screen title="T"/>)"},
        {R"(<screen title="T"/>)", "new", R"(<screen title="T" preset="new"/>)"},
    };
    for (const auto& c : cases)
    {
        StepController& step = Read(c.screen);
        step.SetPreset(c.preset, mDocument);
        EXPECT_EQ(step.mPreset, c.preset);
        EXPECT_EQ(Compact(step.mScreen), c.written) << c.screen << " + " << c.preset;
    }
}

TEST_F(StepControllerTest, ListsInsertedBeforeAnOlderTextAttributeOrAppended)
{
    StepController& step = Read(R"(<screen title="T"/>)");
    step.mComponents = {"Knob"};
    step.mListeners = {"Play"};
    // A text attribute written by an older tool after the step was read.
    xml_tools::AddAttribute(mDocument, step.mScreen, "text", "x");
    EXPECT_EQ(Written(), R"(<screen title="T" components="Knob" listeners="Play" text="x"/>)");
}

class ScaledStepTest : public StepControllerTest
{
protected:
    ScaledStepTest() { mSelection.SetScaleSource(&mScale); }
    DeclarativeUI::GuiScaleSource mScale;
    TutoZoneSelection mSelection{"Zones"};
};

TEST_F(ScaledStepTest, UneditedZonesKeepTheirNumbersAtAnyScale)
{
    const char* screen =
        R"(<screen><zone x="3" y="7" w="11" h="5" id="2"/><zone x="10" y="1" w="1" h="1" id=""/></screen>)";
    for (float scale : {1.0f, 2.0f, 1.5f, 1.25f, 0.75f, 1.1f})
    {
        mScale.SetGuiScale(scale);
        Read(screen, &mSelection);
        EXPECT_EQ(Written(), screen) << "scale " << scale;
    }
}

TEST_F(ScaledStepTest, EditedZonesAreScaledBackToTheNearestUnit)
{
    const struct
    {
        float scale;
        ZoneRect read;
        ZoneRect scaled;
        ZoneRect edited;
        ZoneRect written;
    } cases[] = {
        {2.0f, {10, 10, 20, 20}, {20, 20, 40, 40}, {20, 20, 40, 40}, {10, 10, 20, 20}},
        {2.0f, {10, 10, 20, 20}, {20, 20, 40, 40}, {25, 20, 40, 41}, {13, 10, 20, 21}},
        // At 1.5 the value 3 is held as 4; moving the zone keeps its size.
        {1.5f, {3, 3, 10, 10}, {4, 4, 16, 16}, {34, 4, 16, 16}, {23, 3, 10, 10}},
        {1.5f, {3, 3, 10, 10}, {4, 4, 16, 16}, {4, 4, 31, 16}, {3, 3, 21, 10}},
    };
    for (const auto& c : cases)
    {
        mScale.SetGuiScale(c.scale);
        StepController& step = Read(R"(<screen><zone x=")" + std::to_string(c.read.x) + R"(" y=")" +
                                        std::to_string(c.read.y) + R"(" w=")" + std::to_string(c.read.w) +
                                        R"(" h=")" + std::to_string(c.read.h) + R"("/></screen>)",
                                    &mSelection);
        ASSERT_EQ(step.mZones.size(), 1u);
        EXPECT_EQ(step.mZones[0].scaledRect, c.scaled);
        step.mZones[0].scaledRect = c.edited;
        mStep->WriteComponentsAndListeners(mDocument);
        const xml_tools::Node* zone = step.mScreen->first_node("zone");
        const ZoneRect written{
            std::stoi(zone->first_attribute("x")->value()), std::stoi(zone->first_attribute("y")->value()),
            std::stoi(zone->first_attribute("w")->value()), std::stoi(zone->first_attribute("h")->value())};
        EXPECT_EQ(written, c.written) << "scale " << c.scale << " x " << c.edited.x << " w " << c.edited.w;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::TutoEditor
