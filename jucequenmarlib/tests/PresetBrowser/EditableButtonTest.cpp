// The browser's button with an editable label, built from descriptions by the
// real builder: "editable" and "respect-text-display" from the node or its
// predefined style, the in-place edit a click opens in a shown window (Return,
// Escape, a loss of focus), and the name restriction as typing meets it.

#include <functional>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../SmartComponent/ServerPointer.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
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
        mRoot->setBounds(0, 0, kRootWidth, kRootHeight);
        mRoot->SetBackgroundColour(kWindowColour);
        mDesktop.setBounds(kScreenX, kScreenY, kRootWidth, kRootHeight);
        mDesktop.addAndMakeVisible(mRoot.get());
        mDesktop.addAndMakeVisible(mElsewhere);
        mElsewhere.setBounds(0, kRootHeight - 20, 20, 20);
        mElsewhere.setWantsKeyboardFocus(true);
        DeclarativeUI::Testing::ShowFocused(mDesktop, juce::ComponentPeer::windowIsTemporary);
    }

    ~EditableButtonTest() override
    {
        mDesktop.removeChildComponent(mRoot.get());
        mDesktop.removeFromDesktop();
    }

    EditableButton& BuildNamed(const std::string& text)
    {
        EditableButton& button =
            Build<EditableButton>(R"(<editablebutton editable="1" x="10" y="10" w="240" )"
                                  R"(h="30" bg-color="0xFF404048" text-color="0xFFFFFFFF"/>)");
        button.SetText(text);
        return button;
    }

    /// A click, then the key typed in the open editor (Return and Escape
    /// reach the editor's listeners through the message loop).
    static void Press(EditableButton& button, int key)
    {
        ASSERT_NE(button.GetEditor(), nullptr);
        button.GetEditor()->GetEditor().keyPressed(juce::KeyPress(key));
        DeclarativeUI::Testing::PumpMessages(30);
    }

    /// A press and release in the middle of the component, through the window's peer.
    void ClickOnScreen(juce::Component& component)
    {
        const juce::Point<float> centre =
            mDesktop.getLocalPoint(&component, component.getLocalBounds().getCentre()).toFloat();
        for (const juce::ModifierKeys mods :
             {juce::ModifierKeys(), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
              juce::ModifierKeys()})
            SendPeerMouse(mDesktop, centre, mods, mTime += kClickStepMs);
        DeclarativeUI::Testing::PumpMessages(30);
    }

    /// Keys typed into the window, as the window system hands them over.
    void TypeOnScreen(const std::string& text)
    {
        juce::ComponentPeer* peer = mDesktop.getPeer();
        ASSERT_NE(peer, nullptr);
        for (const char letter : text)
            peer->handleKeyPress(juce::KeyPress(letter, {}, static_cast<juce::juce_wchar>(letter)));
        DeclarativeUI::Testing::PumpMessages(30);
    }

    /// The component's part of the screen, captured again until `drawn` holds for it.
    template <class Drawn>
    juce::Image OnScreen(juce::Component& component, const std::string& file, Drawn drawn)
    {
        const juce::Rectangle<int> area = component.getScreenBounds();
        return DeclarativeUI::Testing::ScreenOnceDrawn(file, [&](const juce::Image& screen)
                                                       { return drawn(screen.getClippedImage(area)); })
            .getClippedImage(area);
    }

    /// Pixels of the label: near white, where the button's background is dark.
    static int LabelPixels(const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt(x, y).getBrightness() > kLabelBrightness ? 1 : 0;
        return count;
    }

    /// The pixels where the screen is not what the component draws by itself.
    static int Differences(const juce::Image& screen, juce::Component& component)
    {
        const juce::Image own = component.createComponentSnapshot(component.getLocalBounds());
        int count = 0;
        for (int y = 0; y < own.getHeight(); ++y)
            for (int x = 0; x < own.getWidth(); ++x)
                count += screen.getPixelAt(x, y) != own.getPixelAt(x, y) ? 1 : 0;
        return count;
    }

    static constexpr int kScreenX = 40;
    static constexpr int kScreenY = 30;
    static constexpr juce::int64 kClickStepMs = 50;
    static constexpr float kLabelBrightness = 0.8f;
    /// A name of a few letters lights at least this many of the button's pixels.
    static constexpr int kNamePixels = 60;
    /// The caret alone (2 pixels wide, as high as the font) lights fewer.
    static constexpr int kCaretPixels = 40;
    static inline const juce::Colour kWindowColour{0xFF181818u};
    static inline const juce::Colour kButtonColour{0xFF404048u};

    juce::Component mDesktop;
    juce::Component mElsewhere;
    juce::int64 mTime = 1000;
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
        EXPECT_EQ(button.GetRespectTextDisplay(), each.mRespectTextDisplay);
        EXPECT_EQ(button.GetMaxTextLength(), EditableButton::kMaxNameLength);
        EXPECT_EQ(button.GetEditor(), nullptr) << "the editor is made on the first edit";
        // A click edits only an editable button.
        Click(button);
        EXPECT_EQ(button.IsEditing(), each.mEditable);
        EXPECT_EQ(button.GetEditor() != nullptr, each.mEditable);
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
    Click(button);
    ASSERT_NE(button.GetEditor(), nullptr);
    juce::TextEditor& editor = button.GetEditor()->GetEditor();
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
}

TEST_F(EditableButtonTest, TheEditorShowsOverTheButtonWhatIsTypedAndReturnPutsItOnTheButton)
{
    EditableButton& button = BuildNamed("My Bank");
    const juce::Image before =
        OnScreen(button, "editable_button_before.png",
                 [](const juce::Image& shot) { return LabelPixels(shot) > kNamePixels; });
    ASSERT_TRUE(before.isValid());
    EXPECT_EQ(before.getPixelAt(2, 2), kButtonColour);
    EXPECT_GT(LabelPixels(before), kNamePixels) << "the name shows on the button";

    // The click opens the editor over the text: the button's own colour
    // stays, and only the caret is lit.
    ClickOnScreen(button);
    ASSERT_TRUE(button.IsEditing());
    const juce::Image opened =
        OnScreen(button, "editable_button_opened.png",
                 [](const juce::Image& shot) { return LabelPixels(shot) < kCaretPixels; });
    EXPECT_EQ(opened.getPixelAt(2, 2), kButtonColour) << "the editor is drawn in the button's colour";
    EXPECT_EQ(opened.getPixelAt(button.getWidth() - 3, button.getHeight() - 3), kButtonColour);
    EXPECT_LT(LabelPixels(opened), kCaretPixels) << "the editor opens empty over a hidden name";

    TypeOnScreen("Night Set");
    EXPECT_EQ(button.GetEditor()->GetEditor().getText(), "Night Set");
    const juce::Image typed =
        OnScreen(button, "editable_button.png",
                 [](const juce::Image& shot) { return LabelPixels(shot) > kNamePixels; });
    EXPECT_EQ(typed.getPixelAt(2, 2), kButtonColour);
    EXPECT_GT(LabelPixels(typed), kNamePixels) << "the typed text shows in the editor";

    mDesktop.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return !button.IsEditing(); }));
    EXPECT_EQ(button.GetText(), "Night Set");
    const juce::Image committed =
        OnScreen(button, "editable_button_committed.png",
                 [&](const juce::Image& shot) { return Differences(shot, button) == 0; });
    EXPECT_EQ(Differences(committed, button), 0) << "the screen shows the button as it draws itself";
    EXPECT_GT(LabelPixels(committed), kNamePixels);
    EXPECT_NE(LabelPixels(committed), LabelPixels(before)) << "a name other than the one before";
}

TEST_F(EditableButtonTest, AClickOpensAnEmptyEditorThatReturnOrALossOfFocusCommitsAndEscapeAbandons)
{
    struct Case
    {
        const char* mName;
        const char* mTyped;
        std::function<void(EditableButton&)> mEnd;
        std::string mText;
    };
    const Case cases[] = {
        {"Return commits", "Live Set", [](EditableButton& b) { Press(b, juce::KeyPress::returnKey); },
         "Live Set"},
        {"Return with nothing typed empties the text", "",
         [](EditableButton& b) { Press(b, juce::KeyPress::returnKey); }, ""},
        {"Escape leaves the text", "Live Set", [](EditableButton& b) { Press(b, juce::KeyPress::escapeKey); },
         "My Bank"},
        {"the focus going elsewhere commits", "Night Set",
         [this](EditableButton&)
         {
             mElsewhere.grabKeyboardFocus();
             DeclarativeUI::Testing::PumpMessages(30);
         },
         "Night Set"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        EditableButton& button = BuildNamed("My Bank");
        Click(button);
        ASSERT_TRUE(button.IsEditing());
        EXPECT_TRUE(button.GetToggleState()) << "the click toggled the button";
        TextBox& editor = *button.GetEditor();
        EXPECT_EQ(editor.getName(), button.getName() + "_textEditor");
        EXPECT_EQ(editor.getParentComponent(), &button);
        EXPECT_TRUE(editor.GetEditor().isEmpty()) << "the editor opens empty";
        EXPECT_TRUE(editor.GetEditor().hasKeyboardFocus(true));
        EXPECT_FALSE(button.GetTextDisplay()) << "the editor takes the text's place";
        EXPECT_EQ(editor.getBounds(),
                  juce::Rectangle<int>(static_cast<int>(button.GetTextPart().GetBounds().getX()), 0,
                                       button.getWidth() -
                                           static_cast<int>(button.GetTextPart().GetBounds().getX()),
                                       button.getHeight()));
        editor.GetEditor().insertTextAtCaret(each.mTyped);
        each.mEnd(button);
        EXPECT_EQ(button.GetText(), each.mText);
        EXPECT_FALSE(button.IsEditing());
        EXPECT_FALSE(editor.isVisible());
        EXPECT_FALSE(editor.isEnabled());
        EXPECT_TRUE(editor.GetEditor().isEmpty()) << "the editor is emptied for the next edit";
        EXPECT_TRUE(button.GetTextDisplay());
        EXPECT_FALSE(button.GetToggleState()) << "the end of the edit turns the toggle off";
    }
}

TEST_F(EditableButtonTest, TheTextIsCommittedOnceAndSwitchingEditingOffEndsTheEditAsItStands)
{
    // After Return the editor is hidden when it loses the focus: no second commit.
    EditableButton& button = BuildNamed("My Bank");
    Click(button);
    button.GetEditor()->GetEditor().insertTextAtCaret("Live Set");
    Press(button, juce::KeyPress::returnKey);
    EXPECT_EQ(button.GetText(), "Live Set");
    button.SetText("Renamed By The List");
    mElsewhere.grabKeyboardFocus();
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ(button.GetText(), "Renamed By The List");

    // SetEditable(false) mid-edit: text and toggle as they were, and no further edit.
    Click(button);
    ASSERT_TRUE(button.IsEditing());
    button.GetEditor()->GetEditor().insertTextAtCaret("Typed");
    button.SetEditable(false);
    EXPECT_FALSE(button.IsEditing());
    EXPECT_EQ(button.GetText(), "Renamed By The List");
    EXPECT_TRUE(button.GetToggleState());
    EXPECT_TRUE(button.GetTextDisplay());
    Click(button);
    EXPECT_FALSE(button.IsEditing());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
