#pragma once

#include <string>
#include <string_view>

namespace Quenmar
{

/// A file-system path as log messages write it: between double quotes, with
/// '&' put before every '"' or '&' inside.
std::string QuotedPath(std::string_view path);

} // namespace Quenmar
