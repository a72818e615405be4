// Fuzz driver of the arithmetic expressions that description files may write
// in place of numbers. Every text either gives a number or is refused with
// CException; the ordered and the hash table of constants give the same
// result.

#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "basictools/tests/fuzz/FuzzCheck.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace
{

using Quenmar::ArithmeticExpression;

/// The kind of constants a description defines: sizes, counts, a zero and
/// braced names.
const Quenmar::ExpressionConstants& OrderedConstants()
{
    static const Quenmar::ExpressionConstants constants = {
        {"W", 400.0},  {"H", 300.0},   {"N", 5.0},   {"X", 1.0},        {"a", -2.5},
        {"zero", 0.0}, {"BIG", 1e308}, {"A_B", 7.0}, {"${inner}", 3.0}, {"inner", 11.0},
    };
    return constants;
}

const Quenmar::ExpressionHashConstants& HashConstants()
{
    static const Quenmar::ExpressionHashConstants constants(OrderedConstants().begin(),
                                                            OrderedConstants().end());
    return constants;
}

/// The evaluation, or nothing when the text is refused.
bool TryEvaluate(std::string_view text, bool hashed, double& value)
{
    try
    {
        value = hashed ? ArithmeticExpression::Evaluate(text, HashConstants())
                       : ArithmeticExpression::Evaluate(text, OrderedConstants());
        return true;
    }
    catch (const Quenmar::CException&)
    {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double ordered = 0.0;
    double hashed = 0.0;
    const bool orderedRead = TryEvaluate(text, false, ordered);
    const bool hashedRead = TryEvaluate(text, true, hashed);
    TARVEX_FUZZ_CHECK(orderedRead == hashedRead, "both constant tables accept or refuse the same text");
    if (orderedRead)
        TARVEX_FUZZ_CHECK(ordered == hashed || (std::isnan(ordered) && std::isnan(hashed)),
                          "both constant tables give the same value");
    return 0;
}
