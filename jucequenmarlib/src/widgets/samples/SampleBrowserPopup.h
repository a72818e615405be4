#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{
class IMessagePopup;
namespace DeclarativeUI
{
class SShared;
}
} // namespace Quenmar::JuceQuenmarLib

/// What the sample browsers do with the shared message pop-up.
namespace Quenmar::JuceQuenmarLib::SampleBrowserPopup
{

/// The interface's message pop-up ("MessagePopup"); a std::runtime_error
/// naming it when the interface has none.
IMessagePopup& FindRequired(DeclarativeUI::SShared& shared);

/// Shows the error "Loading failed": "Failed to load sample." or, with a
/// reason, "Failed to load sample: " and the reason, and an "Ok" button.
void ShowLoadingFailed(IMessagePopup& popup, const std::string& reason);

} // namespace Quenmar::JuceQuenmarLib::SampleBrowserPopup
