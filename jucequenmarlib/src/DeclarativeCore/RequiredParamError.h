#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// Raises CException "<component>: Missing required parameter <role>.", the
/// error of a view whose required parameter is not bound.
[[noreturn]] void ThrowMissingRequiredParam(const std::string& componentName, const std::string& role);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
