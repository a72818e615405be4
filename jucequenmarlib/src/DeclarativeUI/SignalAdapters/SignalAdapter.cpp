#include "DeclarativeUI/SignalAdapters/SignalAdapter.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/NumberText.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::SignalAdapter
{

namespace
{

constexpr const char* kDescriptionCategory = "description";
constexpr char kSingleQuote = '\'';
constexpr char kBackQuote = '`';
/// "$1" .. "$3": the signal's arguments that a token can name.
constexpr int kMaxSignalReference = 3;

std::string_view KindWord(ArgKind kind)
{
    switch (kind)
    {
    case ArgKind::Int:
        return "int";
    case ArgKind::Float:
        return "float";
    case ArgKind::Double:
        return "double";
    case ArgKind::String:
        return "string";
    }
    return "?";
}

bool ContainsInfinityWord(std::string_view text)
{
    for (std::size_t i = 0; i + 3 <= text.size(); ++i)
    {
        if (std::tolower(static_cast<unsigned char>(text[i])) == 'i' &&
            std::tolower(static_cast<unsigned char>(text[i + 1])) == 'n' &&
            std::tolower(static_cast<unsigned char>(text[i + 2])) == 'f')
            return true;
    }
    return false;
}

/// std::stod's rules (leading blanks, a numeric prefix, errors for no number
/// or a value out of range) in the C locale, whatever locale the host set.
double ParseFloatingConstant(std::string_view token, double largest, const char* function)
{
    const std::string text(token);
    const auto parsed = ParseDoublePrefix(text.c_str());
    if (!parsed)
        throw std::invalid_argument(function);
    const double value = parsed->first;
    if (std::isinf(value) && !ContainsInfinityWord(text))
        throw std::out_of_range(function);
    if (std::isfinite(value) && std::fabs(value) > largest)
        throw std::out_of_range(function);
    return value;
}

template <class T>
bool ParseNumber(std::string_view token, int argumentNumber, const TokenContext& context, ArgKind kind,
                 T& value, T (*convert)(std::string_view))
{
    try
    {
        value = convert(token);
        return true;
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, "Bad value '", token, "' for argument ",
                    argumentNumber, " of slot ", context.mSlotName, ". Expected a ", KindWord(kind),
                    ".\n(exception: ", error.what(), ")");
        return false;
    }
}

int ConvertInt(std::string_view token)
{
    return Stoi(token);
}

float ConvertFloat(std::string_view token)
{
    return static_cast<float>(ParseFloatingConstant(token, std::numeric_limits<float>::max(), "stof"));
}

double ConvertDouble(std::string_view token)
{
    return ParseFloatingConstant(token, std::numeric_limits<double>::max(), "stod");
}

} // namespace

namespace Detail
{

bool IsSignalReference(std::string_view token)
{
    return token.size() == 2 && token[0] == '$' && token[1] >= '1' && token[1] <= '0' + kMaxSignalReference;
}

bool ParseSignalReference(std::string_view token, int argumentNumber, ArgKind wanted,
                          const TokenContext& context, int& signalIndex)
{
    const int index = token[1] - '1';
    if (static_cast<std::size_t>(index) >= context.mSignalArity)
    {
        QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, "Can't connect argument ", token, " of signal ",
                    context.mSignalName, " to argument ", argumentNumber, " of slot ", context.mSlotName,
                    ": signal has ", context.mSignalArity, " arguments.");
        return false;
    }
    if (context.mSignalKinds[index] != wanted)
    {
        QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, "Can't connect argument ", token, " of signal ",
                    context.mSignalName, " to argument ", argumentNumber, " of slot ", context.mSlotName,
                    ": not the same type");
        return false;
    }
    signalIndex = index;
    return true;
}

bool ParseConstant(std::string_view token, int argumentNumber, const TokenContext& context, int& value)
{
    return ParseNumber<int>(token, argumentNumber, context, ArgKind::Int, value, &ConvertInt);
}

bool ParseConstant(std::string_view token, int argumentNumber, const TokenContext& context, float& value)
{
    return ParseNumber<float>(token, argumentNumber, context, ArgKind::Float, value, &ConvertFloat);
}

bool ParseConstant(std::string_view token, int argumentNumber, const TokenContext& context, double& value)
{
    return ParseNumber<double>(token, argumentNumber, context, ArgKind::Double, value, &ConvertDouble);
}

bool ParseConstant(std::string_view token, int argumentNumber, const TokenContext& context,
                   std::string& value)
{
    const bool quoted = token.size() > 1 && (token.front() == kSingleQuote || token.front() == kBackQuote) &&
                        token.back() == token.front();
    if (!quoted)
    {
        QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, "Bad value ", token, " for argument ",
                    argumentNumber, " of slot ", context.mSlotName,
                    ": Strings need to be between single quotes ' or back quotes `.");
        return false;
    }
    value.assign(token.substr(1, token.size() - 2));
    return true;
}

void LogBadArgumentCount(const std::string& slotName, std::size_t expected, std::size_t got)
{
    QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, LocatedPrefix{__FILE__, __LINE__, "ParseAdapterArgs"},
                "Bad number of arguments for slot ", slotName, ". Expected ", expected, ", got ", got, ".");
}

} // namespace Detail

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::SignalAdapter
