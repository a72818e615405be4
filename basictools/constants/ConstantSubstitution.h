#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace Quenmar
{

/// Named text constants of a GUI or action description, ordered by name
/// (byte-wise, shorter first at a common prefix).
using StringConstants = std::map<std::string, std::string>;

/// Deepest nesting of braced references ("${A_${B_${C}}}") accepted, so that a
/// crafted description cannot exhaust the stack.
constexpr int kMaxConstantNesting = 64;

/// Longest text a substitution may produce. Constants defined from constants
/// multiply at each step ("B" = ten "A"s, "C" = ten "B"s, ...): without a
/// cap a few lines of a description would ask for gigabytes. The longest
/// constant of the shipped descriptions is a few hundred bytes.
constexpr std::size_t kMaxSubstitutedLength = std::size_t{1} << 20;

/// Braced notation that tolerates unknown names: "${NAME}" is replaced by the
/// constant's value; a reference to an unknown constant stays as written.
/// Nested references are resolved from the inside out; inserted values are
/// never scanned again. Raises CException "Brackets mismatch in string: ..."
/// for a reference that never closes, and "Constants expand past <n> bytes
/// in string: ..." for a result longer than kMaxSubstitutedLength. Any
/// thread; reads the table only.
std::string ExpandVariables(const std::string& text, const StringConstants& constants);

namespace stlutils
{

/// Braced notation: as ExpandVariables, but an unknown name raises CException
/// "In string \"<text>\", constant not found: <name>".
std::string ReplaceBracedConstants(const std::string& text, const StringConstants& constants);

/// Bare notation: a text that is exactly a name gives its value; otherwise
/// every occurrence of every name, visited in the table's order, is replaced.
/// Fails only as ExpandVariables does on a result past kMaxSubstitutedLength.
std::string ReplaceConstants(const std::string& text, const StringConstants& constants);

} // namespace stlutils

} // namespace Quenmar
