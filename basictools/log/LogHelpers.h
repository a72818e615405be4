#pragma once

// Message shapes built from parts of CLog::Log: the located prefix
// ("file.cpp:12 [Function] "), entry and exit traces, and variable dumps.

#include "log/CLog.h"
#include "stlutils/PathUtils.h"

#include <cstring>
#include <ostream>

namespace Quenmar
{

/// The place of a log call. Written as the source file's base name, ':', the
/// line, " [", the function's name (after its last ':') and "] ". Both names
/// are cut from the compiler's texts only when the message is written.
struct LocatedPrefix
{
    const char* mFile;
    int mLine;
    const char* mFunction;
};

inline std::ostream& operator<<(std::ostream& stream, const LocatedPrefix& place)
{
    const char* function = place.mFunction ? place.mFunction : "";
    if (const char* colon = std::strrchr(function, ':'))
    {
        function = colon + 1;
    }
    return stream << StripDirectoryFromPath(place.mFile) << ':' << place.mLine << " [" << function << "] ";
}

/// One variable of a dump: a line feed, "[LOG] ## ", the expression as
/// written, " = " and its value.
template <class T> struct NamedValue
{
    const char* mName;
    const T& mValue;
};

template <class T> std::ostream& operator<<(std::ostream& stream, const NamedValue<T>& variable)
{
    return stream << '\n' << "[LOG] ## " << variable.mName << " = " << variable.mValue;
}

template <class T> NamedValue<T> MakeNamedValue(const char* name, const T& value)
{
    return NamedValue<T>{name, value};
}

} // namespace Quenmar

/// The place of the statement, as a message part.
#define QUENMAR_HERE (::Quenmar::LocatedPrefix{__FILE__, __LINE__, __func__})

/// A variable or expression of a dump, as a message part:
/// QUENMAR_LOG("preset", LogLevel::Error, "Read failed", QUENMAR_VAR(path), QUENMAR_VAR(size)).
#define QUENMAR_VAR(expression) (::Quenmar::MakeNamedValue(#expression, (expression)))

/// Logs the parts in the library's log.
#define QUENMAR_LOG(category, level, ...) ::Quenmar::CLog::GetInstance().Log((category), (level), __VA_ARGS__)

/// Logs the located prefix followed by the parts.
#define QUENMAR_LOG_LOCATED(category, level, ...)                                                            \
    ::Quenmar::CLog::GetInstance().Log((category), (level), QUENMAR_HERE, ##__VA_ARGS__)

/// Entry and exit traces: "In : " / "Out : " followed by the located prefix.
#define QUENMAR_TRACE_IN(category, level)                                                                    \
    ::Quenmar::CLog::GetInstance().Log((category), (level), "In : ", QUENMAR_HERE)
#define QUENMAR_TRACE_OUT(category, level)                                                                   \
    ::Quenmar::CLog::GetInstance().Log((category), (level), "Out : ", QUENMAR_HERE)
