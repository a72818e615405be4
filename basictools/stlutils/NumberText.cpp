#include "basictools/stlutils/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace Quenmar
{

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/// Reads [blanks][sign]digits; false when there is no digit. `overflow` is
/// set when the magnitude exceeds `limit`.
bool ReadSigned(std::string_view text, long long limit, long long& value, bool& overflow)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
    {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
    {
        return false;
    }
    // The largest magnitude the sign allows (one more for a negative value).
    const unsigned long long allowed = static_cast<unsigned long long>(limit) + (negative ? 1u : 0u);
    unsigned long long magnitude = 0;
    overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (!overflow && magnitude > (allowed - digit) / 10)
        {
            overflow = true;
        }
        if (!overflow)
        {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (overflow)
    {
        value = negative ? -limit - 1 : limit;
    }
    else if (negative)
    {
        value = magnitude == allowed ? -limit - 1 : -static_cast<long long>(magnitude);
    }
    else
    {
        value = static_cast<long long>(magnitude);
    }
    return true;
}

} // namespace

int ParseLeadingInt(std::string_view text)
{
    long long value = 0;
    bool overflow = false;
    if (!ReadSigned(text, INT_MAX, value, overflow))
    {
        return 0;
    }
    return static_cast<int>(value);
}

std::optional<long> ParseLeadingLong(std::string_view text)
{
    long long value = 0;
    bool overflow = false;
    if (!ReadSigned(text, LONG_MAX, value, overflow) || overflow)
    {
        return std::nullopt;
    }
    return static_cast<long>(value);
}

int Stoi(std::string_view text)
{
    long long value = 0;
    bool overflow = false;
    if (!ReadSigned(text, INT_MAX, value, overflow))
    {
        throw std::invalid_argument("invalid stoi argument");
    }
    if (overflow)
    {
        throw std::out_of_range("stoi argument out of range");
    }
    return static_cast<int>(value);
}

std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0)
    {
        decimals = 6;
    }
    if (std::isnan(value))
    {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value))
    {
        return value < 0 ? "-inf" : "inf";
    }
    // std::to_chars never consults the locale; the longest fixed form of a
    // double with the usual counts of decimals fits.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
    {
        return {};
    }
    return std::string(buffer, result.ptr);
}

} // namespace Quenmar
