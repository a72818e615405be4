#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quenmar
{

// A running hash: each step is hash = hash * 33 + v (modulo 2^64). The caller
// seeds the hash.

inline void HashCombineStep(std::uint64_t& hash, std::uint64_t value)
{
    hash = hash * 33u + value;
}

/// An unsigned byte or a boolean: one step with its value.
inline void HashCombineValue(std::uint64_t& hash, unsigned char value)
{
    HashCombineStep(hash, value);
}
inline void HashCombineValue(std::uint64_t& hash, bool value)
{
    HashCombineStep(hash, value ? 1u : 0u);
}
/// A signed 32-bit integer: one step with its value widened with its sign.
inline void HashCombineValue(std::uint64_t& hash, std::int32_t value)
{
    HashCombineStep(hash, static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}
/// A text: one step per character, each read as a signed 8-bit value.
inline void HashCombineValue(std::uint64_t& hash, std::string_view text)
{
    for (char c : text)
    {
        HashCombineStep(hash,
                        static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(c))));
    }
}
inline void HashCombineValue(std::uint64_t& hash, const std::string& text)
{
    HashCombineValue(hash, std::string_view(text));
}
inline void HashCombineValue(std::uint64_t& hash, const char* text)
{
    HashCombineValue(hash, std::string_view(text ? text : ""));
}

/// Folds the values into the hash in order.
template <class... Values> void HashCombine(std::uint64_t& hash, const Values&... values)
{
    (HashCombineValue(hash, values), ...);
}

} // namespace Quenmar
