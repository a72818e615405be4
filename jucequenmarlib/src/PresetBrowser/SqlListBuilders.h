#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

/// "?, ?, ?" for `count` values bound in a list.
std::string SqlPlaceholders(std::size_t count);

/// A product id text read as a whole decimal integer; none for anything else.
std::optional<long long> ParseProductId(const std::string& text);

/// "prod_ids.product_id=" and the id, joined by the separator. Every id is
/// parsed as an integer and written back in decimal, so that a text read
/// from a table cannot change the statement; a text that is not an integer
/// throws std::invalid_argument.
template <class Iterator>
std::string JoinProductIdConditions(const std::string& separator, Iterator first, Iterator last)
{
    std::string joined;
    for (Iterator it = first; it != last; ++it)
    {
        const std::optional<long long> id = ParseProductId(*it);
        if (!id)
        {
            throw std::invalid_argument("product id is not an integer: " + std::string(*it));
        }
        if (it != first)
        {
            joined += separator;
        }
        joined += "prod_ids.product_id=" + std::to_string(*id);
    }
    return joined;
}

} // namespace Quenmar::JuceQuenmarLib
