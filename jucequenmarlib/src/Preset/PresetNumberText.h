#pragma once

#include <string_view>

namespace Quenmar::JuceQuenmarLib::PresetNumberText
{

/// True when the text begins with a number by the rules of the C library's
/// strtof in the C locale (leading blanks allowed, trailing characters
/// ignored) and the value is in range; the value is stored in `value`.
bool StartsWithFloat(std::string_view text, float& value);

} // namespace Quenmar::JuceQuenmarLib::PresetNumberText
