#pragma once

#include <string_view>

namespace Quenmar
{

/// Log levels, lowest first. A message passes when its level is at least the
/// level stored for its category.
namespace LogLevel
{
enum : int
{
    Debug = 0,
    Info = 1,
    Notice = 2,
    Warning = 3,
    Error = 4,
    Except = 5, ///< also the level of "internal" at which assertions throw
    Assert = 6, ///< also the level of "internal" at which assertions only report
    Count = 7,
};
} // namespace LogLevel

/// The name written into lines and accepted in configuration files
/// ("debug" ... "assert"); "?" for a number outside the range.
std::string_view LogLevelName(int level);

} // namespace Quenmar
