#pragma once

#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

class TextBox;

namespace DeclarativeUI
{
class SShared;
}

/// A toggle button of the preset browser whose label the user replaces in
/// place (a bank's name): while the button is editable, a click opens a
/// text box over its text; Return or a loss of the keyboard focus commits
/// the typed text, Escape abandons it, and either ends with the toggle off.
/// The text box is made on the first edit, restricted to a length and a set
/// of characters. Message thread only.
class EditableButton : public Button, private juce::TextEditor::Listener
{
public:
    /// The restriction of a user-given name: at most this many characters...
    static constexpr int kMaxNameLength = 32;
    /// ...all from the name alphabet.
    static const std::string kNameAlphabet;

    EditableButton(const std::string& name, bool editable);
    ~EditableButton() override;

    /// Off, it first applies and ends an edit in progress (the text stays).
    void SetEditable(bool editable);
    bool IsEditable() const { return mEditable; }
    /// Keeps the restriction and applies it to the text box.
    void SetInputRestriction(int maxLength, const std::string& allowedCharacters);
    int GetMaxTextLength() const { return mMaxTextLength; }
    const std::string& GetAllowedCharacters() const { return mAllowedCharacters; }
    void SetRespectTextDisplay(bool respect) { mRespectTextDisplay = respect; }
    bool GetRespectTextDisplay() const { return mRespectTextDisplay; }
    /// The in-place editor; null until the first edit.
    TextBox* GetEditor() const { return mEditor.get(); }
    bool IsEditing() const;

    void mouseUp(const juce::MouseEvent& event) override;
    void LayoutChildren() override;

private:
    void CreateEditor();
    void StartEdit();
    /// Hides, disables and empties the editor and gives the button its text display back.
    void EndEdit();
    /// The editor's place: over the button's text area, to its right edge.
    juce::Rectangle<int> EditorBounds();

    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    /// Commits (or not) the typed text and ends the edit with the toggle off.
    void FinishEdit(bool commit);

    std::unique_ptr<TextBox> mEditor;
    bool mEditable = false;
    int mMaxTextLength = 0;
    std::string mAllowedCharacters;
    bool mRespectTextDisplay = false;
};

/// The creator of "editablebutton": the toggle attributes of a button, then
/// "editable" and "respect-text-display" (on the node, else its predefined
/// style), the name restriction and a transparent border. Errors of the
/// attributes leave it as CExceptions; no button outlives them.
std::unique_ptr<EditableButton> CreateEditableButton(const rapidxml::xml_node<>& node,
                                                     const std::string& name, DeclarativeUI::SShared& shared);

} // namespace Quenmar::JuceQuenmarLib
