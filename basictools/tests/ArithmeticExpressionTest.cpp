#include "math/ArithmeticExpression.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExceptionTestSupport.h"

namespace
{

using Quenmar::ArithmeticExpression;
using Quenmar::Testing::ThrownMessage;

struct ResultCase
{
    const char* text;
    double expected;
};

TEST(ArithmeticExpressionTest, EvaluatesOperatorsWithTheirPrecedence)
{
    const Quenmar::ExpressionConstants none;
    const std::vector<ResultCase> cases = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"2*3^2", 36},
        {"2^3^2", 64},
        {"7\\2", 3},
        {"-7\\2", -4},
        {"7%3", 1},
        {"-7%3", -1},
        {"3 M 5", 5},
        {"3 m 5", 3},
        {"--2", 2},
        {"+-+2", -2},
        {"!0", 1},
        {"!3", 0},
        {"10-4-3", 3},
        {"8/4/2", 1},
        {"1 lt 2 and 3 ge 3", 1},
        {"1 == 2 or 2 != 3", 1},
        {"1<2<3", 1},
        {"2 <= 2", 1},
        {"2 < = 2", 1},
        {"3 > 2 && 0", 0},
        {"0 || 0", 0},
        {"2 gt 3", 0},
        {"2 le 1", 0},
        {"4 eq 4", 1},
        {"4 ne 4", 0},
        {"1 o r 0", 1},
        {"1 2 + 3", 15},
        {".25*4", 1},
        {"1 . 5", 1.5},
        {"1+2   ", 3},
        {"   ( 1 + 2 )   ", 3},
        {"count(a,b,c)", 3},
        {"count()", 0},
        {"count(x) + 1", 2},
        {"0.1+0.2", 0.1 + 0.2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.expected, ArithmeticExpression::Evaluate(c.text, none)) << c.text;
}

TEST(ArithmeticExpressionTest, NumbersAreReadExactly)
{
    const Quenmar::ExpressionConstants none;
    EXPECT_EQ(0.1, ArithmeticExpression::Evaluate("0.1", none));
    EXPECT_EQ(123.456, ArithmeticExpression::Evaluate("123.456", none));
    EXPECT_EQ(0.0, ArithmeticExpression::Evaluate(".", none));
}

TEST(ArithmeticExpressionTest, ArithmeticFaultsAreValuesNotErrors)
{
    const Quenmar::ExpressionConstants none;
    EXPECT_TRUE(std::isinf(ArithmeticExpression::Evaluate("1/0", none)));
    EXPECT_TRUE(std::isinf(ArithmeticExpression::Evaluate("1\\0", none)));
    EXPECT_TRUE(std::isnan(ArithmeticExpression::Evaluate("0/0", none)));
    EXPECT_TRUE(std::isnan(ArithmeticExpression::Evaluate("(0-8)^0.5", none)));
    // NaN counts as false.
    EXPECT_EQ(1.0, ArithmeticExpression::Evaluate("!(0/0)", none));
    EXPECT_EQ(0.0, ArithmeticExpression::Evaluate("(0/0) or 0", none));
}

TEST(ArithmeticExpressionTest, ConstantsInBothTableKinds)
{
    const Quenmar::ExpressionConstants ordered = {{"W", 100}, {"a${x}b", 7}, {"xandy", 3}};
    Quenmar::ExpressionHashConstants hashed;
    for (const auto& [name, value] : ordered)
        hashed[name] = value;
    const std::vector<ResultCase> cases = {
        {"W/2", 50}, {"${W}/4", 25}, {"a${x}b+1", 8}, {"xandy", 3}, {"W and 0", 0}, {"-W", -100},
    };
    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ(c.expected, ArithmeticExpression::Evaluate(c.text, ordered)) << c.text;
        EXPECT_DOUBLE_EQ(c.expected, ArithmeticExpression::Evaluate(c.text, hashed)) << c.text;
    }
}

struct ErrorCase
{
    const char* text;
    std::string message;
};

TEST(ArithmeticExpressionTest, ErrorsPointAtWhereReadingStopped)
{
    const Quenmar::ExpressionConstants constants = {{"W", 100}};
    const std::vector<ErrorCase> cases = {
        {"1+", "Unexpected end in expression:\n1+\n  ^\n"},
        {"", "Unexpected end in expression:\n\n^\n"},
        {"1+)", "Missing operand in expression:\n1+)\n  ^\n"},
        {"(1+2", "Mismatched parentheses in expression:\n(1+2\n    ^\n"},
        {"count(a", "Mismatched parentheses for count(). in expression:\ncount(a\n      ^\n"},
        {"w", "Unknown constant: w in expression:\nw\n^\n"},
        {"W 2", "Unknown character or missing operator in expression:\nW 2\n  ^\n"},
        {"1\t+2", "Unknown character or missing operator in expression:\n1\t+2\n ^\n"},
        {"1 =2", "Unknown operator '=', did you mean '==' ? in expression:\n1 =2\n   ^\n"},
        {"1 = 2", "Unknown operator '= ', did you mean '==' ? in expression:\n1 = 2\n    ^\n"},
        {"1 ox 2", "Unknown operator 'o', did you mean 'or' ? in expression:\n1 ox 2\n   ^\n"},
        {"1 lx 2", "Unknown operator 'lx', did you mean 'lt' or 'le' ? in expression:\n1 lx 2\n   ^\n"},
        {"1 gz 2", "Unknown operator 'gz', did you mean 'gt' or 'ge' ? in expression:\n1 gz 2\n   ^\n"},
        {"1 or x", "Unknown constant: x in expression:\n1 or x\n     ^\n"},
        {"${W", "Unknown constant: ${W in expression:\n${W\n^\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.message, ThrownMessage([&] { ArithmeticExpression::Evaluate(c.text, constants); }))
            << c.text;
}

TEST(ArithmeticExpressionTest, DeepNestingIsRefusedNotOverflowed)
{
    const Quenmar::ExpressionConstants none;
    const int limit = ArithmeticExpression::kMaxDepth;
    // Just inside the limit: each parenthesis and the number take one level.
    const std::string inside = std::string(limit - 1, '(') + "1" + std::string(limit - 1, ')');
    EXPECT_EQ(1.0, ArithmeticExpression::Evaluate(inside, none));

    for (const std::string& deep : {std::string(100000, '(') + "1" + std::string(100000, ')'),
                                    std::string(100000, '-') + "1", std::string(100000, '!') + "1"})
    {
        const std::string message = ThrownMessage([&] { ArithmeticExpression::Evaluate(deep, none); });
        EXPECT_EQ(0u, message.rfind("Expression nested too deeply", 0)) << message.substr(0, 80);
    }
    // Unary plus signs are skipped in a loop and need no depth.
    EXPECT_EQ(1.0, ArithmeticExpression::Evaluate(std::string(100000, '+') + "1", none));
}

} // namespace
