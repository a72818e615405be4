#pragma once

#include <string_view>

namespace Quenmar
{

/// The only characters that text boxes for names (presets, authors,
/// playlists) accept.
inline constexpr std::string_view kAllowedNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

/// Punctuation added to the accepted characters of text boxes that take it.
inline constexpr std::string_view kExtraTextCharacters = "+,;:!?=<>#/\\\"";

} // namespace Quenmar
