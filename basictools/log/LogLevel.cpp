#include "log/LogLevel.h"

namespace Quenmar
{

std::string_view LogLevelName(int level)
{
    static constexpr std::string_view kNames[LogLevel::Count] = {"debug", "info",   "notice", "warning",
                                                                 "error", "except", "assert"};
    if (level < 0 || level >= LogLevel::Count)
    {
        return "?";
    }
    return kNames[level];
}

} // namespace Quenmar
