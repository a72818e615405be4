#pragma once

#include <array>
#include <cstddef>

namespace Quenmar
{

/// The only characters that text boxes for names (presets, authors,
/// playlists) accept.
inline constexpr char kAllowedNameCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

/// Punctuation added to the accepted characters of text boxes that take it.
inline constexpr char kExtraTextCharacters[] = "+,;:!?=<>#/\\\"";

namespace TextConstantsDetail
{

/// Two NUL-terminated character sets joined into one, terminated once.
template <std::size_t First, std::size_t Second>
constexpr std::array<char, First + Second - 1> Join(const char (&first)[First], const char (&second)[Second])
{
    std::array<char, First + Second - 1> joined{};
    for (std::size_t i = 0; i + 1 < First; ++i)
        joined[i] = first[i];
    for (std::size_t i = 0; i < Second; ++i)
        joined[First - 1 + i] = second[i];
    return joined;
}

inline constexpr auto kPunctuatedText = Join(kAllowedNameCharacters, kExtraTextCharacters);

} // namespace TextConstantsDetail

/// What a text box that takes punctuation accepts: the name characters
/// followed by the extra ones.
inline constexpr const char* kPunctuatedTextCharacters = TextConstantsDetail::kPunctuatedText.data();

} // namespace Quenmar
