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

TextBoxSettings NameBoxSettings()
{
    TextBoxSettings settings;
    settings.dataType = TextBoxSettings::kLimitedString;
    return settings;
}
} // namespace

const std::string EditableButton::kNameAlphabet = TextBox::kLimitedStringAllowed;

EditableButton::EditableButton(const std::string& name, bool editable)
    : Button(name, true), mTextBox(std::make_unique<TextBox>(name + kEditorNameSuffix, NameBoxSettings()))
{
    addChildComponent(mTextBox.get());
    SetEditable(editable);
}

EditableButton::~EditableButton() = default;

void EditableButton::SetEditable(bool editable)
{
    mEditable = editable;
    mTextBox->SetEditable(editable);
    mTextBox->setEnabled(editable);
    mTextBox->setVisible(editable);
}

void EditableButton::SetInputRestriction(int maxLength, const std::string& allowedCharacters)
{
    mMaxTextLength = maxLength;
    mAllowedCharacters = allowedCharacters;
    mTextBox->SetInputRestriction(maxLength, juce::String::fromUTF8(allowedCharacters.c_str()));
}

void EditableButton::LayoutChildren()
{
    Button::LayoutChildren();
    mTextBox->setBounds(getLocalBounds());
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
