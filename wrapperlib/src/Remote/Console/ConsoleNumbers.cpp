#include "wrapperlib/src/Remote/Console/ConsoleNumbers.h"

#include "stlutils/NumberText.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace Quenmar::WrapperLib
{

std::string FormatFixed6(double value)
{
    constexpr int kDecimals = 6;
    return FormatFixed(value, kDecimals);
}

std::optional<float> LeadingFloat(const std::string& text)
{
    // strtof itself, so that every corner of its grammar (a sign after "0x", an
    // exponent that underflows to 0, a lone "0x") reads as it does; only the
    // decimal point is pinned to the C locale's.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const char* first = text.c_str();
    char* end = nullptr;
    const float value = strtof_l(first, &end, cLocale);
    if (end == first)
        return std::nullopt;
    return value;
}

} // namespace Quenmar::WrapperLib
