#pragma once

#include <locale>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// "*" before each extension, joined by the separator (";" and {".a", ".b"}
/// give "*.a;*.b"); empty for no extension.
std::string JoinWildcards(const std::string& separator, const std::vector<std::string>& extensions);

/// The text without the characters the locale classes as space or blank at
/// either end (possibly empty).
std::string TrimWhitespace(const std::string& text, const std::locale& locale);

} // namespace Quenmar::JuceQuenmarLib
