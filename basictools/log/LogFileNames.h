#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace Quenmar
{

/// Where numbered log files get "_N" (the counter file) or "_k": the last
/// '.', or the end of the name when it has no dot or a separator follows it.
std::size_t LogNumberInsertionPoint(std::string_view name);

/// The name with text inserted at LogNumberInsertionPoint.
std::string InsertLogNumber(std::string_view name, std::string_view text);

/// The time stamp appended to log file names: "_<year>_<Mon>_<dd>_<hh-mm-ss>"
/// from the C library's date form, a single-digit day keeping its padding
/// blank as an extra '_' (Fri Jan 5 2024 14:03:59 gives _2024_Jan__5_14-03-59).
std::string LogTimeStampSuffix(const std::tm& localTime);

/// What follows the time stamp in a log file name, so that logs started in
/// the same second never share a file: "_<process id>" for the first file a
/// process names so, "_<process id>_<n>" for its n-th (two logs of one
/// process, two processes).
std::string LogInstanceSuffix(int processId, int fileNumber);

/// True when writing a log at the path replaces nothing but one of our own
/// logs: no file, an empty regular file, or a file whose first line is the
/// log's redirection banner. Anything else is left alone.
bool IsReplaceableLogFile(const std::string& path);

/// True when the numbered-file counter at the path may be rewritten: absent,
/// or holding nothing but a number.
bool IsReplaceableCounterFile(const std::string& path);

} // namespace Quenmar
