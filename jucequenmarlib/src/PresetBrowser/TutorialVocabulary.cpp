#include "PresetBrowser/TutorialVocabulary.h"

namespace Quenmar::JuceQuenmarLib::TutorialVocabulary
{

std::optional<ScreenCondition> GetScreenCondition(std::string_view text)
{
    if (text == "next")
    {
        return eConditionNext;
    }
    if (text.empty())
    {
        return eConditionNone;
    }
    return std::nullopt;
}

std::string GetTutorialVariant(std::string_view tutorial, std::string_view host, bool hostHasVariant)
{
    if (tutorial == kHostDependentTutorial && !hostHasVariant)
    {
        return std::string(kUnknownHostVariant);
    }
    return std::string(host);
}

} // namespace Quenmar::JuceQuenmarLib::TutorialVocabulary
