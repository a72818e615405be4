#pragma once

// Case of ASCII letters, whatever the C or C++ locale. std::tolower and
// std::toupper follow the locale that a host may set with setlocale or
// std::locale::global: in a single-byte locale they turn 'I' into a byte of
// that code page and change bytes of UTF-8 sequences. Here only 'A'..'Z' and
// 'a'..'z' change; every other byte, UTF-8 sequences included, stays as it is.

#include <string>
#include <string_view>

namespace Quenmar
{
namespace stlutils
{

constexpr bool IsAsciiUpper(char c) noexcept
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool IsAsciiLower(char c) noexcept
{
    return c >= 'a' && c <= 'z';
}

constexpr bool IsAsciiLetter(char c) noexcept
{
    return IsAsciiUpper(c) || IsAsciiLower(c);
}

constexpr char ToLowerAscii(char c) noexcept
{
    return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char ToUpperAscii(char c) noexcept
{
    return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

/// The text with its ASCII letters in lower case.
std::string ToLowerAscii(std::string text);

/// The text with its ASCII letters in upper case.
std::string ToUpperAscii(std::string text);

/// True when both texts have the same bytes once their ASCII letters are
/// lower-cased.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept;

} // namespace stlutils
} // namespace Quenmar
