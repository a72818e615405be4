#include "PresetBrowser/Views/EditableSmartFilledComponent.h"

#include "DeclarativeCore/SShared.h"
#include "PresetBrowser/Views/FilterListVocabulary.h"
#include "graphics/AColour.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kMaxEditWidth = 2000;
} // namespace

EditableSmartFilledComponent::EditableSmartFilledComponent(const std::string& name, Style style,
                                                           int editWidth, juce::Colour editTextColour)
    : SmartFilledComponent(name, std::move(style)), mEditWidth(editWidth), mEditTextColour(editTextColour)
{
    GetMutableStyle().mLastElement = true;
    GetMutableStyle().mLastElementName = kAddItemName;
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

void EditableSmartFilledComponent::SetEditInputRestrictions(const std::string& characters)
{
    mMaxInputLength = kEditInputMaxLength;
    mInputCharacters = characters;
    if (EditableButton* add = GetAddItem())
        add->SetInputRestriction(mMaxInputLength, mInputCharacters);
}

bool EditableSmartFilledComponent::IsAddItem(int index) const
{
    return IsLastElementIndex(index);
}

EditableButton* EditableSmartFilledComponent::GetAddItem() const
{
    const int index = static_cast<int>(GetNames().size());
    return IsAddItem(index) ? GetItem(index) : nullptr;
}

juce::Rectangle<int> EditableSmartFilledComponent::ShapeLastElement(juce::Rectangle<int> place) const
{
    // Square while it shows " + "; as wide as the edit asks while the user types.
    return place.withWidth(mEditing ? mEditWidth : place.getHeight());
}

void EditableSmartFilledComponent::ApplyEditLook(EditableButton& item) const
{
    item.GetMainDrawable().SetTextColour(mEditTextColour);
    item.GetHoverDrawable().SetTextColour(mEditTextColour);
}

void EditableSmartFilledComponent::StyleItem(EditableButton& item, const std::string& name, bool selected,
                                             bool matching)
{
    SmartFilledComponent::StyleItem(item, name, selected, matching);
    if (&item != GetAddItem())
        return;
    item.SetInputRestriction(mMaxInputLength, mInputCharacters);
    if (mEditing)
        ApplyEditLook(item);
}

void EditableSmartFilledComponent::RefreshItem(int index)
{
    {
        const juce::ScopedValueSetter<bool> refreshing(mRefreshing, true);
        SmartFilledComponent::RefreshItem(index);
        if (!mEditing || !IsAddItem(index))
            return;
        // The refresh gave the add item its resting state: it is on until the edit ends.
        EditableButton& item = *GetItem(index);
        item.SetToggleState(true);
        ApplyEditLook(item);
    }
}

void EditableSmartFilledComponent::OnItemStateChanged(int index)
{
    if (mRefreshing || !IsAddItem(index))
        return;
    EditableButton& item = *GetItem(index);
    if (item.GetToggleState())
    {
        if (mEditing)
            return;
        mEditing = true;
        RelayOutItems();
        ApplyEditLook(item);
        return;
    }
    if (!mEditing)
        return;
    mEditing = false;
    const std::string text = item.GetText();
    const juce::Component::SafePointer<EditableSmartFilledComponent> alive(this);
    // Blanks alone make no name ("+" cannot be typed, so " + " typed leaves two of them).
    if (juce::String::fromUTF8(text.c_str()).trim().isEmpty())
        item.SetText(kAddItemName);
    else if (text != kAddItemName)
        AddName(text);
    if (alive == nullptr)
        return;
    // The add item after the names again, square and off.
    if (EditableButton* add = GetAddItem())
    {
        add->SetText(kAddItemName);
        RefreshItem(static_cast<int>(GetNames().size()));
    }
    RelayOutItems();
}

} // namespace Quenmar::JuceQuenmarLib
