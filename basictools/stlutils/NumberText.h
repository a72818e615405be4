#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Quenmar
{

/// Reads an integer the way the C library's atoi does: leading blanks, an
/// optional sign, then the leading digits; 0 when there is no digit. Values
/// beyond the int range saturate instead of being undefined.
int ParseLeadingInt(std::string_view text);

/// A base-10 integer at the start of the text (after leading blanks), as
/// strtol reads it; nothing when there is no number or it is out of range.
std::optional<long> ParseLeadingLong(std::string_view text);

/// std::stoi in base 10, whatever the locale: leading blanks, an optional
/// sign, then the leading digits (what follows is ignored). Throws
/// std::invalid_argument "invalid stoi argument" when there is no digit and
/// std::out_of_range "stoi argument out of range" beyond the int range.
int Stoi(std::string_view text);

/// The decimals printf's "%f" writes.
constexpr int kFixedDecimals = 6;

/// printf's "%.*f" in the C locale, whatever locale a host has set: "nan",
/// "-nan", "inf" and "-inf" as printf writes them; a negative count of
/// decimals means six.
std::string FormatFixed(double value, int decimals);

/// The significant digits a default-formatted C++ stream writes.
constexpr int kGeneralDigits = 6;

/// A number as a default-formatted C++ stream writes it (printf's "%g": six
/// significant digits, no trailing zeros: 0.5, 100, 1.23457e+06), in the C
/// locale whatever locale a host has set; "nan", "-nan", "inf", "-inf" as
/// printf writes them. A float is written as the double it widens to.
std::string FormatGeneral(double value);

/// The number at the start of text (C locale, leading white space skipped) and
/// how many characters it took; none when there is no number there. As strtod,
/// huge values give infinity and tiny ones 0.
std::optional<std::pair<double, size_t>> ParseDoublePrefix(const char* text);

/// atof in the C locale: leading white space skipped, the longest number at the
/// start taken, 0 when there is none.
double ParseLeadingDouble(const std::string& text);

/// strtod in the C locale, whatever locale a host has set: the number at the
/// start (leading white space skipped); *end, when given, is set to the first
/// character not taken (text itself when there is no number, which reads 0).
double StrToDouble(const char* text, const char** end = nullptr);

/// strtof in the C locale: as StrToDouble, and a value beyond the float range
/// gives an infinity of its sign.
float StrToFloat(const char* text, const char** end = nullptr);

/// std::stod and std::stof whatever the locale: the number at the start (leading
/// white space skipped); std::invalid_argument ("stod", "stof") when there is
/// none, std::out_of_range beyond the type's range; *pos, when given, is the
/// count of characters taken.
double Stod(const std::string& text, std::size_t* pos = nullptr);
float Stof(const std::string& text, std::size_t* pos = nullptr);

/// The whole text (after leading white space) must be a number; none otherwise.
/// Trailing white space is allowed.
std::optional<double> ParseDouble(const std::string& text);

} // namespace Quenmar
