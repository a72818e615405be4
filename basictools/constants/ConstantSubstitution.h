#pragma once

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

/// Braced notation that tolerates unknown names: "${NAME}" is replaced by the
/// constant's value; a reference to an unknown constant stays as written.
/// Nested references are resolved from the inside out; inserted values are
/// never scanned again. Raises CException "Brackets mismatch in string: ..."
/// for a reference that never closes. Any thread; reads the table only.
std::string ExpandVariables(const std::string& text, const StringConstants& constants);

namespace stlutils
{

/// Braced notation: as ExpandVariables, but an unknown name raises CException
/// "In string \"<text>\", constant not found: <name>".
std::string ReplaceBracedConstants(const std::string& text, const StringConstants& constants);

/// Bare notation: a text that is exactly a name gives its value; otherwise
/// every occurrence of every name, visited in the table's order, is replaced.
/// Never fails.
std::string ReplaceConstants(const std::string& text, const StringConstants& constants);

} // namespace stlutils

} // namespace Quenmar
