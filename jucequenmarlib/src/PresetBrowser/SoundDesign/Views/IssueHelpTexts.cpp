#include "PresetBrowser/SoundDesign/Views/IssueHelpTexts.h"

#include <map>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

std::string GetIssueHelpText(int type)
{
    static const std::map<int, std::string> kHelp = {
        {10, "Remove characteristics not authorized."},
        {11, "Force the type according to the subtype."},
        {12,
         "Reset Min-Max to 0-1 and change macro value while keeping the parameter value when it's possible"},
        {13, "Reset invalid (invisible) macro on slot 0, keep existing macros on slot 1."},
        {14, "Set Parts to Active."},
    };
    const auto found = kHelp.find(type);
    return found != kHelp.end() ? found->second : std::string();
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
