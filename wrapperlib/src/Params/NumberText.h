#pragma once

#include "basictools/stlutils/NumberText.h"

#include <optional>
#include <string>

namespace Quenmar::WrapperLib::NumberText
{

// Numbers in description and preference files, and the value texts, are
// written and read the same way whatever locale the host has set.

/// "%.*f" in the C locale.
using ::Quenmar::FormatFixed;

/// "%f" in the C locale (six decimals).
inline std::string FormatFloat(double value)
{
    return FormatFixed(value, 6);
}

/// atof in the C locale: leading white space skipped, the longest number at the
/// start taken, 0 when there is none.
double ParseLeadingDouble(const std::string& text);

/// The whole text (after leading white space) must be a number; none otherwise.
/// Trailing white space is allowed.
std::optional<double> ParseDouble(const std::string& text);

/// The number at the start of text (C locale, leading white space skipped) and
/// how many characters it took; none when there is no number there.
std::optional<std::pair<double, size_t>> ParseDoublePrefix(const char* text);

} // namespace Quenmar::WrapperLib::NumberText
