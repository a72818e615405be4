#include "wrapperlib/src/Params/UnitText.h"

#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;

TEST(UnitTextTest, ANumberReadsInTheUnitItsDescriptionGives)
{
    const struct
    {
        const char* mNumber;
        const char* mUnit;
        const char* mText;
    } cases[] = {
        // Seconds, then milliseconds below one second (two and no decimals by default).
        {"0.5", "s-ms", "500 ms"},
        {"1.234", "s-ms", "1.23 s"},
        // Milliseconds, then seconds from 1000 up; the decimals of each from the unit.
        {"999.5", "ms-s-prec-1-2", "999.50 ms"},
        {"1500", "ms-s-prec-1-2", "1.5 s"},
        {"0.500", "ms-s-prec-2-1", "0.5 ms"},
        {"2500", "ms-s", "2.50 s"},
        // Hertz, then kilohertz from 1000 up, on either side of 1 kHz.
        {"440", "Hz-kHz", "440.0 Hz"},
        {"999.9", "Hz-kHz", "999.9 Hz"},
        {"1000", "Hz-kHz", "1.00 kHz"},
        {"12500", "Hz-kHz", "12.50 kHz"},
        {"0.05", "Hz-kHz-prec-2-2", "0.05 Hz"},
        {"4200", "Hz-kHz-prec-0-1", "4.2 kHz"},
        // Any other unit follows the number; none adds nothing.
        {"50", "%", "50 %"},
        {"-12", "st", "-12 st"},
        {"0.25", "", "0.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyUnit(c.mNumber, c.mUnit), c.mText) << c.mNumber << " " << c.mUnit;
}

TEST(UnitTextTest, AHostIsGivenTheUnitTheNumberIsIn)
{
    const struct
    {
        const char* mUnit;
        const char* mHostUnit;
    } cases[] = {{"ms-s-prec-2-1", "ms"}, {"s-ms", "s"}, {"Hz-kHz", "Hz"}, {"%", "%"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetHostUnit(c.mUnit), c.mHostUnit) << c.mUnit;
}
