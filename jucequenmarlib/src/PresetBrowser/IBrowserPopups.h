#pragma once

#include <functional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// What the browser's menus ask of the message pop-up of the view that shows
/// them. The view owns it; the browser keeps no pointer past an action.
class IBrowserMessagePopup
{
public:
    /// The pop-up's kind of message (4: an error).
    static constexpr int kError = 4;

    virtual ~IBrowserMessagePopup() = default;
    /// Resets the pop-up for a message of that kind.
    virtual void SetType(int type) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    /// The message; an empty one hides the message line.
    virtual void SetMessageText(const std::string& text) = 0;
    virtual void ShowMessage() = 0;
    /// An error message under `title`, shown at once.
    void ShowError(const std::string& title, const std::string& text)
    {
        SetType(kError);
        SetTitle(title);
        SetMessageText(text);
        ShowMessage();
    }
};

/// What the browser's menus ask of the view's pop-up that asks for a name.
class IBrowserTextInputPopup
{
public:
    virtual ~IBrowserTextInputPopup() = default;
    /// The title and the icon glyph (UTF-8) beside it.
    virtual void SetTitle(const std::string& title, const std::string& icon) = 0;
    virtual void SetInputText(const std::string& text) = 0;
    /// At most maxLength characters, each one of allowedCharacters.
    virtual void SetInputRestrictions(int maxLength, const std::string& allowedCharacters) = 0;
    /// Called with the entry on confirmation; the pop-up closes when it returns true.
    virtual void SetValidateCallback(std::function<bool(const std::string&)> callback) = 0;
    virtual void ShowInput() = 0;
};

} // namespace Quenmar::JuceQuenmarLib
