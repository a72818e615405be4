#include "math/ArithmeticExpression.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "error/CException.h"

namespace Quenmar
{

namespace
{

constexpr char kBlank = ' ';
constexpr std::string_view kIdentifierDelimiters = " ()*/\\%+-<>=!&|${";

bool IsTrue(double value)
{
    return value != 0.0 && !std::isnan(value);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

template <class Table> const double* LookupIn(const void* table, const std::string& name)
{
    const auto& constants = *static_cast<const Table*>(table);
    auto it = constants.find(name);
    return it == constants.end() ? nullptr : &it->second;
}

/// Counts the nesting of the recursive steps and refuses to go deeper than
/// the limit.
class DepthGuard
{
public:
    explicit DepthGuard(int& depth) : mDepth(depth) { ++mDepth; }
    ~DepthGuard() { --mDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& mDepth;
};

} // namespace

double ArithmeticExpression::Evaluate(std::string_view text, const ExpressionConstants& constants)
{
    return ArithmeticExpression(text, &constants, &LookupIn<ExpressionConstants>).Run();
}

double ArithmeticExpression::Evaluate(std::string_view text, const ExpressionHashConstants& constants)
{
    return ArithmeticExpression(text, &constants, &LookupIn<ExpressionHashConstants>).Run();
}

ArithmeticExpression::ArithmeticExpression(std::string_view text, const void* table, Lookup lookup)
    : mText(text), mTable(table), mLookup(lookup)
{
}

double ArithmeticExpression::Run()
{
    mPosition = 0;
    const double value = ParseOr();
    if (!AtEnd())
        Fail("Unknown character or missing operator");
    return value;
}

void ArithmeticExpression::SkipBlanks()
{
    while (!AtEnd() && mText[mPosition] == kBlank)
        ++mPosition;
}

double ArithmeticExpression::ParseOr()
{
    double left = ParseAnd();
    for (;;)
    {
        SkipBlanks();
        const char c = Peek();
        if (c == 'o')
            ExpectOperator("or");
        else if (c == '|')
            ExpectOperator("||");
        else
            return left;
        const double right = ParseAnd();
        left = (IsTrue(left) || IsTrue(right)) ? 1.0 : 0.0;
    }
}

double ArithmeticExpression::ParseAnd()
{
    double left = ParseEquality();
    for (;;)
    {
        SkipBlanks();
        const char c = Peek();
        if (c == 'a')
            ExpectOperator("and");
        else if (c == '&')
            ExpectOperator("&&");
        else
            return left;
        const double right = ParseEquality();
        left = (IsTrue(left) && IsTrue(right)) ? 1.0 : 0.0;
    }
}

double ArithmeticExpression::ParseEquality()
{
    double left = ParseRelational();
    for (;;)
    {
        SkipBlanks();
        bool equal = false;
        switch (Peek())
        {
        case '=':
            ExpectOperator("==");
            equal = true;
            break;
        case 'e':
            ExpectOperator("eq");
            equal = true;
            break;
        case '!':
            ExpectOperator("!=");
            break;
        case 'n':
            ExpectOperator("ne");
            break;
        default:
            return left;
        }
        const double right = ParseRelational();
        left = ((left == right) == equal) ? 1.0 : 0.0;
    }
}

double ArithmeticExpression::ParseRelational()
{
    double left = ParseAdditive();
    for (;;)
    {
        SkipBlanks();
        const char first = Peek();
        if (first != '<' && first != '>' && first != 'l' && first != 'g')
            return left;
        ++mPosition;
        SkipBlanks();
        const bool letters = (first == 'l' || first == 'g');
        const char inclusiveMark = letters ? 'e' : '=';
        bool inclusive = false;
        if (Peek() == inclusiveMark && !AtEnd())
        {
            inclusive = true;
            ++mPosition;
        }
        else if (letters)
        {
            if (Peek() == 't' && !AtEnd())
            {
                ++mPosition;
            }
            else
            {
                std::string found(1, first);
                if (!AtEnd())
                    found += Peek();
                Fail("Unknown operator '" + found + "', did you mean " +
                     (first == 'l' ? "'lt' or 'le'" : "'gt' or 'ge'") + " ?");
            }
        }
        const bool less = (first == '<' || first == 'l');
        const double right = ParseAdditive();
        bool result;
        if (less)
            result = inclusive ? (left <= right) : (left < right);
        else
            result = inclusive ? (left >= right) : (left > right);
        left = result ? 1.0 : 0.0;
    }
}

double ArithmeticExpression::ParseAdditive()
{
    double left = ParseMultiplicative();
    for (;;)
    {
        SkipBlanks();
        const char op = Peek();
        if (op != '+' && op != '-')
            return left;
        ++mPosition;
        const double right = ParseMultiplicative();
        left = (op == '+') ? left + right : left - right;
    }
}

double ArithmeticExpression::ParseMultiplicative()
{
    double left = ParseUnary();
    for (;;)
    {
        SkipBlanks();
        const char op = Peek();
        if (AtEnd() || std::string_view("*/%\\^Mm").find(op) == std::string_view::npos)
            return left;
        ++mPosition;
        const double right = ParseUnary();
        switch (op)
        {
        case '*':
            left = left * right;
            break;
        case '/':
            left = left / right;
            break;
        case '%':
            left = std::fmod(left, right);
            break;
        case '\\':
            // Rounds toward minus infinity; quotients too large for an
            // integer are already whole numbers, infinities and NaN stay.
            left = std::floor(left / right);
            break;
        case '^':
            left = std::pow(left, right);
            break;
        case 'M':
            left = (left < right) ? right : left;
            break;
        default: // 'm'
            left = (right < left) ? right : left;
            break;
        }
    }
}

double ArithmeticExpression::ParseUnary()
{
    DepthGuard guard(mDepth);
    if (mDepth > kMaxDepth)
        Fail("Expression nested too deeply (more than " + std::to_string(kMaxDepth) + " levels)");
    for (;;)
    {
        SkipBlanks();
        if (AtEnd())
            Fail("Unexpected end");
        const char c = mText[mPosition];
        if (c == '+')
        {
            ++mPosition;
            continue;
        }
        if (c == '-')
        {
            ++mPosition;
            return -ParseUnary();
        }
        if (c == '!')
        {
            ++mPosition;
            return IsTrue(ParseUnary()) ? 0.0 : 1.0;
        }
        if (c == '(')
        {
            ++mPosition;
            const double value = ParseOr();
            SkipBlanks();
            if (Peek() != ')' || AtEnd())
                Fail("Mismatched parentheses");
            ++mPosition;
            return value;
        }
        if (IsDigit(c) || c == '.')
            return ParseNumber();
        if (mText.size() - mPosition >= 6 && mText.substr(mPosition, 6) == "count(")
            return ParseCount();
        return ParseConstant();
    }
}

double ArithmeticExpression::ParseNumber()
{
    // Digits may be separated by blanks ("1 2" is 12, "1 . 5" is 1.5); the
    // digits are gathered and converted once so the result is the nearest
    // double to the decimal written.
    std::string digits = "0";
    auto readDigits = [&]()
    {
        for (;;)
        {
            SkipBlanks();
            if (AtEnd() || !IsDigit(mText[mPosition]))
                return;
            digits += mText[mPosition++];
        }
    };
    readDigits();
    if (Peek() == '.' && !AtEnd())
    {
        ++mPosition;
        digits += '.';
        readDigits();
        digits += '0';
    }
    double value = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

double ArithmeticExpression::ParseCount()
{
    mPosition += 6; // "count("
    const std::size_t close = mText.find(')', mPosition);
    if (close == std::string_view::npos)
        Fail("Mismatched parentheses for count().");
    const std::string_view items = mText.substr(mPosition, close - mPosition);
    mPosition = close + 1;
    if (items.empty())
        return 0.0;
    return 1.0 + static_cast<double>(std::count(items.begin(), items.end(), ','));
}

double ArithmeticExpression::ParseConstant()
{
    SkipBlanks();
    const auto [identifier, taken] = ReadIdentifier(mText.substr(mPosition));
    if (identifier.empty())
        Fail("Missing operand");
    const std::string name(identifier);
    const double* value = mLookup(mTable, name);
    if (value == nullptr)
        Fail("Unknown constant: " + name);
    mPosition += taken;
    return *value;
}

std::pair<std::string_view, std::size_t> ArithmeticExpression::ReadIdentifier(std::string_view rest)
{
    if (rest.size() >= 2 && rest[0] == '$' && rest[1] == '{')
    {
        const std::size_t close = rest.find('}', 2);
        if (close == std::string_view::npos)
            return {rest, 2};
        return {rest.substr(2, close - 2), close + 1};
    }
    std::size_t index = 0;
    while (index < rest.size())
    {
        const char c = rest[index];
        if (c == '{' || c == '$')
        {
            // A braced segment belongs to the name, delimiters included.
            const std::size_t close = rest.find('}', index);
            if (close == std::string_view::npos)
                return {rest, rest.size()};
            index = close + 1;
            continue;
        }
        if (kIdentifierDelimiters.find(c) != std::string_view::npos)
            return {rest.substr(0, index), index};
        ++index;
    }
    return {rest, rest.size()};
}

void ArithmeticExpression::ExpectOperator(std::string_view expected)
{
    const std::size_t start = mPosition;
    for (const char wanted : expected)
    {
        SkipBlanks();
        if (!AtEnd() && mText[mPosition] == wanted)
        {
            ++mPosition;
            continue;
        }
        std::string found;
        if (mPosition > start)
            found = std::string(mText.substr(start, mPosition - start));
        else if (start < mText.size())
            found = std::string(1, mText[start]);
        Fail("Unknown operator '" + found + "', did you mean '" + std::string(expected) + "' ?");
    }
}

std::string ArithmeticExpression::FormatErrorPosition(const std::string& message) const
{
    std::string text = message;
    text += " in expression:\n";
    text += mText;
    text += '\n';
    text.append(mPosition, ' ');
    text += "^\n";
    return text;
}

void ArithmeticExpression::Fail(const std::string& message) const
{
    QUENMAR_THROW(FormatErrorPosition(message));
}

} // namespace Quenmar
