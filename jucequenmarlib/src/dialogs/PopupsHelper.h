#pragma once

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

    void SetPopupsNamePrefix(const std::string& prefix) { mNamePrefix = prefix; }
    MessagePopup* GetMessagePopup() const { return mMessagePopup; }
    TextInputPopup* GetTextInputPopup() const { return mTextInputPopup; }
    ProgressBarPopup* GetProgressBarPopup() const { return mProgressBarPopup; }

protected:
    MessagePopup* mMessagePopup = nullptr;
    TextInputPopup* mTextInputPopup = nullptr;
    ProgressBarPopup* mProgressBarPopup = nullptr;
    std::string mNamePrefix;
};

} // namespace Quenmar::JuceQuenmarLib
