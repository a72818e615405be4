#include "engine/ModulationMatrix.h"

#include <cmath>

namespace Quenmar::Processor
{

namespace
{
/// A depth this close to its target lands on it, so a pair turned back to
/// neutral ends exactly at rest.
constexpr float kSnapDistance = 1.0e-5f;

float DepthOfAmount(float amount)
{
    if (!std::isfinite(amount))
        return 0.0f;
    const float limited = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
    return 2.0f * limited - 1.0f;
}
} // namespace

bool ModulationMatrix::IsPair(int source, int destination)
{
    return source >= 0 && source < kModulationSourceCount && destination >= 0 &&
           destination < kModulationDestinationCount;
}

void ModulationMatrix::Clear()
{
    for (int d = 0; d < kModulationDestinationCount; ++d)
        for (int s = 0; s < kModulationSourceCount; ++s)
        {
            mTarget[d][s] = 0.0f;
            mDepth[d][s] = 0.0f;
        }
}

void ModulationMatrix::SetAmount(int source, int destination, float amount)
{
    if (IsPair(source, destination))
        mTarget[destination][source] = DepthOfAmount(amount);
}

float ModulationMatrix::GetAmount(int source, int destination) const
{
    return IsPair(source, destination) ? (mTarget[destination][source] + 1.0f) * 0.5f : kModulationNeutral;
}

float ModulationMatrix::GetDepth(int source, int destination) const
{
    return IsPair(source, destination) ? mDepth[destination][source] : 0.0f;
}

void ModulationMatrix::Settle()
{
    for (int d = 0; d < kModulationDestinationCount; ++d)
        for (int s = 0; s < kModulationSourceCount; ++s)
            mDepth[d][s] = mTarget[d][s];
}

void ModulationMatrix::Advance()
{
    for (int d = 0; d < kModulationDestinationCount; ++d)
        for (int s = 0; s < kModulationSourceCount; ++s)
        {
            float& depth = mDepth[d][s];
            const float target = mTarget[d][s];
            depth += (target - depth) * mCoefficient;
            if (std::fabs(target - depth) < kSnapDistance)
                depth = target;
        }
}

bool ModulationMatrix::IsActive() const
{
    // Whether any source is used: any target or depth not 0, in one pass
    // over both tables without a branch per pair.
    const float* targets = &mTarget[0][0];
    const float* depths = &mDepth[0][0];
    int used = 0;
    for (int p = 0; p < kModulationPairCount; ++p)
        used |= (targets[p] != 0.0f ? 1 : 0) | (depths[p] != 0.0f ? 1 : 0);
    return used != 0;
}

bool ModulationMatrix::UsesSource(int source) const
{
    if (source < 0 || source >= kModulationSourceCount)
        return false;
    for (int d = 0; d < kModulationDestinationCount; ++d)
        if (mTarget[d][source] != 0.0f || mDepth[d][source] != 0.0f)
            return true;
    return false;
}

float ModulationMatrix::Sum(int destination, const float* sourceValues) const
{
    if (destination < 0 || destination >= kModulationDestinationCount)
        return 0.0f;
    float sum = 0.0f;
    for (int s = 0; s < kModulationSourceCount; ++s)
        sum += mDepth[destination][s] * sourceValues[s];
    return sum;
}

} // namespace Quenmar::Processor
