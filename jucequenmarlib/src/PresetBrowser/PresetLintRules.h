#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace Quenmar::JuceQuenmarLib
{

/// The issue codes of the preset checks, the text that names each code and
/// the help texts of the codes the tools can repair. Read-only after start-up.
namespace PresetLintRules
{

const std::map<int, std::string>& IssueTexts();
const std::unordered_map<int, std::string>& FixDescriptions();

/// The text of a code; throws std::out_of_range for a code without one (41).
const std::string& GetIssueText(int code);
/// The help text of a code's fix; none when the code has no described fix.
std::optional<std::string> GetFixDescription(int code);

} // namespace PresetLintRules

} // namespace Quenmar::JuceQuenmarLib
