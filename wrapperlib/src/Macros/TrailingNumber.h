#pragma once

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

/// A block of mappable parameters shares one name that ends in each member's
/// index ("Osc Level1", "Osc Level2"): the name splits into that stem and the
/// number.
namespace Quenmar::WrapperLib
{
/// The name without its trailing decimal digits, and their value; a name
/// without trailing digits, or made only of digits, is all stem and has no
/// number.
inline std::pair<std::string, std::optional<uint64_t>> SplitTrailingNumber(const std::string& name)
{
    size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1])) != 0)
        --end;
    if (end == 0 || end == name.size())
        return {name, std::nullopt};
    return {name.substr(0, end), std::stoull(name.substr(end))};
}

/// The name without its trailing number.
inline std::string StemOf(const std::string& name)
{
    return SplitTrailingNumber(name).first;
}
} // namespace Quenmar::WrapperLib
