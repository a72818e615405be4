#include "widgets/panels/OkCancelQuestion.h"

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

void AskOkCancel(MessagePopup* popup, juce::Component& owner, const std::string& title,
                 const std::string& question, std::function<bool()> confirmed, int type,
                 const std::string& okText)
{
    if (popup == nullptr)
        return;
    popup->SetType(type);
    if (DeclarativeUI::SmartComponent* titlePart = popup->GetTitlePart();
        titlePart != nullptr && !title.empty())
        titlePart->SetText(title);
    if (DeclarativeUI::SmartComponent* messagePart = popup->GetMessagePart())
    {
        messagePart->setVisible(true);
        messagePart->SetText(question);
    }
    popup->SetMessageText(question);
    SetUpButton(popup->GetButtonSlot(kOkButton), okText,
                [self = juce::Component::SafePointer<juce::Component>(&owner),
                 confirmed = std::move(confirmed)] { return self == nullptr || !confirmed || confirmed(); });
    SetUpButton(popup->GetButtonSlot(kCancelButton), "Cancel", [] { return true; });
    popup->Show();
}

} // namespace Quenmar::JuceQuenmarLib
