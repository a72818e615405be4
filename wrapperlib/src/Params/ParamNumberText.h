#pragma once

#include "stlutils/NumberText.h"

#include <string>

namespace Quenmar::WrapperLib::NumberText
{

// Numbers in description and preference files, and the value texts, are
// written and read the same way whatever locale the host has set.

/// "%.*f" in the C locale.
using ::Quenmar::FormatFixed;

/// A default-formatted stream's "%g" in the C locale.
using ::Quenmar::FormatGeneral;

/// "%f" in the C locale (six decimals).
inline std::string FormatFloat(double value)
{
    return FormatFixed(value, kFixedDecimals);
}

/// Locale-free reading of numbers.
using ::Quenmar::ParseDouble;
using ::Quenmar::ParseDoublePrefix;
using ::Quenmar::ParseLeadingDouble;

} // namespace Quenmar::WrapperLib::NumberText
