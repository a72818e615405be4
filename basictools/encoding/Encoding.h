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

} // namespace Quenmar
