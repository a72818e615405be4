#pragma once

#include <cstdint>
#include <string_view>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The dispatch key of component and action tags: h = 5381, then h * 33 + b
/// for each byte b taken as a signed 8-bit value, wrapping modulo 2^64. The
/// factories compare only this key, never the text.
constexpr std::uint64_t TagHash(std::string_view tag)
{
    constexpr std::uint64_t kSeed = 5381;
    constexpr std::uint64_t kFactor = 33;
    std::uint64_t hash = kSeed;
    for (const char byte : tag)
        hash = hash * kFactor +
               static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(byte)));
    return hash;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
