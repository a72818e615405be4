#pragma once

#include "log/LogLevel.h"
#include "log/ObservedLog.h"

#include <string_view>

namespace Quenmar::JuceQuenmarLib::PresetDatabaseLog
{

/// The messages of the preset database: the library's log, plus an observer
/// that sees every message whatever the log's filter says (tests install one).
using Channel = ObservedLog<struct PresetDatabaseLogTag>;

/// Category of every message of the preset database.
inline constexpr std::string_view kCategory = "database";

template <class... Parts> void Log(int level, const Parts&... parts)
{
    Channel::Log(kCategory, level, parts...);
}

} // namespace Quenmar::JuceQuenmarLib::PresetDatabaseLog
