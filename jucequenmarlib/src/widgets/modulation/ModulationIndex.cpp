#include "widgets/modulation/ModulationIndex.h"

#include <algorithm>

#include "log/LogHelpers.h"

namespace Quenmar::JuceQuenmarLib::ModulationIndex
{

int StepOf(int count, float value)
{
    if (count < 1)
        return 0;
    const int step = static_cast<int>(static_cast<float>(count) * value);
    return std::clamp(step, 0, count - 1);
}

int ItemOf(int count, float value)
{
    const int step = StepOf(count, value);
    return step == 0 ? -1 : step - 1;
}

float ValueOfStep(int step, int count)
{
    if (count <= 1)
        return 0.0f;
    return static_cast<float>(step) / static_cast<float>(count - 1);
}

int PairParamId(int first, std::size_t source, std::size_t destination, std::size_t sources,
                std::size_t destinations, const std::string& owner)
{
    if (first == -1)
        return -1;
    if (source >= sources)
    {
        QUENMAR_LOG("param", LogLevel::Error, owner + ": out of range src index.");
        return -1;
    }
    if (destination >= destinations)
    {
        QUENMAR_LOG("param", LogLevel::Error, owner + ": out of range dest index.");
        return -1;
    }
    return first + static_cast<int>(destination * sources + source);
}

} // namespace Quenmar::JuceQuenmarLib::ModulationIndex
