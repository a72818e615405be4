#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::Vst2
{

/// The packed VST2 version of a class version text "major.minor.sub.build":
/// major in the highest byte, then minor, sub and build (each cut to a byte);
/// an empty or unreadable text gives major 1.
int32_t PackVersion(const std::string& versionText);

/// The VST2 plug-in category of a sub-category text (levels joined by '|').
int32_t PlugCategoryFromSubCategories(const std::string& subCategories);

/// A UTF-16 text of the module as UTF-8 (malformed parts replaced).
std::string SdkTextToUtf8(const char16_t* text);
/// A host's 8-bit text as UTF-16 of at most maxChars characters (malformed parts replaced).
std::u16string HostTextToUtf16(const std::string& text, size_t maxChars);

/// Copies text into a host buffer of bufferSize bytes (terminating zero
/// included), cut at maxChars characters and at the buffer's size.
void CopyToHostBuffer(const std::string& text, char* buffer, size_t bufferSize, size_t maxChars);

} // namespace Quenmar::Vst2
