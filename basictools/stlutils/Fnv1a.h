#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Quenmar
{

/// The 64-bit FNV-1a hash of a text's bytes.
constexpr std::uint64_t Fnv1a64(std::string_view text)
{
    constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = kOffsetBasis;
    for (const char byte : text)
    {
        hash ^= static_cast<unsigned char>(byte);
        hash *= kPrime;
    }
    return hash;
}

/// FNV-1a as the hash of a container keyed by text; transparent, so that a
/// container that supports it finds a std::string key from a string_view.
struct Fnv1aHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept
    {
        return static_cast<std::size_t>(Fnv1a64(text));
    }
};

} // namespace Quenmar
