#include "jucequenmarlib/src/graphics/EffectColour.h"

#include "basictools/error/CException.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::size_t kArgbDigits = 8;
constexpr std::size_t kRgbDigits = 6;
constexpr std::uint32_t kOpaque = 0xFF000000u;

} // namespace

juce::Colour ColourFromEffectAttribute(const std::string& text)
{
    std::string digits = text;
    if (!digits.empty() && digits[0] == '#')
    {
        digits.erase(0, 1);
    }
    else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    {
        digits.erase(0, 2);
    }
    const bool hexadecimal = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](unsigned char c) {
        return std::isxdigit(c) != 0;
    });
    if (!hexadecimal || (digits.size() != kArgbDigits && digits.size() != kRgbDigits))
    {
        throw CException("[ShadowEffect] invalid colour: " + text, "EffectColour", __LINE__);
    }
    auto value = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
    if (digits.size() == kRgbDigits)
    {
        value |= kOpaque;
    }
    return juce::Colour(value);
}

} // namespace Quenmar::JuceQuenmarLib
