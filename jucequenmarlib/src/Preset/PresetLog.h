#pragma once

#include "log/LogLevel.h"
#include "log/ObservedLog.h"

#include <string>
#include <string_view>

namespace Quenmar::JuceQuenmarLib::PresetLog
{

/// The messages of the preset code: the library's log, plus an observer that
/// sees every message whatever the log's filter says (tests install one).
using Channel = ObservedLog<struct PresetLogTag>;
using IObserver = ILogObserver;

/// Installs or removes (nullptr) the observer. Install it before the code
/// under observation runs and remove it afterwards.
inline void SetObserver(IObserver* observer)
{
    Channel::SetObserver(observer);
}

/// Writes the parts as one message in `category` at `level` when the log
/// (or an observer) wants it; builds no text otherwise.
template <class... Parts> void Log(std::string_view category, int level, const Parts&... parts)
{
    Channel::Log(category, level, parts...);
}

/// A path between double quotes, with '&' put before any '"' or '&' inside.
std::string QuotePath(const std::string& path);

} // namespace Quenmar::JuceQuenmarLib::PresetLog

/// Located log line of the preset code: source file name, ":", line, " [",
/// function, "] ", then the parts.
#define PRESET_LOG_LOCATED(category, level, ...)                                                             \
    ::Quenmar::JuceQuenmarLib::PresetLog::Channel::LogLocated((category), (level), __FILE__, __LINE__,       \
                                                              __func__, __VA_ARGS__)
