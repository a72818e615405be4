#pragma once

#include <array>
#include <string_view>

namespace Quenmar
{

/// The ways an attribute's value may begin after its name in raw XML text,
/// tried in this order by the raw-text attribute search.
inline constexpr std::array<std::string_view, 4> kAttributeAssignmentForms = {"=\"", "= \"", " =\"", " = \""};

/// The plain form of an attribute assignment in raw XML text.
inline constexpr std::string_view kAttributeAssignment = "=\"";

/// The end of an attribute value in raw XML text.
inline constexpr std::string_view kQuote = "\"";

} // namespace Quenmar
