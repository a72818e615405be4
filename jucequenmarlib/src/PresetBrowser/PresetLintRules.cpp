#include "PresetBrowser/PresetLintRules.h"

namespace Quenmar::JuceQuenmarLib::PresetLintRules
{

const std::unordered_map<int, std::string>& FixDescriptions()
{
    static const std::unordered_map<int, std::string> texts = {
        {10, "Remove characteristics not authorized."},
        {11, "Force the type according to the subtype."},
        {12,
         "Reset Min-Max to 0-1 and change macro value while keeping the parameter value when it's possible"},
        {13, "Reset invalid (invisible) macro on slot 0, keep existing macros on slot 1."},
        {14, "Set Parts to Active."},
    };
    return texts;
}

std::optional<std::string> GetFixDescription(int code)
{
    const auto found = FixDescriptions().find(code);
    if (found == FixDescriptions().end())
    {
        return std::nullopt;
    }
    return found->second;
}

} // namespace Quenmar::JuceQuenmarLib::PresetLintRules
