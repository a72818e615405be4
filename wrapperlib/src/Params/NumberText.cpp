#include "wrapperlib/src/Params/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Quenmar::WrapperLib::NumberText
{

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

} // namespace Quenmar::WrapperLib::NumberText
