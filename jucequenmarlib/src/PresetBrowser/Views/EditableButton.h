#pragma once

#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeUI/Layout/MouseEnterGroup.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

class TextBox;

namespace DeclarativeUI
{
class SShared;
}

/// A toggle button of the preset browser whose label the user replaces in
/// place (a bank's name, the item of a filter list): while the button is
/// editable, a click opens a text box over its text; Return or a loss of the
/// keyboard focus commits the typed text, Escape abandons it, and either ends
/// with the toggle off. The text box is made on the first edit, restricted to
/// a length and a set of characters. A long text may be drawn shortened in
/// the middle while GetText keeps giving the whole of it, and a small delete
/// glyph may sit at the right edge; the button and the glyph are one hover
/// area. Message thread only.
class EditableButton : public Button,
                       public DeclarativeUI::MouseEnterGroup,
                       private juce::TextEditor::Listener
{
public:
    /// The restriction of a user-given name: at most this many characters...
    static constexpr int kMaxNameLength = 32;
    /// ...all from the name alphabet.
    static const std::string kNameAlphabet;

    EditableButton(const std::string& name, bool editable);
    ~EditableButton() override;

    /// A text as a button limited to `maxChars` draws it: longer than that
    /// (a limit of 4 or more), its first maxChars - 4 characters, "..." and
    /// its last 4; otherwise whole (a limit of 1 to 3 leaves no room for both
    /// ends). Characters, not bytes, so no multi-byte character is cut.
    static std::string ShortenedText(const std::string& text, int maxChars);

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

    /// Above 0, texts longer than this are drawn shortened (ShortenedText).
    /// The present text is set again under the new limit, so GetText keeps
    /// giving it whole.
    void SetMaxDisplayCharacters(int maxChars);
    /// Whether the icon text's font follows the button's width (a square icon
    /// button) or keeps the height it is given (an item whose width follows its name).
    void SetIconFontFollowsWidth(bool follows) { mIconFontFollowsWidth = follows; }
    /// The shortened form is drawn, the whole text kept for GetText.
    void SetText(const std::string& text) override;
    /// The whole text, never the shortened form the button draws.
    std::string GetText() const override;
    /// The text as drawn: the shortened form.
    virtual std::string GetDisplayedText() const;

    /// Makes the delete glyph once (later calls keep the first one): a
    /// button that takes no clicks, so a click on the glyph is a click on
    /// this button and its listeners decide what it means.
    void EnsureDeleteButton(const std::string& glyph);
    /// The delete glyph, null before EnsureDeleteButton.
    Button* GetDeleteButton() const { return mDeleteButton.get(); }

    void mouseExit(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void LayoutChildren() override;
    void OnMouseEnterGroup(const juce::MouseEvent& event) override;
    void OnMouseExitGroup(const juce::MouseEvent& event) override;

private:
    void CreateEditor();
    void StartEdit();
    /// Hides, disables and empties the editor and gives the button its text display back.
    void EndEdit();
    /// The editor's place: over the button's text area, to its right edge.
    juce::Rectangle<int> EditorBounds();
    /// The glyph's place: a square of three quarters of the height near the
    /// right edge, one pixel below centre.
    juce::Rectangle<int> DeleteButtonBounds() const;

    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    /// Commits (or not) the typed text and ends the edit with the toggle off.
    void FinishEdit(bool commit);

    std::unique_ptr<TextBox> mEditor;
    std::unique_ptr<Button> mDeleteButton;
    int mMaxDisplayChars = 0;
    std::string mFullText;
    bool mSettingText = false;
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
