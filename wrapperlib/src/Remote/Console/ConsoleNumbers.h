#pragma once

#include <optional>
#include <string>

namespace Quenmar::WrapperLib
{

/// Numbers in console texts, read and written the same whatever locale the host set.

/// Six decimals, as "%f" prints in the C locale: 441 gives "441.000000".
std::string FormatFixed6(double value);

/// The number at the start of text, as strtof reads it in the C locale
/// (leading white space, sign, decimal or "0x" hexadecimal digits, exponent,
/// "inf", "nan"; the rest ignored); nullopt when none.
std::optional<float> LeadingFloat(const std::string& text);

} // namespace Quenmar::WrapperLib
