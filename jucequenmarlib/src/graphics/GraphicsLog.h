#pragma once

#include "basictools/log/LogLevel.h"
#include "basictools/log/ObservedLog.h"

#include <string_view>

namespace Quenmar::JuceQuenmarLib::GraphicsLog
{

/// The messages of the colour and drawing code: the library's log, plus an
/// observer that sees every message whatever the log's filter says (tests
/// install one).
using Channel = ObservedLog<struct GraphicsLogTag>;

/// The category of the widget foundations' messages.
inline constexpr std::string_view kGui = "gui";

/// Writes the parts as one message when the log or an observer wants it;
/// builds no text otherwise.
template <class... Parts> void Log(std::string_view category, int level, const Parts&... parts)
{
    Channel::Log(category, level, parts...);
}

} // namespace Quenmar::JuceQuenmarLib::GraphicsLog
