#include "stlutils/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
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

std::string FormatGeneral(double value)
{
    if (std::isnan(value) || std::isinf(value))
    {
        return FormatFixed(value, 0);
    }
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, kGeneralDigits);
    if (result.ec != std::errc())
    {
        return {};
    }
    return std::string(buffer, result.ptr);
}

std::optional<std::pair<double, size_t>> ParseDoublePrefix(const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    size_t pos = 0;
    while (text[pos] != '\0' && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-')
    {
        negative = text[pos] == '-';
        ++pos;
        // from_chars takes no sign of its own for "+" and none after "-".
        if (text[pos] == '+' || text[pos] == '-')
            return std::nullopt;
    }
    const char* begin = text + pos;
    const char* end = begin + std::strlen(begin);
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ptr == begin)
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range)
    {
        // As strtod: huge values become infinity, tiny ones 0.
        const char* exponent = std::find_if(begin, result.ptr, [](char c) { return c == 'e' || c == 'E'; });
        const bool tiny = exponent != result.ptr && exponent + 1 != result.ptr && exponent[1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    }
    return std::make_pair(negative ? -value : value, static_cast<size_t>(result.ptr - text));
}

double StrToDouble(const char* text, const char** end)
{
    const auto parsed = ParseDoublePrefix(text);
    if (end != nullptr)
        *end = parsed ? text + parsed->second : text;
    return parsed ? parsed->first : 0.0;
}

namespace
{
/// A finite double that no float holds.
bool BeyondFloatRange(double value)
{
    return std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max();
}

/// A double narrowed as strtof reads it: beyond the float range, an infinity.
float NarrowToFloat(double value)
{
    if (BeyondFloatRange(value))
        return value < 0.0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

/// The number at the start of text, throwing as std::stod does under the given name.
double ThrowingParse(const std::string& text, std::size_t* pos, const char* name)
{
    const auto parsed = ParseDoublePrefix(text.c_str());
    if (!parsed)
        throw std::invalid_argument(name);
    const auto taken = text.begin() + static_cast<std::ptrdiff_t>(parsed->second);
    const bool writtenInfinity =
        std::any_of(text.begin(), taken, [](char c) { return c == 'i' || c == 'I'; });
    if (std::isinf(parsed->first) && !writtenInfinity)
        throw std::out_of_range(name);
    if (pos != nullptr)
        *pos = parsed->second;
    return parsed->first;
}
} // namespace

float StrToFloat(const char* text, const char** end)
{
    return NarrowToFloat(StrToDouble(text, end));
}

double Stod(const std::string& text, std::size_t* pos)
{
    return ThrowingParse(text, pos, "stod");
}

float Stof(const std::string& text, std::size_t* pos)
{
    const double value = ThrowingParse(text, pos, "stof");
    if (BeyondFloatRange(value))
        throw std::out_of_range("stof");
    return static_cast<float>(value);
}

double ParseLeadingDouble(const std::string& text)
{
    const auto parsed = ParseDoublePrefix(text.c_str());
    return parsed ? parsed->first : 0.0;
}

std::optional<double> ParseDouble(const std::string& text)
{
    const auto parsed = ParseDoublePrefix(text.c_str());
    if (!parsed)
        return std::nullopt;
    for (size_t pos = parsed->second; pos < text.size(); ++pos)
        if (!std::isspace(static_cast<unsigned char>(text[pos])))
            return std::nullopt;
    return parsed->first;
}

} // namespace Quenmar
