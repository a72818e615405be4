#pragma once

#include "basictools/log/CLog.h"
#include "basictools/log/LogLevel.h"
#include "basictools/stlutils/PathUtils.h"

#include <atomic>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>

namespace Quenmar::JuceQuenmarLib::PresetLog
{

/// Receives every message of the preset code, whatever the log's filter says
/// (tests install one to check what was reported). Not owned.
class IObserver
{
public:
    virtual ~IObserver() = default;
    virtual void OnMessage(std::string_view category, int level, const std::string& message) = 0;
};

/// Installs or removes (nullptr) the observer. Install it before the code
/// under observation runs and remove it afterwards.
void SetObserver(IObserver* observer);
IObserver* GetObserver();

void Deliver(std::string_view category, int level, const std::ostringstream& message);

/// Writes the parts as one message in `category` at `level` when the log
/// (or an observer) wants it; builds no text otherwise.
template <class... Parts> void Log(std::string_view category, int level, const Parts&... parts)
{
    if (GetObserver() == nullptr && !CLog::GetInstance().IsEnabled(category, level))
    {
        return;
    }
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    (void)(stream << ... << parts);
    Deliver(category, level, stream);
}

/// The located form: source file name, ":", line, " [", function, "] ",
/// then the parts.
template <class... Parts>
void LogLocated(std::string_view category, int level, const char* file, int line, const char* function,
                const Parts&... parts)
{
    Log(category, level, StripDirectoryFromPath(file), ":", line, " [", function, "] ", parts...);
}

/// A path between double quotes, with '&' put before any '"' or '&' inside.
std::string QuotePath(const std::string& path);

} // namespace Quenmar::JuceQuenmarLib::PresetLog

/// Located log line of the preset code (file, line and function filled in).
#define PRESET_LOG_LOCATED(category, level, ...)                                                             \
    ::Quenmar::JuceQuenmarLib::PresetLog::LogLocated((category), (level), __FILE__, __LINE__, __func__,       \
                                                     __VA_ARGS__)
