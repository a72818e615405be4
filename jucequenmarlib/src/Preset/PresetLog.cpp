#include "Preset/PresetLog.h"

#include "log/QuotedPath.h"

namespace Quenmar::JuceQuenmarLib::PresetLog
{

std::string QuotePath(const std::string& path)
{
    return QuotedPath(path);
}

} // namespace Quenmar::JuceQuenmarLib::PresetLog
