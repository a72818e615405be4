#include "PresetBrowser/Views/EditableSmartFilledComponent.h"

#include "DeclarativeCore/SShared.h"
#include "PresetBrowser/SmartFilledController.h"
#include "PresetBrowser/Views/FilterListVocabulary.h"
#include "graphics/AColour.h"

#include <algorithm>
#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kMaxEditWidth = 2000;
const char* const kNameCharacters = ::Quenmar::kAllowedNameCharacters;
} // namespace

EditableSmartFilledComponent::EditableSmartFilledComponent(const std::string& name, Style style,
                                                           int editWidth, juce::Colour editTextColour)
    : SmartFilledComponent(name, std::move(style)), mEditWidth(editWidth), mEditTextColour(editTextColour)
{
    GetMutableStyle().mLastElement = true;
    mEditor.setInputRestrictions(kMaxNameLength, kNameCharacters);
    mEditor.setColour(juce::TextEditor::textColourId, mEditTextColour);
    mEditor.setColour(juce::TextEditor::backgroundColourId, GetStyle().mItemColour);
    mEditor.setColour(juce::TextEditor::outlineColourId, GetStyle().mActiveColour);
    mEditor.setJustification(juce::Justification::centredLeft);
    mEditor.addListener(this);
    addChildComponent(mEditor);
}

EditableSmartFilledComponent::~EditableSmartFilledComponent()
{
    mEditor.removeListener(this);
}

std::unique_ptr<DeclarativeUI::SmartComponent>
EditableSmartFilledComponent::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                     DeclarativeUI::SShared& shared)
{
    namespace V = FilterListVocabulary;
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const int width =
        std::max(1, XMLUtils::GetIntAttributeWithMax(V::kEditWidth, &node, style, kDefaultEditWidth,
                                                     shared.GetDoubleConstants(), kMaxEditWidth));
    juce::Colour textColour = juce::Colours::white;
    if (const auto* attribute = XMLUtils::FindAttribute(V::kEditTextColor, &node, style))
        textColour = AColour::ColourFromXmlAttribute(attribute, shared);
    return std::make_unique<EditableSmartFilledComponent>(name, ReadStyle(node, name, shared), width,
                                                          textColour);
}

juce::Rectangle<int> EditableSmartFilledComponent::ShapeLastElement(juce::Rectangle<int> place) const
{
    // Square while it shows " + "; as wide as the edit asks while the user types.
    return place.withWidth(mEditing ? mEditWidth : place.getHeight());
}

void EditableSmartFilledComponent::OnLastElementClicked()
{
    if (mEditing)
        return;
    mEditing = true;
    RelayOutItems();
    mEditor.setText({}, false);
    mEditor.setBounds(GetLastElementBounds());
    mEditor.setVisible(true);
    mEditor.grabKeyboardFocus();
}

void EditableSmartFilledComponent::resized()
{
    SmartFilledComponent::resized();
    if (mEditing)
        mEditor.setBounds(GetLastElementBounds());
}

void EditableSmartFilledComponent::FinishEditing(const std::string& text)
{
    if (!mEditing)
        return;
    mEditing = false;
    mEditor.setVisible(false);
    const juce::Component::SafePointer<EditableSmartFilledComponent> alive(this);
    // Blanks alone make no name ("+" cannot be typed, so " + " typed leaves two of them).
    const bool blank = juce::String::fromUTF8(text.c_str()).trim().isEmpty();
    if (!blank && text != kAddItemName)
        AddName(text);
    if (alive != nullptr)
        RelayOutItems();
}

void EditableSmartFilledComponent::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    FinishEditing(editor.getText().toStdString());
}

void EditableSmartFilledComponent::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    (void)editor;
    FinishEditing({});
}

void EditableSmartFilledComponent::textEditorFocusLost(juce::TextEditor& editor)
{
    FinishEditing(editor.getText().toStdString());
}

} // namespace Quenmar::JuceQuenmarLib
