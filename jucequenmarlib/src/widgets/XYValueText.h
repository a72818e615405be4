#pragma once

#include "stlutils/NumberText.h"

#include <cstddef>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The value text of a two-axis control in its parameter tooltip: "X:0.250, Y:0.500", three
/// decimals in the C form whatever locale a host has set, cut to the 29 characters its
/// 30-byte text holds.
inline std::string XYValueText(double x, double y)
{
    constexpr int kDecimals = 3;
    constexpr std::size_t kMaxCharacters = 29;
    std::string text = "X:" + FormatFixed(x, kDecimals) + ", Y:" + FormatFixed(y, kDecimals);
    if (text.size() > kMaxCharacters)
        text.resize(kMaxCharacters);
    return text;
}

} // namespace Quenmar::JuceQuenmarLib
