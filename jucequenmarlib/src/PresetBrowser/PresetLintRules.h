#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace Quenmar::JuceQuenmarLib
{

/// The help texts of the issue codes the tools can repair. The texts that
/// name the codes are the validation report's (GetValidationTitle).
/// Read-only after start-up.
namespace PresetLintRules
{

const std::unordered_map<int, std::string>& FixDescriptions();

/// The help text of a code's fix; none when the code has no described fix.
std::optional<std::string> GetFixDescription(int code);

} // namespace PresetLintRules

} // namespace Quenmar::JuceQuenmarLib
