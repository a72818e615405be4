#include "widgets/samples/SampleBrowserPopup.h"

#include <exception>
#include <stdexcept>

#include "DeclarativeCore/SShared.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"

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
    popup.SetMessage(message);
    ArmClosingButton(popup.GetButtonSlot(0), "Ok", [] { return true; });
    popup.GetPopupComponent().Show();
}

} // namespace Quenmar::JuceQuenmarLib::SampleBrowserPopup
