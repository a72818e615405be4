#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "DeclarativeCore/SignatureType.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::SignalAdapters
{

/// What an adapted connection calls in place of its slot: a copy of the slot
/// function, one constant and one argument index per slot argument. Index k
/// (1 to 3) takes the signal's k-th argument when that argument has exactly
/// the slot argument's type; any other index takes the constant. Nothing is
/// converted, nothing is looked up, no string is copied and nothing is
/// allocated when it is called. An empty slot function throws
/// std::bad_function_call; exceptions are left to the connection's guard,
/// which logs them (SignalConnector). Never changes after construction, so
/// concurrent calls are safe as far as the wrapper goes.
template <class SlotSig, class SignalSig> class AdapterCall;

template <class... SlotArgs, class... SignalArgs>
class AdapterCall<Signature<SlotArgs...>, Signature<SignalArgs...>>
{
public:
    using SlotFunction = std::function<void(SlotArgs...)>;
    using Constants = std::tuple<std::decay_t<SlotArgs>...>;
    using Indexes = std::array<int, sizeof...(SlotArgs)>;

    AdapterCall(SlotFunction slot, Constants constants, Indexes indexes)
        : mSlot(std::move(slot)), mConstants(std::move(constants)), mIndexes(indexes)
    {
    }

    void operator()(SignalArgs... signalArgs) const
    {
        const std::tuple<const std::decay_t<SignalArgs>&...> args(signalArgs...);
        CallSlot(args, std::index_sequence_for<SlotArgs...>());
    }

    const Constants& GetConstants() const { return mConstants; }
    const Indexes& GetIndexes() const { return mIndexes; }

private:
    template <class Tuple, std::size_t... J> void CallSlot(const Tuple& args, std::index_sequence<J...>) const
    {
        mSlot(Pick<J>(args)...);
    }

    template <std::size_t J, class Tuple>
    const std::tuple_element_t<J, Constants>& Pick(const Tuple& args) const
    {
        using D = std::tuple_element_t<J, Constants>;
        const D* chosen = &std::get<J>(mConstants);
        ChooseSignalArg<D>(mIndexes[J], args, chosen, std::index_sequence_for<SignalArgs...>());
        return *chosen;
    }

    template <class D, class Tuple, std::size_t... K>
    static void ChooseSignalArg([[maybe_unused]] int index, [[maybe_unused]] const Tuple& args,
                                [[maybe_unused]] const D*& chosen, std::index_sequence<K...>)
    {
        (ChooseIfSameType<D>(index, static_cast<int>(K) + 1, std::get<K>(args), chosen), ...);
    }

    template <class D, class U>
    static void ChooseIfSameType([[maybe_unused]] int index, [[maybe_unused]] int position,
                                 [[maybe_unused]] const U& value, [[maybe_unused]] const D*& chosen)
    {
        if constexpr (std::is_same_v<D, std::decay_t<U>>)
        {
            if (index == position)
                chosen = &value;
        }
    }

    SlotFunction mSlot;
    Constants mConstants;
    Indexes mIndexes;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::SignalAdapters
