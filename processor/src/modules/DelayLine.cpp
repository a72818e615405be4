#include "modules/DelayLine.h"

#include <algorithm>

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
    mSampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;
    mSamplesPerMs = mSampleRate * 0.001;
    // At least a few samples so every read stays inside the buffer.
    mLength = std::max(4, static_cast<int>(mSamplesPerMs * mCapacityMs));
    mBuffer.assign(static_cast<size_t>(2 * mLength), 0.0f);
    mWrite = mLength;
    mMirror = 0;
    mLastWritten = mLength - 1;
    mZeroWrites = mLength;
}

void DelayLine::Clear()
{
    std::fill(mBuffer.begin(), mBuffer.end(), 0.0f);
    mZeroWrites = mLength;
}

float DelayLine::Read(double timeMs) const
{
    double d = timeMs * mSamplesPerMs;
    // The newest mLength samples are valid; the quadratic read needs i + 2.
    const double maxDelay = static_cast<double>(mLength - 3);
    if (!(d > 0.0))
        d = 0.0;
    else if (d > maxDelay)
        d = maxDelay;
    const int i = static_cast<int>(d);
    if (mMode == ReadMode::Raw)
        return At(i);
    const double f = d - i;
    const double f2 = f * f;
    const double s0 = At(i);
    const double s1 = At(i + 1);
    const double s2 = At(i + 2);
    return static_cast<float>(s1 * (1.0 - f2) + (s2 * (f + f2) + s0 * (f2 - f)) * 0.5);
}

} // namespace Quenmar::Processor
