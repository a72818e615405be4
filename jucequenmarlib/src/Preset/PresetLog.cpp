#include "Preset/PresetLog.h"

namespace Quenmar::JuceQuenmarLib::PresetLog
{

std::string QuotePath(const std::string& path)
{
    std::string quoted = "\"";
    for (const char c : path)
    {
        if (c == '"' || c == '&')
        {
            quoted += '&';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace Quenmar::JuceQuenmarLib::PresetLog
