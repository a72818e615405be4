#pragma once

#include "log/ObservedLog.h"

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

/// The parameter model's messages: the library's log, plus an observer that
/// sees every message whatever the log's filter says (tests install one).
using Channel = ObservedLog<struct ParamsLogTag>;

/// Writes one message of the parameter model to the library log.
void Log(const char* category, int level, const std::string& text);

/// The same, prefixed with the source location ("file:line [function] ").
void LogAt(const char* file, int line, const char* function, const char* category, int level,
           const std::string& text);

/// Whether a message of that category and level would be written (always while
/// an observer is installed).
bool IsEnabled(const char* category, int level);

/// One detail line of a multi-line message: "\n[LOG] ## name = value".
std::string Detail(const std::string& name, const std::string& value);

} // namespace Quenmar::WrapperLib::ParamsLog

#define PARAMS_LOG_AT(category, level, text)                                                                 \
    ::Quenmar::WrapperLib::ParamsLog::LogAt(__FILE__, __LINE__, __func__, (category), (level), (text))
