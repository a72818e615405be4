#pragma once

#include <cstddef>
#include <string>

namespace Quenmar::JuceQuenmarLib::ModulationIndex
{

/// The step of a discrete selector parameter with `count` values at the
/// normalized value `value`: the integer part of count × value (single
/// precision), clamped to 0 .. count - 1; 0 when count < 1. Step 0 means
/// none, step k means item k - 1.
int StepOf(int count, float value);
/// The item a selector stands for: step - 1, or -1 for none.
int ItemOf(int count, float value);
/// The normalized value that writes step k: k / (count - 1), 0 when count <= 1.
float ValueOfStep(int step, int count);

/// The id of the parameter of (source, destination) in a destination-major
/// block of pair parameters whose first id is `first`: first + destination ×
/// sources + source. -1 when first is -1; an index out of range logs
/// "<owner>: out of range src index." or "... dest index." (category
/// "param", level error) and gives -1.
int PairParamId(int first, std::size_t source, std::size_t destination, std::size_t sources,
                std::size_t destinations, const std::string& owner);

} // namespace Quenmar::JuceQuenmarLib::ModulationIndex
