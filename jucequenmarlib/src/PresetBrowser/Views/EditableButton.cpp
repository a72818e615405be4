#include "PresetBrowser/Views/EditableButton.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kEditableAttribute = "editable";
constexpr const char* kRespectTextDisplayAttribute = "respect-text-display";
/// The text box is named after its button, so a GUI and its tests can find it.
constexpr const char* kEditorNameSuffix = "_textEditor";
/// The delete glyph is named after its button in the same way.
constexpr const char* kDeleteButtonSuffix = " delete";
/// The drawable's border: transparent white.
const juce::Colour kNoBorder = juce::Colour::fromRGBA(255, 255, 255, 0);
/// The selected text is drawn in the contrasting colour laid over the text colour at this alpha.
constexpr float kHighlightedTextAlpha = 0.8f;

/// A shortened text keeps this many characters at its end, after the ellipsis.
constexpr int kKeptTailChars = 4;
constexpr const char* kEllipsis = "...";

/// The delete glyph's font: the icon font of the look.
constexpr const char* kDeleteGlyphFont = "Quenmar.ttf";
/// The cross glyph fills less of its em square than the other glyphs: its
/// font is drawn larger in proportion to the glyph's square.
constexpr const char* kCrossGlyph = "\xEE\xA4\x85"; // U+E905
constexpr float kCrossGlyphRatio = 0.6f;
constexpr float kOtherGlyphRatio = 1.0f;
/// The glyph's font height over the glyph's width, per unit of its ratio.
constexpr float kGlyphFontPerRatio = 2.0f;
/// The glyph's square takes three quarters of the button's height by default...
constexpr int kGlyphShare = 3;
constexpr int kGlyphShareOf = 4;
/// ...and keeps this many of its sides between itself and the right edge.
constexpr float kGlyphRightGap = 1.2f;
/// The glyph sits this many pixels below the vertical centre.
constexpr int kGlyphDrop = 1;

TextBoxSettings NameBoxSettings()
{
    TextBoxSettings settings;
    settings.dataType = TextBoxSettings::kLimitedString;
    return settings;
}
} // namespace

const std::string EditableButton::kNameAlphabet = TextBox::kLimitedStringAllowed;

EditableButton::EditableButton(const std::string& name, bool editable)
    : Button(name, true), MouseEnterGroup(static_cast<DeclarativeUI::SmartComponent&>(*this))
{
    SetEditable(editable);
}

EditableButton::~EditableButton()
{
    if (mEditor != nullptr)
    {
        mEditor->GetEditor().removeListener(this);
        removeChildComponent(mEditor.get());
    }
    if (mDeleteButton != nullptr)
        removeChildComponent(mDeleteButton.get());
}

std::string EditableButton::ShortenedText(const std::string& text, int maxChars)
{
    // Characters, not bytes: a cut inside a multi-byte character would draw garbage.
    const juce::String whole = juce::String::fromUTF8(text.c_str());
    if (maxChars < kKeptTailChars || whole.length() <= maxChars)
        return text;
    return (whole.substring(0, maxChars - kKeptTailChars) + kEllipsis +
            whole.substring(whole.length() - kKeptTailChars))
        .toStdString();
}

bool EditableButton::IsEditing() const
{
    return mEditor != nullptr && mEditor->isVisible();
}

void EditableButton::SetEditable(bool editable)
{
    // The text box applies what was typed and stops editing before it turns
    // its field off; the button's text stays.
    if (mEditor != nullptr)
    {
        mEditor->SetEditable(editable);
        if (!editable && IsEditing())
            EndEdit();
    }
    mEditable = editable;
}

void EditableButton::SetInputRestriction(int maxLength, const std::string& allowedCharacters)
{
    mMaxTextLength = maxLength;
    mAllowedCharacters = allowedCharacters;
    if (mEditor != nullptr)
        mEditor->SetInputRestriction(maxLength, juce::String::fromUTF8(allowedCharacters.c_str()));
}

// ---- Text ----------------------------------------------------------------------------------------

void EditableButton::SetMaxDisplayCharacters(int maxChars)
{
    const std::string text = GetText();
    mMaxDisplayChars = maxChars;
    SetText(text);
}

void EditableButton::SetText(const std::string& text)
{
    mSettingText = true;
    if (mMaxDisplayChars <= 0)
        Button::SetText(text);
    else
    {
        mFullText = text;
        Button::SetText(ShortenedText(text, mMaxDisplayChars));
    }
    mSettingText = false;
}

std::string EditableButton::GetText() const
{
    if (mMaxDisplayChars > 0 && !mSettingText)
        return mFullText;
    return GetDisplayedText();
}

std::string EditableButton::GetDisplayedText() const
{
    return Button::GetText();
}

// ---- Editing -------------------------------------------------------------------------------------

void EditableButton::mouseUp(const juce::MouseEvent& event)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    Button::mouseUp(event);
    if (self == nullptr || !mEditable)
        return;
    StartEdit();
}

void EditableButton::CreateEditor()
{
    mEditor = std::make_unique<TextBox>(getName().toStdString() + kEditorNameSuffix, NameBoxSettings());
    mEditor->setVisible(false);
    mEditor->setEnabled(false);
    const juce::Colour text = GetTextPart().GetColour();
    mEditor->SetFont(GetTextPart().GetScaledFont(), true);
    juce::TextEditor& field = mEditor->GetEditor();
    field.setColour(juce::TextEditor::highlightColourId, GetOffTextColour());
    field.setColour(juce::TextEditor::highlightedTextColourId, text.contrasting(kHighlightedTextAlpha));
    mEditor->SetBackgroundColour(GetStateBackgroundColour(false));
    mEditor->SetTextColour(text);
    mEditor->SetInputRestriction(mMaxTextLength, juce::String::fromUTF8(mAllowedCharacters.c_str()));
    mEditor->SetEditable(mEditable);
    // What was typed reaches the button only when the edit ends.
    mEditor->SetImmediateTextUpdate(false);
    // The pass a built text box gets once its attributes are applied: it
    // keeps the button's colour as the one it shows enabled, which it would
    // otherwise replace by its own black on the edit's setEnabled(true).
    mEditor->UpdateAfterChildrenLoading();
    addChildComponent(mEditor.get());
    field.addListener(this);
    LayoutChildren();
}

void EditableButton::StartEdit()
{
    if (!mRespectTextDisplay)
        SetTextDisplay(false);
    if (mEditor == nullptr)
        CreateEditor();
    mEditor->setEnabled(true);
    mEditor->setVisible(true);
    mEditor->setBounds(EditorBounds());
    mEditor->ApplyFocusColours(true);
    mEditor->StartEditing();
    mEditor->SetTextColour(GetTextPart().GetColour());
    repaint();
}

void EditableButton::EndEdit()
{
    if (mRespectTextDisplay && !GetTextDisplay())
        SetText("");
    if (!mRespectTextDisplay)
        SetTextDisplay(true);
    if (mEditor != nullptr)
    {
        mEditor->setEnabled(false);
        mEditor->setVisible(false);
        mEditor->GetEditor().setText("", false);
        mEditor->SetEditing(false);
    }
    LayoutChildren();
    repaint();
}

void EditableButton::FinishEdit(bool commit)
{
    if (commit)
        SetText(mEditor->GetEditor().getText().toStdString());
    EndEdit();
    SetToggleState(false);
}

void EditableButton::textEditorReturnKeyPressed(juce::TextEditor&)
{
    if (mEditor != nullptr)
        FinishEdit(true);
}

void EditableButton::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (IsEditing())
        FinishEdit(false);
}

void EditableButton::textEditorFocusLost(juce::TextEditor&)
{
    // After Return the editor is already hidden: the text is committed once.
    if (IsEditing())
        FinishEdit(true);
}

// ---- Delete glyph ----------------------------------------------------------------------------------

void EditableButton::EnsureDeleteButton(const std::string& glyph)
{
    if (mDeleteButton != nullptr)
        return;
    mDeleteButton = std::make_unique<Button>(getName().toStdString() + kDeleteButtonSuffix, false);
    // The glyph takes no click: a click on it is a click on this button.
    mDeleteButton->setInterceptsMouseClicks(false, false);
    ToggleAttributes states;
    states.textColourActive = GetOnTextColour();
    states.textColourHover = GetOnTextColour();
    mDeleteButton->SetToggleAttributes(states);
    // Without a hover colour of its own the glyph takes the text's, rather
    // than the unset colour, which is transparent.
    const juce::Colour hover = GetHoverTextColour();
    mDeleteButton->SetOffTextColour(hover == kButtonUnsetColour ? GetTextPart().GetColour() : hover);
    IconAttributes icon;
    icon.isIcon = true;
    icon.text = glyph;
    icon.fontName = kDeleteGlyphFont;
    // The icon's font size is a fraction of the glyph button's width.
    icon.fontSize = kGlyphFontPerRatio * (glyph == kCrossGlyph ? kCrossGlyphRatio : kOtherGlyphRatio);
    mDeleteButton->SetIconAttributes(icon);
    // An icon comes with a filled look; the glyph has none.
    mDeleteButton->SetBackgroundColour(juce::Colours::transparentBlack);
    mDeleteButton->GetHoverDrawable().SetBackgroundColour(juce::Colours::transparentBlack);
    addAndMakeVisible(mDeleteButton.get());
    mDeleteButton->toFront(false);
    LayoutChildren();
}

juce::Rectangle<int> EditableButton::DeleteButtonBounds() const
{
    const int side = getHeight() * kGlyphShare / kGlyphShareOf;
    const int edge = std::max(0, (getHeight() - side) / 2);
    return {getWidth() - static_cast<int>(std::floor(kGlyphRightGap * static_cast<float>(side))) - edge,
            edge + kGlyphDrop, side, side};
}

// ---- Layout and hover ------------------------------------------------------------------------------

juce::Rectangle<int> EditableButton::EditorBounds()
{
    const int x = static_cast<int>(GetTextPart().GetBounds().getX());
    return {x, 0, std::max(0, getWidth() - x), getHeight()};
}

void EditableButton::LayoutChildren()
{
    Button::LayoutChildren();
    if (mEditor != nullptr)
        mEditor->setBounds(EditorBounds());
    if (mDeleteButton != nullptr)
        mDeleteButton->setBounds(DeleteButtonBounds());
    repaint();
}

void EditableButton::OnMouseEnterGroup(const juce::MouseEvent& event)
{
    repaint();
    Button::mouseEnter(event);
}

void EditableButton::OnMouseExitGroup(const juce::MouseEvent& event)
{
    // The owner may have lit the item under the glyph: the state's own look comes back.
    if (mDeleteButton != nullptr)
        SetBackgroundColour(GetStateBackgroundColour(GetToggleState()));
    ApplyStateTextColours(GetToggleState());
    repaint();
    Button::mouseExit(event);
}

void EditableButton::mouseExit(const juce::MouseEvent& event)
{
    if (IsMouseOverGroup())
    {
        ApplyStateTextColours(GetToggleState());
        repaint();
    }
    Button::mouseExit(event);
}

std::unique_ptr<EditableButton> CreateEditableButton(const rapidxml::xml_node<>& node,
                                                     const std::string& name, DeclarativeUI::SShared& shared)
{
    const ToggleAttributes toggles = Button::GetToggleAttribute(node, shared);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const bool editable =
        XMLUtils::GetBoolAttribute(kEditableAttribute, &node, style, false, shared.GetDoubleConstants());
    auto button = std::make_unique<EditableButton>(name, editable);
    button->SetEditable(editable);
    button->SetToggleAttributes(toggles);
    button->GetCurrentDrawable().SetBorderColour(kNoBorder);
    button->SetInputRestriction(EditableButton::kMaxNameLength, EditableButton::kNameAlphabet);
    button->SetRespectTextDisplay(
        XMLUtils::GetPlainBoolAttribute(kRespectTextDisplayAttribute, &node, style, false));
    return button;
}

} // namespace Quenmar::JuceQuenmarLib
