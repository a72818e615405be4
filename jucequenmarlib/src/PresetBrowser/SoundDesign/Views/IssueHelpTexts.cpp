#include "PresetBrowser/SoundDesign/Views/IssueHelpTexts.h"

#include "PresetBrowser/PresetLintRules.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

std::string GetIssueHelpText(int type)
{
    // The help of "Fix All" is the description the database's lint rows carry.
    return PresetLintRules::GetFixDescription(type).value_or(std::string());
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
