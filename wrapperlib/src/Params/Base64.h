#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quenmar::WrapperLib::Base64
{

/// Standard Base64 (RFC 4648 alphabet, "=" padding).
std::string Encode(const uint8_t* bytes, size_t length);

/// Decodes text into out. False when the text is not valid Base64 (a character
/// outside the alphabet, misplaced padding, a dangling character); out then
/// holds the bytes decoded before the fault. White space is skipped.
bool Decode(std::string_view text, std::vector<uint8_t>& out);

} // namespace Quenmar::WrapperLib::Base64
