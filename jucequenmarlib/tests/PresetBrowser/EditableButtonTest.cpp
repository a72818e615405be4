// The browser's button with an editable label, built from descriptions by the
// real builder: "editable" and "respect-text-display" from the node or its
// predefined style, and the name restriction of its text box as typing meets it.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "PresetBrowser/Views/EditableButton.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class EditableButtonTest : public ButtonFixture
{
protected:
    EditableButtonTest()
    {
        mRegistry.GetStyles()["editable-style"] =
            &Parse(R"(<style editable="1" respect-text-display="true"/>)");
        mRegistry.GetStyles()["fixed-style"] = &Parse(R"(<style editable="false"/>)");
    }
};

TEST_F(EditableButtonTest, EditableAndRespectTextDisplayComeFromTheNodeOrItsStyle)
{
    struct Case
    {
        const char* mName;
        std::string mElement;
        bool mEditable;
        bool mRespectTextDisplay;
    };
    const Case cases[] = {
        {"neither attribute nor style", R"(<editablebutton x="0" y="0" w="80" h="20"/>)", false, false},
        {"from the style", R"(<editablebutton predefined-style="editable-style" x="0" y="0" w="80" h="20"/>)",
         true, true},
        {"the node wins over the style",
         R"(<editablebutton predefined-style="editable-style" editable="0" x="0" y="0" w="80" h="20"/>)",
         false, true},
        {"the node alone",
         R"(<editablebutton predefined-style="fixed-style" editable="true" x="0" y="0" w="80" h="20"/>)",
         true, false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        EditableButton& button = Build<EditableButton>(each.mElement);
        EXPECT_EQ(button.IsEditable(), each.mEditable);
        EXPECT_EQ(button.GetTextBox().IsEditable(), each.mEditable);
        EXPECT_EQ(button.GetTextBox().isEnabled(), each.mEditable);
        EXPECT_EQ(button.GetRespectTextDisplay(), each.mRespectTextDisplay);
        EXPECT_EQ(button.GetMaxTextLength(), EditableButton::kMaxNameLength);
        // The text box is a child of its button, named after it.
        EXPECT_EQ(button.GetTextBox().getName(), button.getName() + "_textEditor");
        EXPECT_EQ(button.GetTextBox().getParentComponent(), &button);
    }
}

TEST_F(EditableButtonTest, BadValuesAndUnknownStylesAreRefused)
{
    EXPECT_NE(BuildError(R"(<editablebutton editable="maybe" x="0" y="0" w="80" h="20"/>)").find("editable"),
              std::string::npos);
    EXPECT_NE(BuildError(R"(<editablebutton predefined-style="no-such-style" x="0" y="0" w="80" h="20"/>)")
                  .find("Style no-such-style not existing"),
              std::string::npos);
}

TEST_F(EditableButtonTest, TypingKeepsToThirtyTwoCharactersOfTheNameAlphabet)
{
    EditableButton& button = Build<EditableButton>(
        R"(<editablebutton editable="1" x="0" y="0" w="240" h="30" bg-color="0xFF404048"/>)");
    juce::TextEditor& editor = button.GetTextBox().GetEditor();
    struct Case
    {
        const char* mTyped;
        const char* mKept;
    };
    const Case cases[] = {
        {"My Bank (2)", "My Bank (2)"},
        {"a/b\\c:d", "abcd"},
        {"0123456789012345678901234567890123456789", "01234567890123456789012345678901"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mTyped);
        editor.clear();
        editor.insertTextAtCaret(each.mTyped);
        EXPECT_EQ(editor.getText().toStdString(), each.mKept);
    }
    // The typed name shows over the button.
    editor.clear();
    editor.insertTextAtCaret("My Bank (2)");
    SavePng(button.createComponentSnapshot(button.getLocalBounds()), "editable_button.png");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
