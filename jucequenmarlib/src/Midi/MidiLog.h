#pragma once

// The log of the MIDI assignment code: the library's CLog, plus an optional
// observer that sees every message whatever the log's filter says (tests
// install one to check what was reported).

#include "basictools/log/CLog.h"
#include "basictools/log/LogLevel.h"
#include "basictools/stlutils/PathUtils.h"

#include <locale>
#include <sstream>
#include <string>
#include <string_view>

namespace Quenmar::JuceQuenmarLib::MidiLog
{

class IObserver
{
public:
    virtual ~IObserver() = default;
    virtual void OnMessage(std::string_view category, int level, const std::string& message) = 0;
};

/// Installs or removes (nullptr) the observer; not owned.
void SetObserver(IObserver* observer);
IObserver* GetObserver();

void Deliver(std::string_view category, int level, const std::ostringstream& message);

/// Writes the parts as one message when the log or an observer wants it;
/// builds no text otherwise. Never call it on the audio thread.
template <class... Parts> void Log(std::string_view category, int level, const Parts&... parts)
{
    if (GetObserver() == nullptr && !CLog::GetInstance().IsEnabled(category, level))
        return;
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    (void)(stream << ... << parts);
    Deliver(category, level, stream);
}

/// The located form: "file.cpp:12 [Function] " then the parts.
template <class... Parts>
void LogLocated(std::string_view category, int level, const char* file, int line, const char* function,
                const Parts&... parts)
{
    Log(category, level, StripDirectoryFromPath(file), ":", line, " [", function, "] ", parts...);
}

} // namespace Quenmar::JuceQuenmarLib::MidiLog

#define MIDI_LOG_LOCATED(category, level, ...)                                                               \
    ::Quenmar::JuceQuenmarLib::MidiLog::LogLocated((category), (level), __FILE__, __LINE__, __func__,         \
                                                   __VA_ARGS__)
