#include "widgets/panels/OkCancelQuestion.h"

#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kOkButton = 0;
constexpr int kCancelButton = 1;
constexpr const char* kOkText = "Ok";
constexpr const char* kWaitText = "Please wait";

} // namespace

void ArmClosingButton(IMessagePopup::ButtonSlot& slot, const std::string& text,
                      std::function<bool()> callback)
{
    if (slot.mButton != nullptr)
    {
        slot.mButton->SetText(text);
        slot.mButton->setVisible(true);
        slot.mButton->setEnabled(true);
    }
    slot.mCloses = true;
    slot.mCallback = std::move(callback);
}

void SetPopupTexts(IMessagePopup& popup, int type, const std::string& title, const std::string& message)
{
    popup.SetType(type);
    if (DeclarativeUI::SmartComponent* titlePart = popup.GetTitlePart();
        titlePart != nullptr && !title.empty())
        titlePart->SetText(title);
    popup.SetMessage(message);
}

void ShowPopupNotice(IMessagePopup& popup, int type, const std::string& title, const std::string& message,
                     std::function<bool()> onOk)
{
    SetPopupTexts(popup, type, title, message);
    if (!onOk)
        onOk = [] { return true; };
    ArmClosingButton(popup.GetButtonSlot(kOkButton), kOkText, std::move(onOk));
    popup.GetPopupComponent().Show();
}

void ShowPopupProgress(IMessagePopup& popup, int type, const std::string& title, const std::string& message)
{
    SetPopupTexts(popup, type, title, message);
    IMessagePopup::ButtonSlot& wait = popup.GetButtonSlot(kOkButton);
    if (wait.mButton != nullptr)
    {
        wait.mButton->SetText(kWaitText);
        wait.mButton->setVisible(false);
    }
    wait.mCloses = true;
    wait.mCallback = [] { return true; };
    popup.GetPopupComponent().Show();
}

void AskOkCancel(IMessagePopup* popup, juce::Component& owner, const std::string& title,
                 const std::string& question, std::function<bool()> confirmed, int type,
                 const std::string& okText)
{
    if (popup == nullptr)
        return;
    SetPopupTexts(*popup, type, title, question);
    ArmClosingButton(
        popup->GetButtonSlot(kOkButton), okText,
        [self = juce::Component::SafePointer<juce::Component>(&owner), confirmed = std::move(confirmed)]
        { return self == nullptr || !confirmed || confirmed(); });
    ArmClosingButton(popup->GetButtonSlot(kCancelButton), "Cancel", [] { return true; });
    popup->GetPopupComponent().Show();
}

} // namespace Quenmar::JuceQuenmarLib
