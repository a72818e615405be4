#pragma once

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// How the parameter filter compares a preset's value v with the given number x.
enum ParameterComparison : int
{
    Equal = 0,          ///< v = x
    LessOrEqual = 1,    ///< v <= x
    GreaterOrEqual = 2, ///< v >= x
    Less = 3,           ///< v < x
    Greater = 4,        ///< v > x
    NotEqual = 5,       ///< v != x
};

/// Whether v and x satisfy the comparison; any other code matches nothing.
bool MatchesComparison(int code, float value, float number);

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
