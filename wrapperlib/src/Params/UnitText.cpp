#include "wrapperlib/src/Params/UnitText.h"

#include "wrapperlib/src/Params/ParamNumberText.h"

#include <cstddef>

namespace Quenmar::WrapperLib
{

namespace
{

constexpr double kThousand = 1000.0;
constexpr double kThousandth = 0.001;

/// A unit that reads in one of two scales, a thousand apart.
struct ScaledUnit
{
    const char* mName;
    /// The value is given in the larger unit ("s-ms") rather than the smaller.
    bool mValueInLarger;
    const char* mLarger;
    const char* mSmaller;
    int mLargerDecimals;
    int mSmallerDecimals;
};

constexpr ScaledUnit kScaledUnits[] = {
    {"s-ms", true, " s", " ms", 2, 0},
    {"ms-s", false, " s", " ms", 2, 0},
    {"Hz-kHz", false, " kHz", " Hz", 2, 1},
};

constexpr const char* kPrecision = "-prec-";

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

/// Reads "-prec-" and a number after the unit's name, then "-" and a second one.
/// The first sets the decimals of the larger unit for a time and those of the
/// smaller one for a frequency, as the descriptions write them.
void ReadDecimals(const std::string& unit, std::size_t at, int& first, int& second)
{
    if (unit.compare(at, std::string(kPrecision).size(), kPrecision) != 0)
        return;
    at += std::string(kPrecision).size();
    const auto number = NumberText::ParseDoublePrefix(unit.c_str() + at);
    if (!number)
        return;
    first = static_cast<int>(number->first);
    at += number->second;
    if (at < unit.size() && unit[at] == '-')
        if (const auto next = NumberText::ParseDoublePrefix(unit.c_str() + at + 1))
            second = static_cast<int>(next->first);
}

std::string Scaled(double value, const ScaledUnit& scaled, const std::string& unit)
{
    int larger = scaled.mLargerDecimals;
    int smaller = scaled.mSmallerDecimals;
    const std::size_t at = std::string(scaled.mName).size();
    // A time names the seconds' decimals first, a frequency the hertz' ones.
    if (scaled.mLarger == std::string(" s"))
        ReadDecimals(unit, at, larger, smaller);
    else
        ReadDecimals(unit, at, smaller, larger);
    const double inSmaller = scaled.mValueInLarger ? value * kThousand : value;
    if (inSmaller >= kThousand)
        return NumberText::FormatFixed(inSmaller * kThousandth, larger) + scaled.mLarger;
    return NumberText::FormatFixed(inSmaller, smaller) + scaled.mSmaller;
}

} // namespace

std::string ApplyUnit(const std::string& numberText, const std::string& unit)
{
    if (unit.empty())
        return numberText;
    for (const ScaledUnit& scaled : kScaledUnits)
        if (StartsWith(unit, scaled.mName))
            return Scaled(NumberText::ParseLeadingDouble(numberText), scaled, unit);
    return numberText + " " + unit;
}

std::string GetHostUnit(const std::string& unit)
{
    for (const ScaledUnit& scaled : kScaledUnits)
        if (StartsWith(unit, scaled.mName))
            return std::string(scaled.mValueInLarger ? scaled.mLarger : scaled.mSmaller).substr(1);
    return unit;
}

} // namespace Quenmar::WrapperLib
