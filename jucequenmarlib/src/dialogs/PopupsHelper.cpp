#include "dialogs/PopupsHelper.h"

#include "DeclarativeCore/SShared.h"
#include "dialogs/ProgressBarPopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/panels/MessagePopup.h"

#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
template <class Popup> Popup* FindShared(const DeclarativeUI::SShared& registry, const std::string& name)
{
    const auto found = registry.GetComponents().find(name);
    return found == registry.GetComponents().end() ? nullptr : dynamic_cast<Popup*>(found->second);
}
} // namespace

void PopupsHelper::FindPopups(const DeclarativeUI::SShared& registry)
{
    mMessagePopup = FindShared<MessagePopup>(registry, kMessagePopupName);
    mTextInputPopup = FindShared<TextInputPopup>(registry, kTextInputPopupName);
    mProgressBarPopup = FindShared<ProgressBarPopup>(registry, mNamePrefix + kProgressBarPopupName);
}

void PopupsHelper::ShowMessagePopup(const std::string& title, const std::string& message)
{
    if (mMessagePopup != nullptr)
        mMessagePopup->ShowMessagePopup(title, message);
}

void PopupsHelper::ShowNameInput(const std::string& title, const std::string& icon, const std::string& text,
                                 std::function<bool(const std::string&)> validate)
{
    if (mTextInputPopup == nullptr)
        return;
    mTextInputPopup->SetTitle(title, icon);
    mTextInputPopup->SetInputText(text);
    mTextInputPopup->SetInputRestrictions(kMaxNameInputLength, ::Quenmar::kAllowedNameCharacters);
    mTextInputPopup->SetValidateCallback(std::move(validate));
    mTextInputPopup->SetCancelCallback({});
    mTextInputPopup->ShowInput();
}

} // namespace Quenmar::JuceQuenmarLib
