#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

class TextBox;

namespace DeclarativeUI
{
class SShared;
}

/// A button of the preset browser whose label can be edited in place (a
/// bank's name): a text box over the button takes the typing while the
/// button is editable, restricted to a length and a set of characters.
/// Message thread only.
class EditableButton : public Button
{
public:
    /// The restriction of a user-given name: at most this many characters...
    static constexpr int kMaxNameLength = 32;
    /// ...all from the name alphabet.
    static const std::string kNameAlphabet;

    EditableButton(const std::string& name, bool editable);
    ~EditableButton() override;

    /// Also enables or disables the text box.
    void SetEditable(bool editable);
    bool IsEditable() const { return mEditable; }
    /// Keeps the restriction and applies it to the text box.
    void SetInputRestriction(int maxLength, const std::string& allowedCharacters);
    int GetMaxTextLength() const { return mMaxTextLength; }
    const std::string& GetAllowedCharacters() const { return mAllowedCharacters; }
    void SetRespectTextDisplay(bool respect) { mRespectTextDisplay = respect; }
    bool GetRespectTextDisplay() const { return mRespectTextDisplay; }
    TextBox& GetTextBox() { return *mTextBox; }

    void LayoutChildren() override;

private:
    std::unique_ptr<TextBox> mTextBox;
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
