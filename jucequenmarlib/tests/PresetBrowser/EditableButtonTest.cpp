// The browser's button with an editable label, built from descriptions by the
// real builder: "editable" and "respect-text-display" from the node or its
// predefined style, the in-place edit a click opens in a shown window (Return,
// Escape, a loss of focus), and the name restriction as typing meets it; the
// long texts drawn shortened, the delete glyph, its place and its clicks, and
// the button with its glyph as one hover area under the window's pointer.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../SmartComponent/ServerPointer.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "PresetBrowser/Views/EditableButton.h"
#include "graphics/AFont.h"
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
        // The delete glyph's icon font.
        std::filesystem::copy_file(std::filesystem::path(TARVEX_GENERATED_FONTS_DIR) / "Quenmar.ttf",
                                   mResources / "fonts" / "Quenmar.ttf");
        mRegistry.GetStyles()["editable-style"] =
            &Parse(R"(<style editable="1" respect-text-display="true"/>)");
        mRegistry.GetStyles()["fixed-style"] = &Parse(R"(<style editable="false"/>)");
        mRegistry.SetDoubleConstant("NAMES_EDITABLE", 1.0);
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
        // The font cache is the process's: its fonts go with the test's JUCE session.
        AFont::Destroy();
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
    /// The cross glyph lights at least this many pixels of its square.
    static constexpr int kGlyphPixels = 20;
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
        {"a GUI constant", R"(<editablebutton editable="NAMES_EDITABLE" x="0" y="0" w="80" h="20"/>)", true,
         false},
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

TEST_F(EditableButtonTest, TheEditorTakesTheOffStateLookWhileTheClickHasTurnedTheButtonOn)
{
    EditableButton& button = Build<EditableButton>(
        R"(<editablebutton editable="1" x="10" y="10" w="240" h="30" )"
        R"(bg-color="0xFF404048" bg-active-color="0xFF802020" text-color="0xFFFFFFFF"/>)");
    Click(button);
    ASSERT_TRUE(button.IsEditing());
    EXPECT_EQ(button.GetBackground().GetColour(), juce::Colour(0xFF802020u)) << "the button is on";
    EXPECT_EQ(button.GetEditor()->GetBackground().GetColour(), kButtonColour) << "the editor is not";
    Press(button, juce::KeyPress::escapeKey);
}

/// Counts the group's reports of the pointer over the button and its glyph.
class CountingButton : public EditableButton
{
public:
    explicit CountingButton(bool editable) : EditableButton("counted", editable) {}
    void OnMouseEnterGroup(const juce::MouseEvent& event) override
    {
        ++mEnters;
        EditableButton::OnMouseEnterGroup(event);
    }
    void OnMouseExitGroup(const juce::MouseEvent& event) override
    {
        ++mExits;
        EditableButton::OnMouseExitGroup(event);
    }
    int mEnters = 0;
    int mExits = 0;
};

/// The clicks a button's listeners hear.
class ClickCounter : public DeclarativeUI::ISmartComponentListener
{
public:
    ClickCounter() : ISmartComponentListener("clicks") {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override
    {
        mClicked.push_back(component);
    }
    std::vector<DeclarativeUI::SmartComponent*> mClicked;
};

/// The child of `button` named after it with " delete"; null when there is none.
Button* FindDeleteButton(EditableButton& button)
{
    Button* found = nullptr;
    int count = 0;
    for (juce::Component* child : button.getChildren())
        if (child->getName() == button.getName() + " delete")
        {
            found = dynamic_cast<Button*>(child);
            ++count;
        }
    return count == 1 ? found : nullptr;
}

TEST_F(EditableButtonTest, LongTextsAreDrawnShortenedWhileGetTextGivesThemWhole)
{
    struct Case
    {
        const char* mName;
        int mMax;
        std::string mText;
        std::string mDrawn;
    };
    const Case cases[] = {
        {"longer than the limit", 10, "ABCDEFGHIJKLMNOP", "ABCDEF...MNOP"},
        {"exactly the limit", 10, "ABCDEFGHIJ", "ABCDEFGHIJ"},
        {"no limit", 0, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {"a limit too short for both ends", 3, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {"the shortest limit keeping both ends", 4, "ABCDEFGHIJKLMNOP", "...MNOP"},
        {"characters, not bytes", 8, "\xC3\xA9t\xC3\xA9 d\xE2\x80\x99hiver", "\xC3\xA9t\xC3\xA9 ...iver"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        EditableButton& button = BuildNamed("");
        button.SetMaxDisplayCharacters(each.mMax);
        button.SetText(each.mText);
        EXPECT_EQ(button.GetText(), each.mText);
        EXPECT_EQ(button.GetDisplayedText(), each.mDrawn);
        EXPECT_EQ(button.GetTextPart().GetText(), each.mDrawn) << "what the button draws";
        EXPECT_EQ(EditableButton::ShortenedText(each.mText, each.mMax), each.mDrawn);
    }

    // A limit given after the text shortens it and keeps it whole for
    // GetText; a committed edit is shortened like any other text.
    EditableButton& button = BuildNamed("ABCDEFGHIJKLMNOP");
    button.SetMaxDisplayCharacters(10);
    EXPECT_EQ(button.GetText(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(button.GetDisplayedText(), "ABCDEF...MNOP");
    Click(button);
    button.GetEditor()->GetEditor().insertTextAtCaret("Night Set For Tonight");
    Press(button, juce::KeyPress::returnKey);
    EXPECT_EQ(button.GetText(), "Night Set For Tonight");
    EXPECT_EQ(button.GetDisplayedText(), "Night ...ight");
    button.SetMaxDisplayCharacters(0);
    EXPECT_EQ(button.GetDisplayedText(), "Night Set For Tonight") << "no limit any more: drawn whole";
}

TEST_F(EditableButtonTest, TheDeleteGlyphIsMadeOnceAndSitsNearTheRightEdge)
{
    struct Case
    {
        int mWidth;
        int mHeight;
        const char* mGlyph;
        juce::Rectangle<int> mPlace;
        float mFontHeight;
    };
    // The side is 3/4 of the height, the gap to the right edge 1.2 sides
    // and half the rest of the height, one pixel below centre; the cross's
    // font is 1.2 times the side, other glyphs' twice it.
    const Case cases[] = {
        {240, 30, "\xEE\xA4\x85", {210, 5, 22, 22}, 1.2f * 22.0f},
        {120, 20, "\xEE\xA4\x85", {100, 3, 15, 15}, 1.2f * 15.0f},
        {100, 41, "\xEE\xA7\xBE", {59, 6, 30, 30}, 2.0f * 30.0f},
        {24, 2, "\xEE\xA4\x85", {23, 1, 1, 1}, 1.2f},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(std::to_string(each.mWidth) + "x" + std::to_string(each.mHeight));
        EditableButton& button =
            Build<EditableButton>(R"(<editablebutton x="0" y="0" w="80" h="20" bg-color="0xFF404048" )"
                                  R"(text-color="0xFFFFFFFF" text-color-hover="0xFFFF8000"/>)");
        EXPECT_EQ(FindDeleteButton(button), nullptr);
        button.EnsureDeleteButton(each.mGlyph);
        button.EnsureDeleteButton("x");
        Button* glyph = FindDeleteButton(button);
        ASSERT_NE(glyph, nullptr) << "one delete button, however often it is asked for";
        EXPECT_EQ(glyph->GetIcon().text, each.mGlyph) << "the first glyph stays";
        EXPECT_FALSE(glyph->IsToggle());
        bool self = true;
        bool children = true;
        glyph->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self);
        EXPECT_FALSE(children);
        EXPECT_TRUE(glyph->isVisible());
        EXPECT_EQ(button.getChildren().getLast(), glyph) << "on top of the others";
        EXPECT_EQ(glyph->GetTextPart().GetColour(), juce::Colour(0xFFFF8000u)) << "the hover text colour";
        EXPECT_EQ(glyph->GetBackground().GetColour().getAlpha(), 0);

        button.setSize(each.mWidth, each.mHeight);
        EXPECT_EQ(glyph->getBounds(), each.mPlace);
        EXPECT_FLOAT_EQ(glyph->GetIcon().font.getHeight(), std::max(0.1f, each.mFontHeight));
    }
}

TEST_F(EditableButtonTest, TheGlyphShowsAtTheRightEdgeAndAClickOnItIsAnOrdinaryClickOfTheButton)
{
    EditableButton& button = Build<EditableButton>(
        R"(<editablebutton editable="1" x="10" y="10" w="240" h="30" )"
        R"(bg-color="0xFF404048" text-color="0xFFFFFFFF" text-color-hover="0xFFFF8000"/>)");
    button.SetMaxDisplayCharacters(10);
    button.SetText("Bass Lines Of The Night");
    button.EnsureDeleteButton("\xEE\xA4\x85");
    Button* glyph = FindDeleteButton(button);
    ASSERT_NE(glyph, nullptr);
    // The cross in the hover colour inside its square, and nowhere else;
    // the shortened label in white to its left.
    const juce::Rectangle<int> square = glyph->getBounds();
    auto orange = [&](const juce::Image& shot, bool inside)
    {
        int count = 0;
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
            {
                const juce::Colour pixel = shot.getPixelAt(x, y);
                const bool isOrange = pixel.getRed() > 200 && pixel.getGreen() > 80 &&
                                      pixel.getGreen() < 180 && pixel.getBlue() < 80;
                count += isOrange && square.contains(x, y) == inside ? 1 : 0;
            }
        return count;
    };
    // Away from the pointer, which an earlier test may have left over the
    // button: the label is drawn in its own colour, not the hover one.
    SendPeerMouse(mDesktop, {static_cast<float>(kRootWidth - 5), static_cast<float>(kRootHeight - 5)}, {},
                  mTime += kClickStepMs);
    const juce::Image shown =
        OnScreen(button, "editable_button_glyph.png",
                 [&](const juce::Image& shot) { return orange(shot, true) > kGlyphPixels; });
    EXPECT_GT(orange(shown, true), kGlyphPixels) << "the cross is drawn in its square";
    EXPECT_EQ(orange(shown, false), 0) << "and nowhere else";
    EXPECT_GT(LabelPixels(shown), kNamePixels) << "the label shows beside it";
    EXPECT_EQ(button.GetDisplayedText(), "Bass L...ight");

    ClickCounter clicks;
    button.AddListener(&clicks);
    ClickOnScreen(*glyph);
    EXPECT_TRUE(button.GetToggleState()) << "the owner toggled";
    EXPECT_EQ(clicks.mClicked, std::vector<DeclarativeUI::SmartComponent*>{&button})
        << "the owner's listeners hear one click of the owner";
    EXPECT_TRUE(button.IsEditing()) << "an editable owner opens its editor as for any click";
    Press(button, juce::KeyPress::escapeKey);
    button.RemoveListener(&clicks);
}

TEST_F(EditableButtonTest, TheButtonAndItsGlyphAreOneHoverAreaWhoseExitRestoresTheStateLook)
{
    struct Case
    {
        const char* mName;
        bool mGlyph;
        bool mEditing;
        juce::Colour mBackgroundAfter;
    };
    const juce::Colour kStateColour{0xFF203040u};
    const juce::Colour kLitColour{0xFF806020u};
    const Case cases[] = {
        {"with the glyph the state's background comes back", true, false, kStateColour},
        {"without it the background is left alone", false, false, kLitColour},
        // The editor covers the button and takes the pointer: the group
        // still hears one entry and one exit.
        {"over the open editor", false, true, kLitColour},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        auto button = std::make_unique<CountingButton>(each.mEditing);
        button->setBounds(10, 10, 240, 30);
        button->SetBackgroundColourInactive(kStateColour);
        // A button drawn transparent takes no pointer, nor do its children.
        button->SetActiveBackgroundColour(kStateColour);
        button->SetText("Bass");
        if (each.mGlyph)
            button->EnsureDeleteButton("\xEE\xA4\x85");
        mRoot->addAndMakeVisible(button.get());
        if (each.mEditing)
        {
            Click(*button);
            ASSERT_TRUE(button->IsEditing());
        }
        auto moveTo = [&](juce::Point<int> local)
        {
            SendPeerMouse(mDesktop, mDesktop.getLocalPoint(button.get(), local).toFloat(), {},
                          mTime += kClickStepMs);
        };
        const juce::Point<int> outside(-5, -5);
        const juce::Point<int> middle(60, 15);
        const juce::Point<int> onGlyph(221, 16);
        moveTo(outside);
        DeclarativeUI::Testing::PumpMessages(30);
        moveTo(middle);
        DeclarativeUI::Testing::PumpMessages(30);
        EXPECT_TRUE(button->IsMouseOverGroup());
        if (each.mEditing)
        {
            juce::Component* under =
                juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
            TextBox* editor = button->GetEditor();
            EXPECT_TRUE(under == editor || editor->isParentOf(under)) << "the pointer is over a child";
        }
        // The owner lights the item while the pointer is over it.
        button->SetBackgroundColour(kLitColour);
        moveTo(onGlyph);
        DeclarativeUI::Testing::PumpMessages(30);
        moveTo(middle);
        DeclarativeUI::Testing::PumpMessages(30);
        moveTo(outside);
        DeclarativeUI::Testing::PumpMessages(30);
        EXPECT_EQ(button->mEnters, 1);
        EXPECT_EQ(button->mExits, 1);
        EXPECT_FALSE(button->IsMouseOverGroup());
        EXPECT_EQ(button->GetBackground().GetColour(), each.mBackgroundAfter);
        if (each.mEditing)
            Press(*button, juce::KeyPress::escapeKey);
        mRoot->removeChildComponent(button.get());
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
