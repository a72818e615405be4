#include "params/ValueTables.h"

namespace Quenmar::Processor
{

namespace
{

struct PointTable
{
    const float* mPoints;
    int mSegments;
};

constexpr float kAmount[] = {0.0f, 0.01f, 0.025f, 0.05f, 0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 0.8f, 1.0f};
constexpr float kBipolar[] = {-1.0f, -0.8f,  -0.7f, -0.5f, -0.3f, -0.2f, -0.1f, -0.05f, -0.025f, -0.01f, 0.0f,
                              0.01f, 0.025f, 0.05f, 0.1f,  0.2f,  0.3f,  0.5f,  0.7f,   0.8f,    1.0f};
constexpr float kFineTune[] = {0.9438743f, 0.9615f, 0.9804f, 0.9852f, 0.99f,     1.0f,
                               1.01f,      1.015f,  1.02f,   1.04f,   1.0594631f};
constexpr float kWidth[] = {0.95f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.46f, 0.38f, 0.3f, 0.2f, 0.02f};
constexpr float kLowFrequency[] = {0.03f, 0.05f, 0.1f, 0.3f, 0.5f, 1.0f, 3.0f, 5.0f, 10.0f, 20.0f, 30.0f};
constexpr float kCutoff[] = {10.0f, 30.0f, 100.0f, 300.0f, 1000.0f, 3000.0f, 20000.0f};
constexpr float kNotchRatio[] = {0.25f, 0.33333334f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f};
constexpr float kResonance[] = {0.0f, 0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 3.0f, 5.0f, 10.0f, 15.0f, 20.0f};
constexpr float kLadderResonance[] = {0.0f,  1.0f,  5.0f,  12.0f,  17.0f, 19.0f,
                                      19.2f, 19.6f, 19.8f, 19.99f, 20.0f};
constexpr float kAttack[] = {0.5f, 5.0f, 10.0f, 50.0f, 100.0f, 500.0f, 1000.0f, 5000.0f, 10000.0f};
constexpr float kDecayRelease[] = {1.0f, 7.0f, 20.0f, 50.0f, 100.0f, 500.0f, 1000.0f, 5000.0f, 30000.0f};
constexpr float kSmoothingTime[] = {0.01f,  2.0f,   5.0f,   10.0f,   20.0f,  50.0f,
                                    100.0f, 200.0f, 500.0f, 1000.0f, 5000.0f};
constexpr float kDelayTime[] = {1.0f,   20.0f,  50.0f,   70.0f,   100.0f, 200.0f,
                                500.0f, 700.0f, 1000.0f, 2000.0f, 3000.0f};
constexpr float kRate[] = {0.001f, 0.1f, 0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 12.0f, 15.0f, 20.0f, 100.0f};
constexpr float kPan[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
constexpr float kDryWet[] = {0.0f, 0.01f, 0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f};
constexpr float kNoiseColour[] = {0.99f, 0.98f, 0.95f, 0.9f, 0.85f, 0.8f, 0.7f, 0.6f, 0.5f, 0.3f, 0.0f};
constexpr float kSequencerWidth[] = {0.001f, 0.01f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.99f};
constexpr float kVolume[] = {-200.0f, -80.0f, -60.0f, -40.0f, -30.0f, -20.0f,
                             -10.0f,  0.0f,   5.0f,   10.0f,  20.0f};

#define TARVEX_TABLE(points)                                                                                 \
    PointTable                                                                                               \
    {                                                                                                        \
        points, static_cast<int>(sizeof(points) / sizeof(points[0])) - 1                                     \
    }

constexpr PointTable kTables[] = {
    TARVEX_TABLE(kAmount),     TARVEX_TABLE(kBipolar),      TARVEX_TABLE(kFineTune),
    TARVEX_TABLE(kWidth),      TARVEX_TABLE(kLowFrequency), TARVEX_TABLE(kCutoff),
    TARVEX_TABLE(kNotchRatio), TARVEX_TABLE(kResonance),    TARVEX_TABLE(kLadderResonance),
    TARVEX_TABLE(kAttack),     TARVEX_TABLE(kDecayRelease), TARVEX_TABLE(kSmoothingTime),
    TARVEX_TABLE(kDelayTime),  TARVEX_TABLE(kRate),         TARVEX_TABLE(kPan),
    TARVEX_TABLE(kDryWet),     TARVEX_TABLE(kNoiseColour),  TARVEX_TABLE(kSequencerWidth),
    TARVEX_TABLE(kVolume),
};

#undef TARVEX_TABLE

} // namespace

float Map(ValueTable table, float v)
{
    const PointTable& t = kTables[static_cast<int>(table)];
    if (v >= 1.0f)
        return t.mPoints[t.mSegments];
    // Not-a-number lands here too, so a corrupt value never indexes outside the table.
    if (!(v >= 0.0f))
        return t.mPoints[0];
    const float x = v * static_cast<float>(t.mSegments);
    int i = static_cast<int>(x);
    if (i >= t.mSegments)
        i = t.mSegments - 1;
    const float f = x - static_cast<float>(i);
    return (1.0f - f) * t.mPoints[i] + f * t.mPoints[i + 1];
}

float InverseMap(float y)
{
    if (y >= 1.0f)
        return 1.0f;
    if (!(y >= 0.0f))
        return 0.0f;
    for (int k = 0; k < 10; ++k)
    {
        if (y < kAmount[k + 1])
            return 0.1f * (static_cast<float>(k) + (y - kAmount[k]) / (kAmount[k + 1] - kAmount[k]));
    }
    return 1.0f;
}

int32_t TempoDivision(float v)
{
    static constexpr int32_t kDivisions[16] = {-8, -7, -6, -5, -4, -3, -2, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int k = 1; k < 16; ++k)
    {
        if (v < static_cast<float>(k) / 16.0f)
            return kDivisions[k - 1];
    }
    if (!(v == v))
        return kDivisions[0];
    return kDivisions[15];
}

} // namespace Quenmar::Processor
