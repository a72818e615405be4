#include "stlutils/utils.h"

#include "stlutils/AsciiCase.h"

#include "log/CLog.h"

#include <climits>

namespace Quenmar
{

namespace
{

/// ASCII letters only: the order must not change with the locale a host sets
/// (a single-byte locale would fold the bytes of UTF-8 names).

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The number of the run of digits that starts at position; the largest
/// 64-bit value (with an error line) when it does not fit.
long long DigitRunValue(std::string_view text, std::size_t position)
{
    long long value = 0;
    for (std::size_t i = position; i < text.size() && IsDigit(text[i]); ++i)
    {
        const int digit = text[i] - '0';
        if (value > (LLONG_MAX - digit) / 10)
        {
            CLog::GetInstance().Log("common", LogLevel::Error,
                                    "Conversion from string to Long Long Int reached out of range.");
            return LLONG_MAX;
        }
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

bool NaturalLess(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty())
    {
        return a.size() < b.size();
    }
    std::size_t p = 0;
    while (p < a.size() && p < b.size() && stlutils::ToLowerAscii(a[p]) == stlutils::ToLowerAscii(b[p]))
    {
        ++p;
    }
    if (p == a.size() || p == b.size())
    {
        return a.size() < b.size();
    }
    if (IsDigit(a[p]) && IsDigit(b[p]))
    {
        const long long numberA = DigitRunValue(a, p);
        const long long numberB = DigitRunValue(b, p);
        if (numberA != numberB)
        {
            return numberA < numberB;
        }
        return static_cast<signed char>(a[p]) < static_cast<signed char>(b[p]);
    }
    return static_cast<signed char>(stlutils::ToLowerAscii(a[p])) <
           static_cast<signed char>(stlutils::ToLowerAscii(b[p]));
}

} // namespace Quenmar
