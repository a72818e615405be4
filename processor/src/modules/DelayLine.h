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
        if (sample != 0.0f)
            mZeroWrites = 0;
        else if (mZeroWrites < mLength)
            ++mZeroWrites;
        AdvanceOne();
    }

    // Every sample of the line is 0: the last mLength writes (a whole turn,
    // mirror included) were zeros.
    bool IsSilent() const { return mZeroWrites >= mLength; }
    // Every sample of the line lies below level in magnitude (a scan of one
    // turn; the mirror holds the same samples).
    bool HoldsOnlyBelow(float level) const;
    // What `count` writes of 0 do to a silent line: only the positions move.
    // The write position stays in the upper half, the mirror a length below
    // it: count steps of AdvanceOne in one.
    void AdvanceSilent(int count)
    {
        if (count <= 0)
            return;
        const int offset = mWrite - mLength;
        mLastWritten = mLength + (offset + count - 1) % mLength;
        mWrite = mLength + (offset + count) % mLength;
        mMirror = mWrite - mLength;
    }

    // Sample at a delay of timeMs, read before the current sample is written:
    // s_0 is the most recent write. Inline: the effects read twice a sample.
    float Read(double timeMs) const;

    int Length() const { return mLength; }
    double SamplesPerMs() const { return mSamplesPerMs; }

private:
    // Nothing was written since the line was sized and zeroed: only sizing puts the last
    // write before the first position of the line, and every write moves it inside.
    bool Untouched() const { return mLastWritten == mLength - 1; }

    void AdvanceOne()
    {
        mLastWritten = mWrite;
        ++mWrite;
        ++mMirror;
        if (mWrite >= 2 * mLength)
        {
            mWrite = mLength;
            mMirror = 0;
        }
    }

    // The sample k writes ago, for k below mLength. The last write lies in the
    // upper half of the mirrored buffer (or just below it while untouched),
    // so the newest mLength samples end there without wrapping.
    float At(int k) const { return mBuffer[mLastWritten - k]; }

    std::vector<float> mBuffer;
    double mCapacityMs = 0.0;
    double mSampleRate = 44100.0;
    double mSamplesPerMs = 44.1;
    int mLength = 0;
    int mWrite = 0;
    int mMirror = 0;
    int mLastWritten = 0;
    int mZeroWrites = 0; // zeros written in a row, counted up to mLength
    ReadMode mMode = ReadMode::Raw;
};

inline float DelayLine::Read(double timeMs) const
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
