#pragma once

#include <map>
#include <string>

#include <tsl/robin_map.h>

namespace Quenmar
{

/// Numeric constants of a description (name -> value) that expressions and
/// attribute texts may use. The ordered form is for callers that keep their
/// constants sorted; the hash form is the one the description readers and
/// the widget editor keep. One type for every reader, so that a table built
/// by one subsystem can be handed to any other.
using ExpressionConstants = std::map<std::string, double>;
using ExpressionHashConstants = tsl::robin_map<std::string, double>;

} // namespace Quenmar
