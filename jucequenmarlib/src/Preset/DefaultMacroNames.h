#pragma once

// The names a preset's four macros get until the user renames them.

#include <array>

namespace Quenmar::JuceQuenmarLib
{

inline constexpr std::array<const char*, 4> kDefaultMacroNames = {"Brightness", "Timbre", "Time", "Movement"};

} // namespace Quenmar::JuceQuenmarLib
