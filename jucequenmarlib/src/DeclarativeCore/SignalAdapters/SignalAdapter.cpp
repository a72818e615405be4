#include "DeclarativeCore/SignalAdapters/SignalAdapter.h"

#include <cerrno>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/NumberText.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::SignalAdapters
{

namespace
{

constexpr const char* kDescriptionCategory = "description";
constexpr char kSingleQuote = '\'';
constexpr char kBackQuote = '`';
constexpr char kReferenceMark = '$';
/// "$1" .. "$3": the signal's arguments that a token can name.
constexpr char kFirstReferenceDigit = '1';
constexpr char kLastReferenceDigit = '3';
/// A quoted string literal has at least its two quotes.
constexpr std::size_t kMinQuotedLength = 2;

/// The C locale, so that a host's setlocale never changes how a literal reads.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

/// strtof/strtod in the C locale with std::stof/std::stod's failures: no
/// character converted is invalid, a range error is out of range.
template <class T>
T ConvertFloating(std::string_view token, T (*convert)(const char*, char**, locale_t), const char* invalid,
                  const char* outOfRange)
{
    const std::string text(token);
    char* end = nullptr;
    errno = 0;
    const T value = convert(text.c_str(), &end, CLocale());
    if (end == text.c_str())
        throw std::invalid_argument(invalid);
    if (errno == ERANGE)
        throw std::out_of_range(outOfRange);
    return value;
}

void Convert(std::string_view token, int& constant)
{
    // std::stoi's rules (base 10, leading blanks, longest prefix), 32-bit range.
    constant = Stoi(token);
}

void Convert(std::string_view token, float& constant)
{
    constant =
        ConvertFloating<float>(token, &strtof_l, "invalid stof argument", "stof argument out of range");
}

void Convert(std::string_view token, double& constant)
{
    constant =
        ConvertFloating<double>(token, &strtod_l, "invalid stod argument", "stod argument out of range");
}

bool ParseReference(std::string_view token, ArgKind wanted, int& index, unsigned number,
                    const SignalShape& signal, const SignalSlotEntry& signalEntry,
                    const SignalSlotEntry& slotEntry)
{
    const std::size_t position = static_cast<std::size_t>(token[1] - kFirstReferenceDigit) + 1;
    if (position > signal.mArity)
    {
        QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, "Can't connect argument ", token, " of signal ",
                    signalEntry.mName, " to argument ", number, " of slot ", slotEntry.mName, ": signal has ",
                    signal.mArity, " arguments.");
        return false;
    }
    if (signal.mKinds[position - 1] != wanted)
    {
        QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, "Can't connect argument ", token, " of signal ",
                    signalEntry.mName, " to argument ", number, " of slot ", slotEntry.mName,
                    ": not the same type");
        return false;
    }
    index = static_cast<int>(position);
    return true;
}

template <class T>
bool ParseNumber(std::string_view token, T& constant, int& index, unsigned number, const SignalShape& signal,
                 const SignalSlotEntry& signalEntry, const SignalSlotEntry& slotEntry)
{
    index = 0;
    if (IsSignalReference(token))
        return ParseReference(token, ArgKindOf<T>(), index, number, signal, signalEntry, slotEntry);
    try
    {
        T value{};
        Convert(token, value);
        constant = value;
        return true;
    }
    catch (const std::logic_error& error)
    {
        QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, "Bad value '", token, "' for argument ", number,
                    " of slot ", slotEntry.mName, ". Expected a ", ArgKindName(ArgKindOf<T>()),
                    ".\n(exception: ", error.what(), ")");
        return false;
    }
}

} // namespace

std::string_view ArgKindName(ArgKind kind)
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

bool IsSignalReference(std::string_view token)
{
    return token.size() == 2 && token[0] == kReferenceMark && token[1] >= kFirstReferenceDigit &&
           token[1] <= kLastReferenceDigit;
}

bool ParseAdapterArg(std::string_view token, int& constant, int& index, unsigned number,
                     const SignalShape& signal, const SignalSlotEntry& signalEntry,
                     const SignalSlotEntry& slotEntry)
{
    return ParseNumber(token, constant, index, number, signal, signalEntry, slotEntry);
}

bool ParseAdapterArg(std::string_view token, float& constant, int& index, unsigned number,
                     const SignalShape& signal, const SignalSlotEntry& signalEntry,
                     const SignalSlotEntry& slotEntry)
{
    return ParseNumber(token, constant, index, number, signal, signalEntry, slotEntry);
}

bool ParseAdapterArg(std::string_view token, double& constant, int& index, unsigned number,
                     const SignalShape& signal, const SignalSlotEntry& signalEntry,
                     const SignalSlotEntry& slotEntry)
{
    return ParseNumber(token, constant, index, number, signal, signalEntry, slotEntry);
}

bool ParseAdapterArg(std::string_view token, std::string& constant, int& index, unsigned number,
                     const SignalShape& signal, const SignalSlotEntry& signalEntry,
                     const SignalSlotEntry& slotEntry)
{
    index = 0;
    if (IsSignalReference(token))
        return ParseReference(token, ArgKind::String, index, number, signal, signalEntry, slotEntry);
    const bool quoted = token.size() >= kMinQuotedLength &&
                        (token.front() == kSingleQuote || token.front() == kBackQuote) &&
                        token.back() == token.front();
    if (!quoted)
    {
        QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, "Bad value ", token, " for argument ", number,
                    " of slot ", slotEntry.mName,
                    ": Strings need to be between single quotes ' or back quotes `.");
        return false;
    }
    constant.assign(token.substr(1, token.size() - 2));
    return true;
}

void LogBadArgumentCount(const std::string& slotName, std::size_t expected, std::size_t got)
{
    QUENMAR_LOG(kDescriptionCategory, LogLevel::Error, LocatedPrefix{__FILE__, __LINE__, "ParseAdapterArgs"},
                "Bad number of arguments for slot ", slotName, ". Expected ", expected, ", got ", got, ".");
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::SignalAdapters
