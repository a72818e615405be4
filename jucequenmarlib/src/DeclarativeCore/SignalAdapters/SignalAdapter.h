#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "DeclarativeCore/SignalAdapters/AdapterArgParser.h"
#include "DeclarativeCore/SignalAdapters/AdapterCall.h"
#include "DeclarativeCore/SignalConnector.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace SignalAdapters
{

/// Logs the count check of an adapter (category "description", located in
/// "ParseAdapterArgs").
void LogBadArgumentCount(const std::string& slotName, std::size_t expected, std::size_t got);

template <class T> using ConstantOf = std::decay_t<T>;

} // namespace SignalAdapters

/// The adapter of one slot signature: binds an argument list ("$1" .. "$3"
/// for the signal's arguments, literals for constants) once, when the
/// connection is made, and connects a wrapper that feeds the slot at every
/// emission. No data, no virtuals; ParseAdapterArgs is instantiated for each
/// signal signature, so every pair of the thirteen signatures has its adapter.
template <class SlotFunctionType> class SignalAdapter;

template <class... SlotArgs> class SignalAdapter<void(SlotArgs...)>
{
public:
    static constexpr std::size_t kArity = sizeof...(SlotArgs);

    /// True exactly when the adapted connection was made. Every refusal has
    /// been logged by the step that refused (tokenizer, count check, argument
    /// parser or connector); nothing is left behind by a refused call.
    /// Message thread only.
    template <class... SignalArgs>
    static bool ParseAdapterArgs(Signals& signals, Slots& slots, const SignalSlotEntry& signalEntry,
                                 const SignalSlotEntry& slotEntry, std::string_view arguments)
    {
        using SlotFunction = std::function<void(SlotArgs...)>;
        using Call = SignalAdapters::AdapterCall<Signature<SlotArgs...>, Signature<SignalArgs...>>;
        constexpr int kSignalCode = SignatureCodeOf<SignalArgs...>();

        std::vector<std::string_view> tokens;
        if (!SignalConnector::TokenizeAdapterArgs(arguments, tokens, slotEntry.mName))
            return false;
        const SlotFunction* slotFunction = boost::any_cast<SlotFunction>(&slotEntry.mValue);
        if (tokens.size() != kArity)
        {
            SignalAdapters::LogBadArgumentCount(slotEntry.mName, kArity, tokens.size());
            return false;
        }
        typename Call::Constants constants{};
        typename Call::Indexes indexes{};
        if (!ParseAll<SignalArgs...>(tokens, constants, indexes, signalEntry, slotEntry,
                                     std::index_sequence_for<SlotArgs...>()))
            return false;
        // An empty slot function would fail at every emission: refuse it now.
        if (slotFunction == nullptr || !*slotFunction)
        {
            SignalConnector::LogNullSlot();
            return false;
        }
        return SignalConnector::ConnectTyped<kSignalCode>(signals, slots, signalEntry, slotEntry,
                                                          Call(*slotFunction, std::move(constants), indexes));
    }

private:
    template <class... SignalArgs, class Constants, class Indexes, std::size_t... J>
    static bool ParseAll(const std::vector<std::string_view>& tokens, Constants& constants, Indexes& indexes,
                         const SignalSlotEntry& signalEntry, const SignalSlotEntry& slotEntry,
                         std::index_sequence<J...>)
    {
        // In order, stopping at the first refusal.
        return (SignalAdapters::ParseAdapterArg<SignalArgs...>(tokens[J], std::get<J>(constants), indexes[J],
                                                               static_cast<unsigned>(J + 1), signalEntry,
                                                               slotEntry) &&
                ...);
    }
};

namespace SignalAdapters
{

template <class SlotSig> struct AdapterOf;
template <class... Args> struct AdapterOf<Signature<Args...>>
{
    using Type = SignalAdapter<void(Args...)>;
};

template <class SlotSig, class SignalSig> struct ParseAdapterArgsOf;
template <class SlotSig, class... SignalArgs> struct ParseAdapterArgsOf<SlotSig, Signature<SignalArgs...>>
{
    static bool Run(Signals& signals, Slots& slots, const SignalSlotEntry& signalEntry,
                    const SignalSlotEntry& slotEntry, std::string_view arguments)
    {
        return AdapterOf<SlotSig>::Type::template ParseAdapterArgs<SignalArgs...>(signals, slots, signalEntry,
                                                                                  slotEntry, arguments);
    }
};

/// The adapter of the pair (slot code, signal code), both in 0 to 12.
template <int SlotCode, int SignalCode>
bool ParseAdapterArgsForCodes(Signals& signals, Slots& slots, const SignalSlotEntry& signalEntry,
                              const SignalSlotEntry& slotEntry, std::string_view arguments)
{
    return ParseAdapterArgsOf<SignatureOfCode<SlotCode>, SignatureOfCode<SignalCode>>::Run(
        signals, slots, signalEntry, slotEntry, arguments);
}

} // namespace SignalAdapters

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
