#include "jucequenmarlib/src/Preset/PresetNumberText.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace Quenmar::JuceQuenmarLib::PresetNumberText
{

namespace
{
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// Reads blanks, sign and digits; false when there is no digit. The value is
/// accumulated in 64 bits and saturates far above the 32-bit range.
bool ReadLeadingInteger(std::string_view text, std::int64_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
    {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t firstDigit = i;
    std::int64_t magnitude = 0;
    constexpr std::int64_t kSaturation = std::int64_t(1) << 40;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    {
        if (magnitude < kSaturation)
        {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
        ++i;
    }
    if (i == firstDigit)
    {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

locale_t GetCLocale()
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return cLocale;
}
} // namespace

std::int32_t Stoi(std::string_view text)
{
    std::int64_t value = 0;
    if (!ReadLeadingInteger(text, value))
    {
        throw std::invalid_argument("invalid stoi argument");
    }
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    {
        throw std::out_of_range("stoi argument out of range");
    }
    return static_cast<std::int32_t>(value);
}

bool StartsWithFloat(std::string_view text, float& value)
{
    const std::string copy(text); // strtof needs a terminated text
    char* end = nullptr;
    errno = 0;
    const float parsed = strtof_l(copy.c_str(), &end, GetCLocale());
    if (end == copy.c_str() || errno == ERANGE)
    {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::PresetNumberText
