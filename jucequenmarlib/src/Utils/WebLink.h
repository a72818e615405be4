#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Shows an http or https address of a GUI description (a component's "url",
/// the resources page) in the user's browser, with no shell between (see
/// Platform::OpenWebAddress). Any other address is refused; a refusal or a
/// failure is logged in "gui". True when the browser's opener was started.
bool OpenWebLink(const std::string& url);

} // namespace Quenmar::JuceQuenmarLib
