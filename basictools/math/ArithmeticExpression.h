#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "math/ExpressionConstants.h"

namespace Quenmar
{

/// One-pass recursive-descent evaluator of the arithmetic expressions that
/// description files may write instead of plain numbers ("W/2", "N gt 4 and
/// X", "count(a,b)"). Works straight on the characters; the only names it
/// knows are the constants passed in. Every error raises CException with the
/// message followed by the expression and a caret under the place where
/// reading stopped. Any thread; reads the table only.
class ArithmeticExpression
{
public:
    /// Deepest nesting of parentheses and unary operators accepted, so that a
    /// crafted file cannot exhaust the stack.
    static constexpr int kMaxDepth = 256;

    static double Evaluate(std::string_view text, const ExpressionConstants& constants);
    static double Evaluate(std::string_view text, const ExpressionHashConstants& constants);

private:
    using Lookup = const double* (*)(const void* table, const std::string& name);

    ArithmeticExpression(std::string_view text, const void* table, Lookup lookup);

    double Run();
    double ParseOr();
    double ParseAnd();
    double ParseEquality();
    double ParseRelational();
    double ParseAdditive();
    double ParseMultiplicative();
    double ParseUnary();
    double ParseNumber();
    double ParseCount();
    double ParseConstant();

    /// The identifier at the start of rest and the number of characters it takes.
    static std::pair<std::string_view, std::size_t> ReadIdentifier(std::string_view rest);

    void ExpectOperator(std::string_view expected);
    std::string FormatErrorPosition(const std::string& message) const;
    [[noreturn]] void Fail(const std::string& message) const;

    void SkipBlanks();
    bool AtEnd() const { return mPosition >= mText.size(); }
    char Peek() const { return AtEnd() ? '\0' : mText[mPosition]; }

    std::string_view mText;
    std::size_t mPosition = 0;
    const void* mTable;
    Lookup mLookup;
    int mDepth = 0;
};

} // namespace Quenmar
