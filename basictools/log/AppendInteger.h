#pragma once

#include <cstdint>
#include <string>

namespace Quenmar
{

/// Appends the decimal form of value ("-" first when negative) and returns
/// the same text, so that calls chain. Values up to 255 in magnitude come from
/// a table of ready-made texts.
std::string& AppendInteger(std::string& text, std::int32_t value);

} // namespace Quenmar
