#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace Quenmar::xml_tools
{

/// Reading the markup of an XML text in place, for tools that rewrite a part
/// of a file and keep the rest byte for byte.

/// When markup that holds no element starts at position (a comment, CDATA, a
/// processing instruction or a declaration, inside which "<" and ">" open and
/// close nothing): just past its end, or npos when it is not closed. None
/// when no such markup starts there.
std::optional<std::size_t> SkipNonElementMarkup(std::string_view text, std::size_t position);

/// The ">" that ends the tag opened at position (a ">" inside a quoted
/// attribute value does not end it), or npos.
std::size_t TagEnd(std::string_view text, std::size_t position);

} // namespace Quenmar::xml_tools
