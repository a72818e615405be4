#pragma once

#include <ctime>

namespace Quenmar::Platform
{

/// Converts a calendar time to the local time of the machine, thread-safely.
/// False when the system cannot convert it.
bool ToLocalTime(std::time_t time, std::tm& local);

} // namespace Quenmar::Platform
