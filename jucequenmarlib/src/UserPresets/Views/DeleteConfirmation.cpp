#include "UserPresets/Views/DeleteConfirmation.h"

#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kOkButton = 0;
constexpr int kCancelButton = 1;

void SetUpButton(IMessagePopup::ButtonSlot& slot, const std::string& text, std::function<bool()> action)
{
    if (slot.mButton != nullptr)
    {
        slot.mButton->SetText(text);
        slot.mButton->setVisible(true);
        slot.mButton->setEnabled(true);
    }
    slot.mCloses = true;
    slot.mCallback = std::move(action);
}

} // namespace

void AskToDelete(MessagePopup* popup, juce::Component& owner, const std::string& question,
                 std::function<void()> confirmed)
{
    if (popup == nullptr)
        return;
    popup->SetType(IMessagePopup::kDelete);
    if (DeclarativeUI::SmartComponent* messagePart = popup->GetMessagePart())
    {
        messagePart->setVisible(true);
        messagePart->SetText(question);
    }
    popup->SetMessageText(question);
    SetUpButton(
        popup->GetButtonSlot(kOkButton), "Ok",
        [self = juce::Component::SafePointer<juce::Component>(&owner), confirmed = std::move(confirmed)]
        {
            if (self != nullptr && confirmed)
                confirmed();
            return true;
        });
    SetUpButton(popup->GetButtonSlot(kCancelButton), "Cancel", [] { return true; });
    popup->Show();
}

} // namespace Quenmar::JuceQuenmarLib
