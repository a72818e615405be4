#include "dialogs/PopupsHelper.h"

#include "DeclarativeCore/SShared.h"
#include "dialogs/ProgressBarPopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/panels/MessagePopup.h"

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

} // namespace Quenmar::JuceQuenmarLib
