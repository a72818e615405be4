#include "PresetBrowser/Views/EditableButton.h"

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
/// The drawable's border: transparent white.
const juce::Colour kNoBorder = juce::Colour::fromRGBA(255, 255, 255, 0);
/// The selected text is drawn in the contrasting colour laid over the text colour at this alpha.
constexpr float kHighlightedTextAlpha = 0.8f;

TextBoxSettings NameBoxSettings()
{
    TextBoxSettings settings;
    settings.dataType = TextBoxSettings::kLimitedString;
    return settings;
}
} // namespace

const std::string EditableButton::kNameAlphabet = TextBox::kLimitedStringAllowed;

EditableButton::EditableButton(const std::string& name, bool editable) : Button(name, true)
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
}

bool EditableButton::IsEditing() const
{
    return mEditor != nullptr && mEditor->isVisible();
}

void EditableButton::SetEditable(bool editable)
{
    if (mEditor != nullptr)
    {
        // The text box applies what was typed and stops; the button's text stays.
        mEditor->SetEditable(editable);
        mEditor->GetEditor().setEnabled(editable);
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
    mEditor->SetBackgroundColour(GetBackground().GetColour());
    mEditor->SetTextColour(text);
    mEditor->SetInputRestriction(mMaxTextLength, juce::String::fromUTF8(mAllowedCharacters.c_str()));
    mEditor->SetEditable(mEditable);
    field.setEnabled(mEditable);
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
    repaint();
}

std::unique_ptr<EditableButton> CreateEditableButton(const rapidxml::xml_node<>& node,
                                                     const std::string& name, DeclarativeUI::SShared& shared)
{
    const ToggleAttributes toggles = Button::GetToggleAttribute(node, shared);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const bool editable = XMLUtils::GetPlainBoolAttribute(kEditableAttribute, &node, style, false);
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
