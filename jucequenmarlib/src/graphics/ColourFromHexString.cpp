#include "graphics/ColourFromHexString.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::uint32_t kUnsetColour = 0x00FFFFFFu;
constexpr unsigned long kLargestArgb = 0xFFFFFFFFul;
constexpr int kHexadecimal = 16;

} // namespace

juce::Colour ColourFromHexString(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(start, &end, kHexadecimal);
    if (end == start || errno == ERANGE || value > kLargestArgb)
        return juce::Colour(kUnsetColour);
    return juce::Colour(static_cast<std::uint32_t>(value));
}

} // namespace Quenmar::JuceQuenmarLib
