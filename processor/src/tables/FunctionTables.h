#pragma once
// The engine's shared function tables (sine, 10^x, 16^x, 512^x, 8^x, tangent),
// computed in double precision and stored as floats, then read by the modules
// with linear interpolation. Modules only read them. The values never change,
// so every engine in the process points at one copy, computed on first use.
//
// Threads: Build may run on any thread at engine build (the one-time
// computation is a function-local static, so concurrent first builds are
// safe); the lookups are allocation-free and may run on the processing thread.

namespace Quenmar::Processor
{

/// One exponent table b^x over x in [-3, 3): point i is b^(-3 + 6 i / 8192).
struct ExponentTable
{
    static constexpr int kPoints = 8192;
    static constexpr int kLastIndex = kPoints - 1;
    static constexpr float kLower = -3.0f;
    static constexpr float kUpper = 3.0f;
    /// points / (upper - lower)
    static constexpr float kScale = 1365.3334f;
    /// -lower × scale
    static constexpr float kOffset = 4096.0f;

    const float* mData = nullptr;

    /// x ≥ upper: the last point; x ≤ lower (or not a number): point 0; otherwise linear
    /// interpolation. A NaN must not reach the integer conversion, whose result would index
    /// outside the table.
    float Lookup(float x) const
    {
        if (x >= kUpper)
            return mData[kLastIndex];
        if (!(x > kLower))
            return mData[0];
        const float u = x * kScale + kOffset;
        int i = static_cast<int>(u);
        if (i > kLastIndex)
            i = kLastIndex;
        const float fr = u - static_cast<float>(i);
        const int next = i < kLastIndex ? i + 1 : kLastIndex;
        return (1.0f - fr) * mData[i] + fr * mData[next];
    }
};

class FunctionTables
{
public:
    static constexpr int kSinePoints = 8192;
    static constexpr int kTangentPoints = 8192;

    /// Points at the process's tables, computing them on the first call (build time only).
    void Build();
    bool IsBuilt() const { return mSine != nullptr; }

    /// sin(2π i / 8192) for i in 0..8192; point 8192 is a guard equal to point 0.
    const float* Sine() const { return mSine; }
    /// tan((π/2) i / 8192) for i in 0..8191.
    const float* Tangent() const { return mTangent; }
    const ExponentTable& Pow10() const { return mPow10; }
    const ExponentTable& Pow16() const { return mPow16; }
    const ExponentTable& Pow512() const { return mPow512; }
    const ExponentTable& Pow8() const { return mPow8; }

    /// Phase in points, [0, 8192): linear interpolation, the guard point serves i = 8191.
    float SineLookup(float phase) const
    {
        const int i = static_cast<int>(phase);
        const float fr = phase - static_cast<float>(i);
        return (1.0f - fr) * mSine[i] + fr * mSine[i + 1];
    }

private:
    const float* mSine = nullptr;
    const float* mTangent = nullptr;
    ExponentTable mPow10;
    ExponentTable mPow16;
    ExponentTable mPow512;
    ExponentTable mPow8;
};

} // namespace Quenmar::Processor
