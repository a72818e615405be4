#include "modules/DelayLine.h"

#include "modules/ModuleKit.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::Processor
{

void DelayLine::Create(double sampleRate, double capacityMs, ReadMode mode)
{
    mCapacityMs = capacityMs;
    mMode = mode;
    SetSampleRate(sampleRate);
}

void DelayLine::SetSampleRate(double sampleRate)
{
    mSampleRate = ModuleRate(sampleRate);
    mSamplesPerMs = mSampleRate * 0.001;
    // At least a few samples so every read stays inside the buffer.
    const int length = std::max(4, static_cast<int>(mSamplesPerMs * mCapacityMs));
    // Building an effect sizes its lines more than once at the same rate: a line of that
    // size with nothing written since it was zeroed is zeros already (megabytes at a time).
    if (!(length == mLength && Untouched()))
        mBuffer.assign(static_cast<size_t>(2 * length), 0.0f);
    mLength = length;
    mWrite = mLength;
    mMirror = 0;
    mLastWritten = mLength - 1;
    mZeroWrites = mLength;
}

void DelayLine::Clear()
{
    if (!Untouched())
        std::fill(mBuffer.begin(), mBuffer.end(), 0.0f);
    mZeroWrites = mLength;
}

bool DelayLine::HoldsOnlyBelow(float level) const
{
    return std::all_of(mBuffer.begin(), mBuffer.begin() + mLength,
                       [level](float x) { return std::fabs(x) < level; });
}

} // namespace Quenmar::Processor
