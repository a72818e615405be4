#pragma once

#include "log/LogLevel.h"
#include "log/ObservedLog.h"

#include <string_view>

namespace Quenmar::JuceQuenmarLib::StoreLog
{

/// The messages of the sound store: the library's log, plus an observer that
/// sees every message whatever the log's filter says (tests install one).
using Channel = ObservedLog<struct StoreLogTag>;

inline constexpr std::string_view kStore = "soundstore";
inline constexpr std::string_view kDatabase = "database";
inline constexpr std::string_view kInternal = "internal";
inline constexpr std::string_view kTiming = "timing";
inline constexpr std::string_view kFilesystem = "filesystem";
/// The store's folder that cannot be made is a start-up fault.
inline constexpr std::string_view kInit = "init";

template <class... Parts> void Log(std::string_view category, int level, const Parts&... parts)
{
    Channel::Log(category, level, parts...);
}

} // namespace Quenmar::JuceQuenmarLib::StoreLog
