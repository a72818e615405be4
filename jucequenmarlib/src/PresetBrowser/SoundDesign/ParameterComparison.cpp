#include "PresetBrowser/SoundDesign/ParameterComparison.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

bool MatchesComparison(int code, float value, float number)
{
    switch (code)
    {
    case Equal:
        return value == number;
    case LessOrEqual:
        return value <= number;
    case GreaterOrEqual:
        return value >= number;
    case Less:
        return value < number;
    case Greater:
        return value > number;
    case NotEqual:
        return value != number;
    default:
        return false;
    }
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
