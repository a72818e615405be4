#include "tables/FunctionTables.h"

#include <cmath>

namespace Quenmar::Processor
{

namespace
{
void FillExponent(float* out, double base)
{
    for (int i = 0; i < ExponentTable::kPoints; ++i)
        out[i] = static_cast<float>(std::pow(base, -3.0 + 6.0 * i / ExponentTable::kPoints));
}
} // namespace

void FunctionTables::Build()
{
    constexpr int kExp = ExponentTable::kPoints;
    constexpr int total = (kSinePoints + 1) + kTangentPoints + 4 * kExp;
    mStorage.reset(new float[total]);
    float* cursor = mStorage.get();

    mSine = cursor;
    cursor += kSinePoints + 1;
    // 2π and π/2 as the floats the modules were tuned with.
    const double twoPi = static_cast<double>(6.2831855f);
    for (int i = 0; i < kSinePoints; ++i)
        mSine[i] = static_cast<float>(std::sin(twoPi * i / kSinePoints));
    mSine[kSinePoints] = mSine[0];

    mTangent = cursor;
    cursor += kTangentPoints;
    const double halfPi = static_cast<double>(1.5707964f);
    for (int i = 0; i < kTangentPoints; ++i)
        mTangent[i] = static_cast<float>(std::tan(halfPi * i / kTangentPoints));

    ExponentTable* tables[4] = {&mPow10, &mPow16, &mPow512, &mPow8};
    const double bases[4] = {10.0, 16.0, 512.0, 8.0};
    for (int t = 0; t < 4; ++t)
    {
        FillExponent(cursor, bases[t]);
        tables[t]->mData = cursor;
        cursor += kExp;
    }
}

} // namespace Quenmar::Processor
