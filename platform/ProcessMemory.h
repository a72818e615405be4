#pragma once

#include <cstdint>
#include <string_view>

namespace Quenmar::Platform
{

/// The calling process's resident memory: now and at its peak, in bytes.
struct ProcessMemory
{
    std::uint64_t mResidentBytes = 0;
    std::uint64_t mPeakResidentBytes = 0;
};

/// Reads the process's memory figures from the kernel; false (figures left
/// alone) when they cannot be read.
bool ReadProcessMemory(ProcessMemory& memory);

/// Parses the text of a "/proc/<pid>/status" file: its "VmRSS:" and "VmHWM:"
/// lines, in kB. False when either line is missing or malformed.
bool ParseProcessStatus(std::string_view status, ProcessMemory& memory);

} // namespace Quenmar::Platform
