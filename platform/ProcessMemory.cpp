#include "ProcessMemory.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace Quenmar::Platform
{

namespace
{
constexpr const char* kStatusFile = "/proc/self/status";
constexpr std::uint64_t kBytesPerKilobyte = 1024;

/// The number of kB on the line that starts with the key, e.g. "VmRSS:   1234 kB".
std::optional<std::uint64_t> FindKilobytes(std::string_view status, std::string_view key)
{
    std::size_t line = 0;
    while (line < status.size())
    {
        std::size_t end = status.find('\n', line);
        if (end == std::string_view::npos)
            end = status.size();
        const std::string_view text = status.substr(line, end - line);
        if (text.substr(0, key.size()) == key)
        {
            std::string_view number = text.substr(key.size());
            const std::size_t first = number.find_first_not_of(" \t");
            if (first == std::string_view::npos)
                return std::nullopt;
            number.remove_prefix(first);
            std::uint64_t kilobytes = 0;
            const auto [next, error] =
                std::from_chars(number.data(), number.data() + number.size(), kilobytes);
            if (error != std::errc() || next == number.data())
                return std::nullopt;
            return kilobytes;
        }
        line = end + 1;
    }
    return std::nullopt;
}
} // namespace

bool ParseProcessStatus(std::string_view status, ProcessMemory& memory)
{
    const std::optional<std::uint64_t> resident = FindKilobytes(status, "VmRSS:");
    const std::optional<std::uint64_t> peak = FindKilobytes(status, "VmHWM:");
    if (!resident || !peak)
        return false;
    memory.mResidentBytes = *resident * kBytesPerKilobyte;
    memory.mPeakResidentBytes = *peak * kBytesPerKilobyte;
    return true;
}

bool ReadProcessMemory(ProcessMemory& memory)
{
    std::ifstream file(kStatusFile);
    if (!file)
        return false;
    const std::string status((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ParseProcessStatus(status, memory);
}

} // namespace Quenmar::Platform
