#include "widgets/samples/SampleBrowserPopup.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "DeclarativeCore/SShared.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib::SampleBrowserPopup
{

namespace
{
constexpr const char* kMessagePopupName = "MessagePopup";
}

IMessagePopup& FindRequired(DeclarativeUI::SShared& shared)
{
    IMessagePopup* popup = nullptr;
    try
    {
        popup = shared.GetRequiredComponentAs<IMessagePopup>(kMessagePopupName, "", "");
    }
    catch (const std::exception&)
    {
    }
    if (popup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kMessagePopupName + " not found");
    return *popup;
}

void ShowLoadingFailed(IMessagePopup& popup, const std::string& reason)
{
    popup.SetType(IMessagePopup::kError);
    if (DeclarativeUI::SmartComponent* title = popup.GetTitlePart(); title != nullptr)
        title->SetText("Loading failed");
    const std::string message = "Failed to load sample" + (reason.empty() ? std::string(".") : ": " + reason);
    if (DeclarativeUI::SmartComponent* part = popup.GetMessagePart(); part != nullptr)
    {
        part->setVisible(true);
        part->SetText(message);
    }
    popup.SetMessageText(message);
    SetClosingButton(popup, 0, "Ok", [] { return true; });
    popup.GetPopupComponent().Show();
}

void SetClosingButton(IMessagePopup& popup, int slot, const char* text, std::function<bool()> callback)
{
    IMessagePopup::ButtonSlot& button = popup.GetButtonSlot(slot);
    if (button.mButton != nullptr)
    {
        button.mButton->SetText(text);
        button.mButton->setVisible(true);
    }
    button.mCallback = std::move(callback);
    button.mCloses = true;
}

} // namespace Quenmar::JuceQuenmarLib::SampleBrowserPopup
