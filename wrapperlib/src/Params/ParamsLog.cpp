#include "wrapperlib/src/Params/ParamsLog.h"

namespace Quenmar::WrapperLib::ParamsLog
{

void Log(const char* category, int level, const std::string& text)
{
    Channel::LogText(category, level, text);
}

void LogAt(const char* file, int line, const char* function, const char* category, int level,
           const std::string& text)
{
    Channel::LogLocated(category, level, file, line, function, text);
}

bool IsEnabled(const char* category, int level)
{
    return Channel::IsEnabled(category, level);
}

std::string Detail(const std::string& name, const std::string& value)
{
    return "\n[LOG] ## " + name + " = " + value;
}

} // namespace Quenmar::WrapperLib::ParamsLog
