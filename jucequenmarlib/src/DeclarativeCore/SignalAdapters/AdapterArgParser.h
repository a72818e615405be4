#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "DeclarativeCore/SignalSlotEntry.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::SignalAdapters
{

/// The argument types a slot argument can have.
enum class ArgKind
{
    Int,
    Float,
    Double,
    String,
};

template <class T> constexpr ArgKind ArgKindOf()
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, double>)
        return ArgKind::Double;
    else
    {
        static_assert(std::is_same_v<D, std::string>, "unsupported argument type");
        return ArgKind::String;
    }
}

/// The name of a kind in messages: "int", "float", "double", "string".
std::string_view ArgKindName(ArgKind kind);

/// A signal signature as the parsers see it: its argument kinds and arity.
struct SignalShape
{
    const ArgKind* mKinds;
    std::size_t mArity;
};

template <class... SignalArgs> SignalShape ShapeOf()
{
    // One spare element so that a signature without arguments has an array too.
    static constexpr std::array<ArgKind, sizeof...(SignalArgs) + 1> kKinds{ArgKindOf<SignalArgs>()...,
                                                                           ArgKind::Int};
    return {kKinds.data(), sizeof...(SignalArgs)};
}

/// Parses one token of an argument list for slot argument number
/// (counted from 1). index is set to 0 first; "$1" .. "$3" of exactly the
/// slot argument's type sets it to that position and leaves constant alone; a
/// literal that converts is written to constant. Otherwise exactly one error
/// is logged (category "description"), index stays 0, constant is untouched,
/// and the result is false. Only the entries' names are used, in messages.
bool ParseAdapterArg(std::string_view token, int& constant, int& index, unsigned number,
                     const SignalShape& signal, const SignalSlotEntry& signalEntry,
                     const SignalSlotEntry& slotEntry);
bool ParseAdapterArg(std::string_view token, float& constant, int& index, unsigned number,
                     const SignalShape& signal, const SignalSlotEntry& signalEntry,
                     const SignalSlotEntry& slotEntry);
bool ParseAdapterArg(std::string_view token, double& constant, int& index, unsigned number,
                     const SignalShape& signal, const SignalSlotEntry& signalEntry,
                     const SignalSlotEntry& slotEntry);
bool ParseAdapterArg(std::string_view token, std::string& constant, int& index, unsigned number,
                     const SignalShape& signal, const SignalSlotEntry& signalEntry,
                     const SignalSlotEntry& slotEntry);

/// The parser of a slot argument of constant's type under the signal
/// signature void(SignalArgs...).
template <class... SignalArgs, class T>
bool ParseAdapterArg(std::string_view token, T& constant, int& index, unsigned number,
                     const SignalSlotEntry& signalEntry, const SignalSlotEntry& slotEntry)
{
    return ParseAdapterArg(token, constant, index, number, ShapeOf<SignalArgs...>(), signalEntry, slotEntry);
}

/// True for the three references "$1", "$2" and "$3" and nothing else.
bool IsSignalReference(std::string_view token);

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::SignalAdapters
