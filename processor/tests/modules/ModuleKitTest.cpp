// The effects at rest add their silent taps as float zeros: for every kind of
// sample (signed zeros, subnormals, infinities, not-a-number) and a zero of
// either sign, the float sum gives the bits the double sum rounded to float
// gives.

#include "modules/ModuleKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

float FromBits(uint32_t bits)
{
    float x = 0.0f;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

TEST(AddZero, GivesTheBitsOfTheDoubleSum)
{
    const std::vector<float> samples = {0.0f,
                                        -0.0f,
                                        1.5f,
                                        -0.25f,
                                        std::numeric_limits<float>::denorm_min(),
                                        -std::numeric_limits<float>::denorm_min(),
                                        std::numeric_limits<float>::max(),
                                        std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::quiet_NaN(),
                                        FromBits(0xffc12345u)};
    for (const double zero : {0.0, -0.0})
    {
        std::vector<float> x = samples;
        // Odd lengths too: a vector loop and its tail.
        for (int repeat = 0; repeat < 3; ++repeat)
            x.insert(x.end(), samples.begin(), samples.end());
        std::vector<float> expected(x.size());
        for (size_t i = 0; i < x.size(); ++i)
            expected[i] = static_cast<float>(x[i] + zero);
        AddZero(x.data(), static_cast<int>(x.size()), zero);
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_TRUE(SameBits(x[i], expected[i])) << "sample " << i << " with zero " << zero;
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
