#include "math/mapping/IPotardMapping.h"

namespace Quenmar::MappingTools
{

int NormalizedToIndex(float position, int stepCount)
{
    if (stepCount < 1)
    {
        return 0;
    }
    const float scaled = static_cast<float>(stepCount) * position;
    // Compare in float first: converting a NaN or a huge float to int is undefined.
    if (!(scaled >= 0.0f))
    {
        return 0;
    }
    if (scaled >= static_cast<float>(stepCount - 1))
    {
        return stepCount - 1;
    }
    return static_cast<int>(scaled);
}

float IndexToNormalized(int index, int stepCount)
{
    const int last = stepCount - 1;
    if (last == 0)
    {
        return 0.0f;
    }
    return static_cast<float>(index) / static_cast<float>(last);
}

} // namespace Quenmar::MappingTools
