#pragma once

#include <string>
#include <string_view>

namespace Quenmar
{

// Conversions between the UTF-8 texts the system keeps and the UTF-16 texts
// of file and text interfaces. Invalid input (a malformed UTF-8 sequence, an
// unpaired surrogate) throws std::range_error("bad conversion").

std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);
std::string WideToUtf8(const char16_t* text);

// Texts that come from outside (a host's state, a user's file) may hold bytes
// that are no UTF-8; they are repaired where they are read, so that whatever
// writes them later (XML, host strings) never meets them.

/// Whether the text is well-formed UTF-8 (no surrogate, nothing above U+10FFFF, no overlong form).
bool IsValidUtf8(std::string_view text);
/// The text with every malformed sequence replaced by U+FFFD.
std::string RepairUtf8(std::string_view text);
/// Repairs the text where it is; true when something was replaced.
bool RepairUtf8InPlace(std::string& text);
/// At most maxBytes of the text, cut before a sequence that would not fit whole.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

} // namespace Quenmar
