#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "DeclarativeUI/SignalConnector.h"

/// Adapters that let a signal of one signature call a slot of another: each
/// slot argument takes a signal argument of exactly its type ("$1" .. "$3") or
/// a constant written in the argument list.
namespace Quenmar::JuceQuenmarLib::DeclarativeUI::SignalAdapter
{

/// The argument types an adapter can fill.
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

/// Where one slot argument comes from: a signal argument (index from 0) or
/// the constant.
template <class D> struct ArgSource
{
    int mSignalIndex = -1;
    D mConstant{};
};

/// What a token may be checked against: the signal's name and argument kinds,
/// the slot's name.
struct TokenContext
{
    const std::string& mSignalName;
    const std::string& mSlotName;
    const ArgKind* mSignalKinds;
    std::size_t mSignalArity;
};

namespace Detail
{

/// Parses token for slot argument number (counted from 1). Logs (category
/// "description") and returns false when the token does not fit.
bool ParseSignalReference(std::string_view token, int argumentNumber, ArgKind wanted,
                          const TokenContext& context, int& signalIndex);
bool ParseConstant(std::string_view token, int argumentNumber, const TokenContext& context, int& value);
bool ParseConstant(std::string_view token, int argumentNumber, const TokenContext& context, float& value);
bool ParseConstant(std::string_view token, int argumentNumber, const TokenContext& context, double& value);
bool ParseConstant(std::string_view token, int argumentNumber, const TokenContext& context,
                   std::string& value);
void LogBadArgumentCount(const std::string& slotName, std::size_t expected, std::size_t got);
bool IsSignalReference(std::string_view token);

template <class D>
bool ParseToken(std::string_view token, int argumentNumber, const TokenContext& context, ArgSource<D>& source)
{
    if (IsSignalReference(token))
        return ParseSignalReference(token, argumentNumber, ArgKindOf<D>(), context, source.mSignalIndex);
    return ParseConstant(token, argumentNumber, context, source.mConstant);
}

template <class D, class U> const D* PointerIfSame(const U& value)
{
    if constexpr (std::is_same_v<D, std::decay_t<U>>)
        return &value;
    else
        return nullptr;
}

/// The signal argument at a run-time index, already checked to be a D.
template <class D, class Tuple, std::size_t... I>
const D& SignalArgAt(const Tuple& args, int index, std::index_sequence<I...>)
{
    const D* found = nullptr;
    (void)((index == static_cast<int>(I) ? (found = PointerIfSame<D>(std::get<I>(args)), true) : false) ||
           ...);
    return *found;
}

template <class SlotSig, class SignalSig> class AdapterCall;
template <class... SlotArgs, class... SignalArgs>
class AdapterCall<Signature<SlotArgs...>, Signature<SignalArgs...>>
{
public:
    using Sources = std::tuple<ArgSource<std::decay_t<SlotArgs>>...>;

    AdapterCall(std::function<void(SlotArgs...)> slot, Sources sources)
        : mSlot(std::move(slot)), mSources(std::move(sources))
    {
    }

    void operator()(SignalArgs... signalArgs) const
    {
        const auto args = std::forward_as_tuple(signalArgs...);
        std::apply([&](const auto&... source) { mSlot(Pick(source, args)...); }, mSources);
    }

private:
    template <class D, class Tuple> static const D& Pick(const ArgSource<D>& source, const Tuple& args)
    {
        if (source.mSignalIndex < 0)
            return source.mConstant;
        return SignalArgAt<D>(args, source.mSignalIndex, std::index_sequence_for<SignalArgs...>());
    }

    std::function<void(SlotArgs...)> mSlot;
    Sources mSources;
};

template <class... Args> constexpr std::array<ArgKind, sizeof...(Args) + 1> KindsOf(Signature<Args...>)
{
    // One spare element so that a signature without arguments has an array too.
    return {ArgKindOf<Args>()..., ArgKind::Int};
}

template <class Sources, std::size_t... I>
bool ParseTokens(const std::vector<std::string_view>& tokens, const TokenContext& context, Sources& sources,
                 std::index_sequence<I...>)
{
    return (ParseToken(tokens[I], static_cast<int>(I) + 1, context, std::get<I>(sources)) && ...);
}

} // namespace Detail

/// Connects the signal of signalEntry (code SignalCode) to the slot of
/// slotEntry (code SlotCode) through the argument list; true only when a
/// connection was made. Ends in SignalConnector::ConnectTyped, under the same
/// key as a direct connection.
template <int SlotCode, int SignalCode>
bool ParseAdapterArgs(Signals& signals, Slots& slots, const SignalSlotEntry& signalEntry,
                      const SignalSlotEntry& slotEntry, std::string_view arguments)
{
    using SlotSig = SignatureOfCode<SlotCode>;
    using SignalSig = SignatureOfCode<SignalCode>;
    using Call = Detail::AdapterCall<SlotSig, SignalSig>;
    using SlotFunction = typename SignalTypesOf<SlotSig>::Function;

    std::vector<std::string_view> tokens;
    if (!SignalConnector::TokenizeAdapterArgs(arguments, tokens, slotEntry.mName))
        return false;
    if (tokens.size() != SlotSig::kArity)
    {
        Detail::LogBadArgumentCount(slotEntry.mName, SlotSig::kArity, tokens.size());
        return false;
    }
    static constexpr auto kSignalKinds = Detail::KindsOf(SignalSig());
    const TokenContext context{signalEntry.mName, slotEntry.mName, kSignalKinds.data(), SignalSig::kArity};
    typename Call::Sources sources;
    if (!Detail::ParseTokens(tokens, context, sources, std::make_index_sequence<SlotSig::kArity>()))
        return false;
    const SlotFunction* slotFunction = boost::any_cast<SlotFunction>(&slotEntry.mValue);
    if (slotFunction == nullptr || !*slotFunction)
    {
        SignalConnector::LogNullSlot();
        return false;
    }
    return SignalConnector::ConnectTyped<SignalCode>(signals, slots, signalEntry, slotEntry,
                                                     Call(*slotFunction, std::move(sources)));
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::SignalAdapter
