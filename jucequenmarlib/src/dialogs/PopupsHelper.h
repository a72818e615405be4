#pragma once

#include <functional>
#include <string>

#include "DeclarativeCore/BuilderConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

class MessagePopup;
class ProgressBarPopup;
class TextInputPopup;

/// How a view finds the editor's shared pop-ups, by their conventional names
/// ("MessagePopup", "TextInputPopup", and a prefix followed by
/// "ProgressBarPopup"), and shows a message. Message thread only.
class PopupsHelper
{
public:
    static constexpr const char* kMessagePopupName = "MessagePopup";
    static constexpr const char* kTextInputPopupName = DeclarativeUI::kTextInputPopupName.data();
    static constexpr const char* kProgressBarPopupName = DeclarativeUI::kProgressBarPopupName.data();

    virtual ~PopupsHelper() = default;
    /// A missing or differently typed pop-up leaves its member empty.
    virtual void FindPopups(const DeclarativeUI::SShared& registry);

    /// An information message with one "Ok" button; nothing without a message pop-up.
    void ShowMessagePopup(const std::string& title, const std::string& message);
    /// Asks for a name in the text-input pop-up: the title with its icon,
    /// `text` proposed, at most kMaxNameInputLength of the characters names
    /// may hold, no cancel action; `validate` gets the typed text and closes
    /// the pop-up by answering true. Nothing without a text-input pop-up. The
    /// pop-up is shared and may outlive the caller, which `validate` must check.
    void ShowNameInput(const std::string& title, const std::string& icon, const std::string& text,
                       std::function<bool(const std::string&)> validate);

    static constexpr int kMaxNameInputLength = 32;

    MessagePopup* GetMessagePopup() const { return mMessagePopup; }
    TextInputPopup* GetTextInputPopup() const { return mTextInputPopup; }
    ProgressBarPopup* GetProgressBarPopup() const { return mProgressBarPopup; }

protected:
    MessagePopup* mMessagePopup = nullptr;
    TextInputPopup* mTextInputPopup = nullptr;
    ProgressBarPopup* mProgressBarPopup = nullptr;
    /// Put before the progress pop-up's name; empty.
    std::string mNamePrefix;
};

} // namespace Quenmar::JuceQuenmarLib
