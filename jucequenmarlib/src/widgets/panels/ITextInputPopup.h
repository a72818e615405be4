#pragma once

#include <functional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// What a widget asks of the shared text-input pop-up ("TextInputPopup"):
/// a titled field whose entry is checked by a callback before the pop-up
/// closes. Widgets hold the pop-up by this interface, so they do not depend
/// on how it is drawn.
class ITextInputPopup
{
public:
    virtual ~ITextInputPopup() = default;

    /// The title and the icon glyph (UTF-8) shown beside it.
    virtual void SetTitle(const std::string& title, const std::string& icon) = 0;
    /// The text shown above the field (empty: none); a prompt without one ignores it.
    virtual void SetMessage(const std::string& /*text*/) {}
    virtual void SetInputText(const std::string& text) = 0;
    /// At most maxLength characters, each one of allowedCharacters.
    virtual void SetInputRestrictions(int maxLength, const std::string& allowedCharacters) = 0;
    /// Called with the entry on validation; the pop-up closes when it returns true.
    virtual void SetValidateCallback(std::function<bool(const std::string&)> callback) = 0;
    virtual void SetCancelCallback(std::function<void()> callback) = 0;
    virtual void ShowInput() = 0;
    virtual void CloseInput() = 0;
};

} // namespace Quenmar::JuceQuenmarLib
