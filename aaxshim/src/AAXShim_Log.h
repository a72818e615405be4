#pragma once

#include "error/Assert.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"

#include <sstream>
#include <string>
#include <string_view>

namespace Quenmar::AAXShim
{

/// This library's log.
inline CLog& Log()
{
    return CLog::GetInstance();
}

/// One listed variable of a log message: a line break, "[LOG] ## ", the
/// name, " = " and the value.
template <class Value> std::string VarLine(const char* name, const Value& value)
{
    std::ostringstream line;
    line.imbue(std::locale::classic());
    line << "\n[LOG] ## " << name << " = " << value;
    return line.str();
}

/// A failed check reported to the log in the given category; whatever the
/// category's level, it never throws (the shim's callers are the AAX host).
inline void ReportCheckFailed(std::string_view category, std::string_view condition, int line,
                              const char* file, std::string_view message = {}) noexcept
{
    try
    {
        AssertFailedIn(Log(), category, condition, line, file, message);
    }
    catch (...)
    {
    }
}

/// The path of "log.conf" in this library's resource folders; empty when there is none.
std::string FindLogConf();

/// Reads the logging configuration (the shim's reading of its file names).
void InitShimLog(const std::string& confPath);

/// A parameter index from its AAX identifier (decimal digits only).
bool ParseIndex(const std::string& identifier, int32_t& index);

} // namespace Quenmar::AAXShim
