#pragma once

#include "PresetBrowser/Views/SmartFilledComponent.h"

#include <memory>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// A filter list whose entries the user can add ("editablesmartfilledcomponent",
/// the user banks): after the names comes a square " + " item; a click on it
/// widens it to "edit-width" and opens a text field in "edit-text-color"
/// there. Return or leaving the field ends the edit: a text other than blank
/// or " + " becomes a new name of the list's category (selected), otherwise
/// the " + " item comes back. Escape cancels. A click always replaces the
/// selection (Ctrl adds nothing). Message thread only.
class EditableSmartFilledComponent : public SmartFilledComponent, private juce::TextEditor::Listener
{
public:
    static constexpr const char* kAddItemName = " + ";
    static constexpr int kDefaultEditWidth = 100;
    /// New names are at most this long, from the name alphabet: they may become folder names.
    static constexpr int kMaxNameLength = 32;

    EditableSmartFilledComponent(const std::string& name, Style style, int editWidth,
                                 juce::Colour editTextColour);
    ~EditableSmartFilledComponent() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    int GetEditWidth() const { return mEditWidth; }
    juce::Colour GetEditTextColour() const { return mEditTextColour; }
    bool IsEditing() const { return mEditing; }
    juce::TextEditor& GetEditor() { return mEditor; }
    /// Ends the edit with that text (see the class).
    void FinishEditing(const std::string& text);

    void resized() override;

protected:
    void OnLastElementClicked() override;
    juce::Rectangle<int> ShapeLastElement(juce::Rectangle<int> place) const override;
    std::string GetLastElementText() const override { return mEditing ? std::string() : kAddItemName; }
    bool AllowsAdditiveSelection() const override { return false; }

private:
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    int mEditWidth;
    juce::Colour mEditTextColour;
    juce::TextEditor mEditor;
    bool mEditing = false;
};

} // namespace Quenmar::JuceQuenmarLib
