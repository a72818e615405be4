#include "widgets/samples/SampleBrowserPopup.h"

#include <exception>
#include <stdexcept>

#include "DeclarativeCore/SShared.h"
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
    ShowPopupNotice(popup, IMessagePopup::kError, "Loading failed",
                    "Failed to load sample" + (reason.empty() ? std::string(".") : ": " + reason));
}

} // namespace Quenmar::JuceQuenmarLib::SampleBrowserPopup
