#pragma once

#include <cstdint>
#include <string_view>

namespace Quenmar::JuceQuenmarLib::PresetNumberText
{

/// Integer conversion with the rules of std::stoi in base 10 (leading
/// blanks, optional sign, digits, trailing characters ignored), independent
/// of the C locale. Throws std::invalid_argument "invalid stoi argument"
/// when no digit is found and std::out_of_range "stoi argument out of range"
/// when the value does not fit a signed 32-bit integer.
std::int32_t Stoi(std::string_view text);

/// True when the text begins with a number by the rules of the C library's
/// strtof in the C locale (leading blanks allowed, trailing characters
/// ignored) and the value is in range; the value is stored in `value`.
bool StartsWithFloat(std::string_view text, float& value);

} // namespace Quenmar::JuceQuenmarLib::PresetNumberText
