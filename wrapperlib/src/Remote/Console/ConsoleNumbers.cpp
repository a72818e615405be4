#include "wrapperlib/src/Remote/Console/ConsoleNumbers.h"

#include <array>
#include <cctype>
#include <charconv>
#include <limits>

namespace Quenmar::WrapperLib
{

std::string FormatFixed6(double value)
{
    constexpr int kDecimals = 6;
    std::array<char, 512> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, kDecimals);
    return std::string(buffer.data(), result.ptr);
}

std::optional<float> LeadingFloat(const std::string& text)
{
    std::size_t position = 0;
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position])))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-'))
        negative = text[position++] == '-';
    auto format = std::chars_format::general;
    if (text.size() > position + 2 && text[position] == '0' &&
        (text[position + 1] == 'x' || text[position + 1] == 'X'))
    {
        format = std::chars_format::hex;
        position += 2;
    }
    float value = 0.0f;
    const char* first = text.data() + position;
    const auto result = std::from_chars(first, text.data() + text.size(), value, format);
    if (result.ptr == first)
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range)
        value = std::numeric_limits<float>::infinity(); // strtof gives HUGE_VALF for overflow
    return negative ? -value : value;
}

} // namespace Quenmar::WrapperLib
