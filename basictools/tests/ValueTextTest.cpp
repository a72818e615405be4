#include "math/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quenmar;

TEST(ValueTextTest, FormatValueAutoPrecision)
{
    struct Case
    {
        float value;
        int decimals;
        const char* text;
    };
    for (const Case& c : {Case{0.12345f, -1, "0.123"}, Case{5.678f, -1, "5.68"}, Case{12.34f, -1, "12.3"},
                          Case{123.4f, -1, "123"}, Case{0.0001f, -1, "0.00"}, Case{-0.0000001f, 3, "0.000"},
                          Case{-2.5f, 0, "-3"}, Case{2.5f, 0, "3"}, Case{-12.34f, -1, "-12.3"},
                          Case{1.0f, 2, "1.00"}, Case{0.0f, -1, "0.00"}, Case{20000.0f, -1, "20000"}})
    {
        EXPECT_EQ(FormatValueAutoPrecision(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    }
}

TEST(ValueTextTest, GetValueTextModes)
{
    struct Case
    {
        int precision;
        int fine;
        float value;
        int mode;
        const char* text;
    };
    for (const Case& c :
         {Case{1, 3, 2.5f, 2, "2.5"}, Case{1, 3, 2.512f, 2, "2.512"}, Case{1, 3, 2.0f, 2, "2.0"},
          Case{0, 2, 2.0f, 2, "2"}, Case{0, 2, 2.25f, 2, "2.25"}, Case{2, 1, 2.25f, 2, "2.25"},
          Case{1, 3, 2.512f, 0, "2.5"}, Case{1, 3, 2.512f, 1, "2.512"}, Case{-1, -1, 5.678f, 0, "5.68"},
          Case{-1, 4, 5.5f, 2, "5.50"}})
    {
        EXPECT_EQ(GetValueText(c.precision, c.fine, c.value, c.mode), c.text)
            << c.precision << "/" << c.fine << " " << c.value << " mode " << c.mode;
    }
}
