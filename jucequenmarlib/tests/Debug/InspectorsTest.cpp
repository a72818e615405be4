// The component inspectors and the log level editor against a GUI built by
// the builder and shown on the desktop: the mover's fields, its expressions,
// drags and keys; the parameter editor's readout and display names; log
// levels changed while the program runs.

#include <gtest/gtest.h>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DebugTestSupport.h"
#include "debug/Inspectors/LogLevelEditor.h"
#include "debug/Inspectors/SmartComponentMover.h"
#include "debug/Inspectors/SmartComponentParamEditor.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib::Debug::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::Testing::PumpMessages;

class InspectorsTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    InspectorsTest()
    {
        mRoot.setBounds(0, 0, 600, 300);
        mRoot.addToDesktop(0);
        mRoot.setVisible(true);
        EXPECT_TRUE(mBuilder.BuildUI(WriteGui(mResources, kInspectedGui), "", "", false, nullptr))
            << mBuilder.GetLastError();
        PumpMessages(50);
    }
    ~InspectorsTest() override
    {
        mMover.SetComponent(nullptr);
        mParams.SetComponent(nullptr);
    }

    SmartComponent& Find(const std::string& name) { return *mBuilder.FindComponentByName(name); }
    std::string Field(DebugComponentEditor& editor, const std::string& name)
    {
        return editor.FindAttributeEditor(name)->GetValue();
    }
    void Type(DebugComponentEditor& editor, const std::string& name, const std::string& text)
    {
        editor.FindAttributeEditor(name)->SetValue(text);
    }
    void Return(DebugComponentEditor& editor, const std::string& name)
    {
        editor.textEditorReturnKeyPressed(editor.FindAttributeEditor(name)->GetEditor());
    }
    /// A Shift press on the component, then a drag by (dx, dy).
    void ShiftDrag(SmartComponent& component, float dx, float dy, int modifiers = kShift)
    {
        component.mouseDown(MouseAt(component, modifiers, 5.0f, 5.0f, 5.0f, 5.0f));
        component.mouseDrag(MouseAt(component, modifiers, 5.0f + dx, 5.0f + dy, 5.0f, 5.0f));
        component.mouseUp(MouseAt(component, modifiers, 5.0f + dx, 5.0f + dy, 5.0f, 5.0f));
    }

    SmartComponent mRoot{"root"};
    DebugTestBuilder mBuilder{&mRoot};
    SmartComponentMover mMover{"Component Mover"};
    SmartComponentParamEditor mParams{"Component Param Editor"};
};

TEST_F(InspectorsTest, MoverShowsTheAttachedComponentAndEmptiesWhenDetached)
{
    mMover.SetComponent(&Find("Box"));
    EXPECT_EQ(Field(mMover, "title"), "Box");
    EXPECT_EQ(Field(mMover, "x"), "10");
    EXPECT_EQ(Field(mMover, "y"), "20");
    EXPECT_EQ(Field(mMover, "w"), "50");
    EXPECT_EQ(Field(mMover, "h"), "40");
    EXPECT_TRUE(Find("Box").HasListener(&mMover));
    mMover.SetComponent(nullptr);
    for (const char* field : {"title", "x", "y", "w", "h"})
        EXPECT_EQ(Field(mMover, field), "") << field;
    EXPECT_FALSE(Find("Box").HasListener(&mMover));
}

TEST_F(InspectorsTest, ReturnAppliesTheFieldsAsTruncatedExpressions)
{
    struct Case
    {
        const char* field;
        const char* text;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        {"x", "10+5*2", {20, 20, 50, 40}},
        {"x", "7/2", {3, 20, 50, 40}},
        {"w", "", {10, 20, 0, 40}},
        {"h", "(2+3)*4", {10, 20, 50, 20}},
    };
    SmartComponent& box = Find("Box");
    for (const Case& c : cases)
    {
        box.setBounds(10, 20, 50, 40);
        mMover.SetComponent(nullptr);
        mMover.SetComponent(&box);
        Type(mMover, c.field, c.text);
        Return(mMover, "title");
        EXPECT_EQ(box.getBounds(), c.expected) << c.field << " = " << c.text;
        EXPECT_EQ(mMover.GetLastError(), "");
    }
}

TEST_F(InspectorsTest, ARejectedExpressionKeepsTheBoundsAndIsReported)
{
    SmartComponent& box = Find("Box");
    mMover.SetComponent(&box);
    Type(mMover, "x", "12+");
    Type(mMover, "y", "99");
    EXPECT_NO_THROW(Return(mMover, "x"));
    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(10, 20, 50, 40));
    EXPECT_NE(mMover.GetLastError().find("12+"), std::string::npos) << mMover.GetLastError();
    EXPECT_TRUE(
        mMover.FindAttributeEditor("x")->GetEditor().isColourSpecified(juce::TextEditor::backgroundColourId));
    EXPECT_GE(mSmartLog.LinesWith("Component Mover: "), 1);
    // Mended, the next Return applies and clears the mark.
    Type(mMover, "x", "30");
    Return(mMover, "x");
    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(30, 99, 50, 40));
    EXPECT_FALSE(
        mMover.FindAttributeEditor("x")->GetEditor().isColourSpecified(juce::TextEditor::backgroundColourId));
}

// Values that parse but that no int holds are refused like a bad expression,
// not turned into an arbitrary position or size.
TEST_F(InspectorsTest, AValueNoIntHoldsKeepsTheBoundsAndIsReported)
{
    struct Case
    {
        const char* field;
        const char* text;
    };
    const Case cases[] = {
        {"x", "1/0"}, {"y", "0-1/0"}, {"w", "0/0"}, {"h", "3000000000"}, {"x", "0-3000000000"},
    };
    SmartComponent& box = Find("Box");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        box.setBounds(10, 20, 50, 40);
        mMover.SetComponent(nullptr);
        mMover.SetComponent(&box);
        Type(mMover, c.field, c.text);
        EXPECT_NO_THROW(Return(mMover, c.field));
        EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(10, 20, 50, 40));
        EXPECT_NE(mMover.GetLastError().find(std::string("attribute ") + c.field), std::string::npos)
            << mMover.GetLastError();
    }
}

TEST_F(InspectorsTest, ShiftDragsMoveInsideTheParentAndPlainDragsDoNothing)
{
    SmartComponent& box = Find("Box");
    mMover.SetComponent(&box);
    ShiftDrag(box, 25.0f, 10.0f);
    EXPECT_EQ(box.getPosition(), juce::Point<int>(35, 30));
    EXPECT_EQ(Field(mMover, "x"), "35");

    ShiftDrag(box, 5000.0f, 5000.0f);
    EXPECT_EQ(box.getPosition(), juce::Point<int>(600 - 50, 300 - 40)) << "stops at the parent's far edges";
    ShiftDrag(box, -5000.0f, -5000.0f);
    EXPECT_EQ(box.getPosition(), juce::Point<int>(0, 0));

    // Without Shift: no move, and the fields are not refreshed by the drag.
    box.setTopLeftPosition(7, 8);
    box.mouseDrag(MouseAt(box, kPlain, 50.0f, 50.0f, 5.0f, 5.0f));
    EXPECT_EQ(box.getPosition(), juce::Point<int>(7, 8));
    EXPECT_EQ(Field(mMover, "x"), "0");
}

TEST_F(InspectorsTest, AComponentLargerThanItsParentIsPlacedAtZero)
{
    SmartComponent& box = Find("Box");
    box.setBounds(10, 20, 900, 400);
    mMover.SetComponent(&box);
    ShiftDrag(box, 30.0f, 30.0f);
    EXPECT_EQ(box.getPosition(), juce::Point<int>(0, 0));
}

TEST_F(InspectorsTest, CursorKeysMoveByOnePixelAndTheFieldsWaitForTheNextMouseEvent)
{
    SmartComponent& box = Find("Box");
    mMover.SetComponent(&box);
    box.mouseDown(MouseAt(box, kShift));
    EXPECT_TRUE(mMover.getWantsKeyboardFocus());
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_FALSE(mMover.keyPressed(juce::KeyPress('a')));
    EXPECT_EQ(box.getPosition(), juce::Point<int>(12, 19));
    EXPECT_EQ(Field(mMover, "x"), "10");
    box.mouseDown(MouseAt(box, kPlain));
    EXPECT_EQ(Field(mMover, "x"), "12");
    EXPECT_FALSE(mMover.getWantsKeyboardFocus());

    box.setTopLeftPosition(0, 0);
    mMover.keyPressed(juce::KeyPress(juce::KeyPress::leftKey));
    mMover.keyPressed(juce::KeyPress(juce::KeyPress::upKey));
    EXPECT_EQ(box.getPosition(), juce::Point<int>(0, 0));
    mMover.SetComponent(nullptr);
    EXPECT_FALSE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
}

TEST_F(InspectorsTest, ParamEditorShowsTheBoundParameterAndKeepsDisplayNames)
{
    mBuilder.mValues[3] = 0.5f;
    SmartComponent& knob = Find("Cutoff");
    mParams.SetComponent(&knob);
    EXPECT_EQ(Field(mParams, "param"), "P3");
    EXPECT_EQ(Field(mParams, "val"), "0.5000");
    EXPECT_EQ(Field(mParams, "display_name"), "Title 3");

    // Stored, then replaced; shown for every widget bound to that parameter.
    Type(mParams, "display_name", "Filter Cutoff");
    Return(mParams, "display_name");
    Type(mParams, "display_name", "Brightness");
    mParams.textEditorFocusLost(mParams.FindAttributeEditor("display_name")->GetEditor());
    mParams.SetComponent(nullptr);
    EXPECT_EQ(Field(mParams, "param"), "");
    mParams.SetComponent(&Find("CutoffTwin"));
    EXPECT_EQ(Field(mParams, "display_name"), "Brightness");
    EXPECT_EQ(mParams.GetDisplayNames().size(), 1u);

    mParams.SetComponent(nullptr);
    mParams.SetComponent(&Find("Sync"));
    EXPECT_EQ(Field(mParams, "param"), "P4");
    EXPECT_EQ(Field(mParams, "display_name"), "Title 4");
}

TEST_F(InspectorsTest, AWidgetWithoutParameterLeavesTheParamFieldsEmpty)
{
    mParams.SetComponent(&Find("Cutoff"));
    mParams.SetComponent(nullptr);
    mParams.SetComponent(&Find("Box"));
    for (const char* field : {"param", "val", "display_name"})
        EXPECT_EQ(Field(mParams, field), "") << field;
    // Nothing to store a display name for.
    Type(mParams, "display_name", "Orphan");
    Return(mParams, "display_name");
    EXPECT_TRUE(mParams.GetDisplayNames().empty());
}

TEST_F(InspectorsTest, ADeletedComponentIsForgottenByTheInspector)
{
    std::unique_ptr<SmartComponent> box = Find("Panel").TakeChild("Box", false);
    ASSERT_NE(box, nullptr);
    mMover.SetComponent(box.get());
    box.reset();
    EXPECT_EQ(mMover.GetComponent(), nullptr);
    EXPECT_EQ(Field(mMover, "title"), "");
    EXPECT_FALSE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
}

class LogLevelEditorTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    LogLevelEditorTest()
    {
        mEditor.setBounds(0, 0, 500, 180);
        mEditor.addToDesktop(0);
        mEditor.setVisible(true);
        PumpMessages(20);
    }
    void Press(const std::string& category, const std::string& level)
    {
        mEditor.GetCategoryField().SetValue(category);
        mEditor.GetLevelField().SetValue(level);
        mEditor.GetUpdateButton().mouseDown(MouseAt(mEditor.GetUpdateButton(), kPlain));
    }
    LogLevelEditor mEditor{"Log Level Editor"};
};

TEST_F(LogLevelEditorTest, APressChangesTheCategoryLevelForTheFollowingLines)
{
    CLog& log = CLog::GetInstance();
    ASSERT_FALSE(log.IsEnabled("preset", LogLevel::Debug));
    QUENMAR_LOG("preset", LogLevel::Debug, "before the change");
    Press("preset", "debug");
    EXPECT_EQ(log.GetCategoryLevel("preset"), 0);
    QUENMAR_LOG("preset", LogLevel::Debug, "after the change");
    EXPECT_EQ(mSmartLog.LinesWith("before the change"), 0);
    EXPECT_EQ(mSmartLog.LinesWith("after the change"), 1);
    // The release comes elsewhere: the change stays.
    mEditor.GetUpdateButton().mouseUp(MouseAt(mEditor, kPlain, 400.0f, 170.0f));
    EXPECT_EQ(log.GetCategoryLevel("preset"), 0);
}

TEST_F(LogLevelEditorTest, LevelNamesAndEmptyFields)
{
    struct Case
    {
        const char* category;
        const char* level;
        int expected;
    };
    const Case cases[] = {
        {"dbgcat", "warning", 3}, {"dbgcat", "verbose", 4}, {"dbgcat", "assert", 6},
        {"", "debug", 6},         {"dbgcat", "", 6},
    };
    for (const Case& c : cases)
    {
        Press(c.category, c.level);
        EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("dbgcat"), c.expected) << c.category << "/" << c.level;
    }
}

TEST_F(LogLevelEditorTest, OnlyThePressOnTheButtonCounts)
{
    mEditor.GetCategoryField().SetValue("dbgcat");
    mEditor.GetLevelField().SetValue("notice");
    mEditor.onSmartComponentMouseDown(&mEditor, MouseAt(mEditor, kPlain));
    EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("dbgcat"), -1);
    mEditor.GetUpdateButton().SetSimulatedHover(true);
    mEditor.GetUpdateButton().mouseUp(MouseAt(mEditor.GetUpdateButton(), kPlain));
    EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("dbgcat"), -1) << "a release alone changes nothing";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Debug::Testing
