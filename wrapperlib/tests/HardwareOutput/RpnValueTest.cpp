// Parameter values as RPN/NRPN data: positive values on 0..8191 with the two
// values the keyboard reads as negative moved down by one, negative values
// counting down from 16383, and values the 14 bits cannot hold refused.
#include "wrapperlib/src/Midi/HardwareOutput/RpnValue.h"

#include "math/mapping/PotardMappingUtils.h"

#include <gtest/gtest.h>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::HardwareOutput;

namespace
{
/// A linear parameter from -4 to 4: the normalized value (d + 4) / 8 maps to d.
ParamDescriptor Linear(float minimum, float maximum, float scale = 1.0f)
{
    ParamDescriptor descriptor;
    descriptor.mMapping = ParamDescriptor::Mapping(minimum, maximum, MappingTools::kMappingLinear, 1.0f);
    descriptor.mRpnScaleFactor = scale;
    return descriptor;
}
float ForValue(float d)
{
    return (d + 4.0f) / 8.0f;
}
} // namespace

TEST(RpnValue, ValuesAcrossTheRange)
{
    const ParamDescriptor descriptor = Linear(-4.0f, 4.0f);
    struct Case
    {
        float mD;
        bool mValid;
        uint16_t mExpected;
    };
    const Case cases[] = {
        {1.0f, true, 8191},       {0.5f, true, 4095},  {0.25f, true, 2048}, {0.0f, true, 0},
        {-0.5f, true, 12288},     {-1.0f, true, 8192}, {2.0f, true, 16383}, {3.0f, false, 0},
        {-0.00001f, true, 16383}, {-3.0f, false, 0},
    };
    for (const Case& c : cases)
    {
        const RpnValue value = ConvertParamToRpnValue(ForValue(c.mD), descriptor);
        EXPECT_EQ(value.mValid, c.mValid) << c.mD;
        if (c.mValid)
            EXPECT_EQ(value.mValue, c.mExpected) << c.mD;
    }
}

TEST(RpnValue, ScaleFactorAndRangeCheck)
{
    EXPECT_EQ(ConvertParamToRpnValue(ForValue(0.25f), Linear(-4.0f, 4.0f, 2.0f)).mValue, 4095);
    // The normalized value is checked against the mapping's range as it stands.
    const RpnValue below = ConvertParamToRpnValue(0.1f, Linear(0.2f, 4.0f));
    EXPECT_FALSE(below.mValid);
    EXPECT_FALSE(ConvertParamToRpnValue(0.5f, Linear(-1.0f, 0.25f)).mValid);
}
