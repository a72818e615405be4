#include "widgets/panels/OkCancelQuestion.h"

#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kOkButton = 0;
constexpr int kCancelButton = 1;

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

void AskOkCancel(IMessagePopup* popup, juce::Component& owner, const std::string& title,
                 const std::string& question, std::function<bool()> confirmed, int type,
                 const std::string& okText)
{
    if (popup == nullptr)
        return;
    popup->SetType(type);
    if (DeclarativeUI::SmartComponent* titlePart = popup->GetTitlePart();
        titlePart != nullptr && !title.empty())
        titlePart->SetText(title);
    popup->SetMessage(question);
    ArmClosingButton(
        popup->GetButtonSlot(kOkButton), okText,
        [self = juce::Component::SafePointer<juce::Component>(&owner), confirmed = std::move(confirmed)]
        { return self == nullptr || !confirmed || confirmed(); });
    ArmClosingButton(popup->GetButtonSlot(kCancelButton), "Cancel", [] { return true; });
    popup->GetPopupComponent().Show();
}

} // namespace Quenmar::JuceQuenmarLib
