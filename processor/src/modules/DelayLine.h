#pragma once
// Circular sample buffer of the effects section, sized in milliseconds and
// mirrored so that the newest samples always lie in one contiguous stretch.
// Reads are relative to the most recent write, raw or with quadratic
// interpolation. Audio thread: Write/Read never allocate; SetSampleRate does.

#include <vector>

namespace Quenmar::Processor
{

class DelayLine
{
public:
    enum class ReadMode
    {
        Raw,
        Quadratic
    };

    // Build time / rate change (allocates): sizes the line for capacityMs at
    // the given rate, zeroes it and resets the positions.
    void Create(double sampleRate, double capacityMs, ReadMode mode);
    void SetSampleRate(double sampleRate);
    void Clear();

    void Write(float sample)
    {
        mBuffer[mWrite] = sample;
        mBuffer[mMirror] = sample;
        mLastWritten = mWrite;
        ++mWrite;
        ++mMirror;
        if (mWrite >= 2 * mLength)
        {
            mWrite = mLength;
            mMirror = 0;
        }
    }

    // Sample at a delay of timeMs, read before the current sample is written:
    // s_0 is the most recent write.
    float Read(double timeMs) const;

    int Length() const { return mLength; }
    double SamplesPerMs() const { return mSamplesPerMs; }

private:
    float At(int k) const
    {
        int index = mLastWritten - k;
        if (index < 0)
            index += 2 * mLength;
        return mBuffer[index];
    }

    std::vector<float> mBuffer;
    double mCapacityMs = 0.0;
    double mSampleRate = 44100.0;
    double mSamplesPerMs = 44.1;
    int mLength = 0;
    int mWrite = 0;
    int mMirror = 0;
    int mLastWritten = 0;
    ReadMode mMode = ReadMode::Raw;
};

} // namespace Quenmar::Processor
