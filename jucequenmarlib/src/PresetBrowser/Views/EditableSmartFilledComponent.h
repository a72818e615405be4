#pragma once

#include "PresetBrowser/Views/SmartFilledComponent.h"

#include <memory>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// A filter list whose entries the user can add ("editablesmartfilledcomponent",
/// the user banks): after the names comes a square " + " item, typed into in
/// place. A click on it turns it on, widens it to "edit-width" with its text
/// in "edit-text-color" and opens its editor. Return or leaving the field
/// ends the edit (the item turns off): a text other than blank or " + "
/// becomes a new name of the list (with a category, of the category, and
/// chosen), otherwise the " + " item comes back, square. Escape cancels. A
/// click always replaces the selection (Ctrl adds nothing). Message thread
/// only.
class EditableSmartFilledComponent : public SmartFilledComponent
{
public:
    static constexpr int kDefaultEditWidth = 100;

    EditableSmartFilledComponent(const std::string& name, Style style, int editWidth,
                                 juce::Colour editTextColour);

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    int GetEditWidth() const { return mEditWidth; }
    juce::Colour GetEditTextColour() const { return mEditTextColour; }
    bool IsEditing() const { return mEditing; }
    /// The longest name the add item takes once its characters are restricted.
    static constexpr int kEditInputMaxLength = 16;
    /// What the add item accepts while it is typed into: at most
    /// kEditInputMaxLength of these characters (by default a name of
    /// EditableButton::kMaxNameLength characters of its alphabet).
    void SetEditInputRestrictions(const std::string& characters);
    /// The add item in use (null when none shows).
    EditableButton* GetAddItem() const;

    /// While the user types, the add item stays on whatever its refresh says.
    void RefreshItem(int index) override;

protected:
    juce::Rectangle<int> ShapeLastElement(juce::Rectangle<int> place) const override;
    bool AllowsAdditiveSelection() const override { return false; }
    /// The add item takes the edit's text colour and input restriction.
    void StyleItem(EditableButton& item, const std::string& name, bool selected, bool matching) override;
    /// The add item turned on (a click: the edit starts) or off (the edit ended).
    void OnItemStateChanged(int index) override;

private:
    bool IsAddItem(int index) const;
    void ApplyEditLook(EditableButton& item) const;

    int mEditWidth;
    juce::Colour mEditTextColour;
    int mMaxInputLength = EditableButton::kMaxNameLength;
    std::string mInputCharacters = EditableButton::kNameAlphabet;
    bool mEditing = false;
    /// While the list refreshes an item, its toggle changes are the list's own.
    bool mRefreshing = false;
};

} // namespace Quenmar::JuceQuenmarLib
