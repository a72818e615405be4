#pragma once

#include "log/LogLevel.h"
#include "log/ObservedLog.h"

#include <string_view>

namespace Quenmar::JuceQuenmarLib::MidiLog
{

/// The messages of the MIDI assignment code: the library's log, plus an
/// observer that sees every message whatever the log's filter says (tests
/// install one).
using Channel = ObservedLog<struct MidiLogTag>;
using IObserver = ILogObserver;

/// Installs or removes (nullptr) the observer; not owned.
inline void SetObserver(IObserver* observer)
{
    Channel::SetObserver(observer);
}

/// Writes the parts as one message when the log or an observer wants it;
/// builds no text otherwise. Never call it on the audio thread.
template <class... Parts> void Log(std::string_view category, int level, const Parts&... parts)
{
    Channel::Log(category, level, parts...);
}

} // namespace Quenmar::JuceQuenmarLib::MidiLog

/// Located log line of the MIDI code: "file.cpp:12 [Function] " then the parts.
#define MIDI_LOG_LOCATED(category, level, ...)                                                               \
    ::Quenmar::JuceQuenmarLib::MidiLog::Channel::LogLocated((category), (level), __FILE__, __LINE__,         \
                                                            __func__, __VA_ARGS__)
