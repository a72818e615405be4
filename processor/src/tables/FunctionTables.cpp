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

constexpr int kExponentCount = 4;
constexpr double kExponentBases[kExponentCount] = {10.0, 16.0, 512.0, 8.0};

/// Every table's values, computed once; nothing writes them afterwards.
struct SharedValues
{
    static constexpr int kExp = ExponentTable::kPoints;
    float mSine[FunctionTables::kSinePoints + 1];
    float mTangent[FunctionTables::kTangentPoints];
    float mExponents[kExponentCount][kExp];

    SharedValues()
    {
        constexpr int sinePoints = FunctionTables::kSinePoints;
        constexpr int tangentPoints = FunctionTables::kTangentPoints;
        // 2π and π/2 as the floats the modules were tuned with.
        const double twoPi = static_cast<double>(6.2831855f);
        for (int i = 0; i < sinePoints; ++i)
            mSine[i] = static_cast<float>(std::sin(twoPi * i / sinePoints));
        mSine[sinePoints] = mSine[0];

        const double halfPi = static_cast<double>(1.5707964f);
        for (int i = 0; i < tangentPoints; ++i)
            mTangent[i] = static_cast<float>(std::tan(halfPi * i / tangentPoints));

        for (int t = 0; t < kExponentCount; ++t)
            FillExponent(mExponents[t], kExponentBases[t]);
    }
};

const SharedValues& Values()
{
    static const SharedValues values;
    return values;
}

} // namespace

void FunctionTables::Build()
{
    const SharedValues& values = Values();
    mSine = values.mSine;
    mTangent = values.mTangent;
    ExponentTable* tables[kExponentCount] = {&mPow10, &mPow16, &mPow512, &mPow8};
    for (int t = 0; t < kExponentCount; ++t)
        tables[t]->mData = values.mExponents[t];
}

} // namespace Quenmar::Processor
