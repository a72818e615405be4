#pragma once

#include <functional>
#include <string>

namespace Quenmar::WrapperLib::ParamsLog
{

/// Levels of the library log, numbered as the log configuration numbers them.
enum Level : int
{
    kDebug = 0,
    kInfo = 1,
    kNotice = 2,
    kWarning = 3,
    kError = 4,
};

/// Writes one message of the parameter model to the library log.
void Log(const char* category, int level, const std::string& text);

/// The same, prefixed with the source location ("file:line [function] ").
void LogAt(const char* file, int line, const char* function, const char* category, int level,
           const std::string& text);

/// Whether a message of that category and level would be written.
bool IsEnabled(const char* category, int level);

/// One detail line of a multi-line message: "\n[LOG] ## name = value".
std::string Detail(const std::string& name, const std::string& value);

/// Tests watch what the parameter model logs through this sink (message thread
/// and test code only). An empty function removes it.
using Sink = std::function<void(const std::string& category, int level, const std::string& text)>;
void SetTestSink(Sink sink);

} // namespace Quenmar::WrapperLib::ParamsLog

#define PARAMS_LOG_AT(category, level, text)                                                                 \
    ::Quenmar::WrapperLib::ParamsLog::LogAt(__FILE__, __LINE__, __func__, (category), (level), (text))
