#pragma once

#include "log/LogLevel.h"
#include "log/ObservedLog.h"

#include <string_view>

namespace Quenmar::JuceQuenmarLib::GraphicsLog
{

/// The messages of the colours, fonts, images and effects code: the library's log,
/// plus an observer that sees every message whatever the log's filter says
/// (tests install one).
using Channel = ObservedLog<struct GraphicsLogTag>;

/// Everything here is reported in the GUI's category.
inline constexpr std::string_view kCategory = "gui";

/// Writes the parts as one message in "gui"; builds no text when nobody wants it.
template <class... Parts> void Log(int level, const Parts&... parts)
{
    Channel::Log(kCategory, level, parts...);
}

} // namespace Quenmar::JuceQuenmarLib::GraphicsLog

/// Located "gui" line: "file.cpp:12 [Function] " then the parts.
#define GRAPHICS_LOG_LOCATED(level, ...)                                                                     \
    ::Quenmar::JuceQuenmarLib::GraphicsLog::Channel::LogLocated(                                             \
        ::Quenmar::JuceQuenmarLib::GraphicsLog::kCategory, (level), __FILE__, __LINE__, __func__,            \
        __VA_ARGS__)
