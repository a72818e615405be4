#include "Preset/PresetVersion.h"

#include "Preset/PresetLog.h"
#include "stlutils/NumberText.h"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// An optional "-" and decimal digits read up to the first other character;
/// 0 when there is no digit or the value does not fit 32 bits.
std::int32_t ReadMajorMinorNumber(const std::string& text, std::size_t start)
{
    std::size_t i = start;
    bool negative = false;
    if (i < text.size() && text[i] == '-')
    {
        negative = true;
        ++i;
    }
    std::int64_t value = 0;
    const std::size_t firstDigit = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    {
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
        {
            return 0;
        }
        ++i;
    }
    if (i == firstDigit)
    {
        return 0;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    {
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

std::pair<std::int32_t, std::int32_t> ParseMajorMinor(const std::string& text)
{
    const std::size_t dot = text.find('.');
    if (text.empty() || dot == std::string::npos)
    {
        return {0, 0};
    }
    const std::int32_t major = ReadMajorMinorNumber(text, 0);
    const std::int32_t minor = ReadMajorMinorNumber(text, dot + 1);
    if (major == 0 && minor == 0)
    {
        PRESET_LOG_LOCATED("preset", LogLevel::Warning, "Invalid version string : ", text);
    }
    return {major, minor};
}

std::array<std::int32_t, 3> ParseTriple(const std::string& text)
{
    std::array<std::int32_t, 3> numbers = {0, 0, 0};
    numbers[0] = ParseLeadingInt(text);
    const std::size_t first = text.find('.');
    if (first == std::string::npos)
    {
        return numbers;
    }
    numbers[1] = ParseLeadingInt(std::string_view(text).substr(first + 1));
    const std::size_t second = text.find('.', first + 1);
    if (second == std::string::npos)
    {
        return numbers;
    }
    numbers[2] = ParseLeadingInt(std::string_view(text).substr(second + 1));
    return numbers;
}
} // namespace

bool VersionAStrictlyGreaterThanVersionB(const std::string& a, const std::string& b)
{
    const auto versionA = ParseMajorMinor(a);
    const auto versionB = ParseMajorMinor(b);
    return versionA.first > versionB.first ||
           (versionA.first == versionB.first && versionA.second > versionB.second);
}

bool IsVersionLower(const std::string& a, const std::string& b)
{
    return ParseTriple(a) < ParseTriple(b);
}

bool IsVersionLowerOrEqual(const std::string& a, const std::string& b)
{
    return ParseTriple(a) <= ParseTriple(b);
}

} // namespace Quenmar::JuceQuenmarLib
