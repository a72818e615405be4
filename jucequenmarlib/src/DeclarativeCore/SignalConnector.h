#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// Joins a named signal of a source table to a named slot of a destination
/// table. A bare slot name connects directly and needs equal signatures;
/// "Slot(arguments)" connects through an adapter that picks signal arguments
/// ("$1" .. "$3") and constants for the slot. Every connection is recorded in
/// the source table under (source, signal, destination, slot), so the same
/// pair is connected at most once and can be undone by name.
///
/// Every connection tracks the destination's lifetime token: a slot of a
/// destroyed (or ended) Slots table is never called. An exception that a slot
/// raises is caught at the slot's boundary and logged (category "gui"), so it
/// never reaches whoever emitted the signal.
///
/// Built on the stack for one or a few calls; keeps no state. Message thread only.
class SignalConnector
{
public:
    SignalConnector(Signals& signals, Slots& slots) : mSignals(signals), mSlots(slots) {}
    virtual ~SignalConnector() = default;

    /// True when a new connection was made. slotText is the slot's name as the
    /// GUI description writes it, alone or followed by an argument list in
    /// parentheses ("setValue($1, 0.5)") that adapts the signal's arguments.
    bool Connect(const std::string& signalName, const std::string& slotText);
    /// True when a recorded connection was found and undone.
    bool Disconnect(const std::string& signalName, const std::string& slotText);
    /// Looks both names up and compares their signature codes.
    bool CheckConnection(const std::string& signalName, const std::string& slotName, SignalSlotEntry& signal,
                         SignalSlotEntry& slot);
    bool ConnectWithAdapter(const std::string& signalName, const std::string& slotName,
                            std::string_view arguments);

    /// Splits an argument list into tokens (views into the list). The list is
    /// shortened in place after its last non-blank character. Logs and
    /// returns false for a malformed list.
    static bool TokenizeAdapterArgs(std::string_view& arguments, std::vector<std::string_view>& tokens,
                                    std::string_view slotName);

    /// The shared typed connect that the direct path and every adapter end in:
    /// connects function to the signal of the signal entry, tracked by the
    /// destination's lifetime, and records it under the names of both entries.
    template <int SignalCode>
    static bool ConnectTyped(Signals& signals, Slots& slots, const SignalSlotEntry& signal,
                             const SignalSlotEntry& slot,
                             typename SignalTypesOf<SignatureOfCode<SignalCode>>::Function function);

    /// Logs a failure of a slot called through a connection (category "gui").
    static void LogSlotFailure(const std::string& slotName, const char* what);
    /// Logs a slot entry without a function (category "internal").
    static void LogNullSlot();

private:
    template <int Code> bool ConnectDirect(const SignalSlotEntry& signal, const SignalSlotEntry& slot);
    bool CallWithSignature(const SignalSlotEntry& signal, const SignalSlotEntry& slot);
    bool CallWithSignature(const SignalSlotEntry& signal, const SignalSlotEntry& slot,
                           std::string_view arguments);

    /// The record of a new connection, or null (logged) when the key is
    /// still connected or the destination has ended.
    static boost::signals2::connection* ReserveConnection(Signals& signals, const std::string& signalName,
                                                          Slots& slots, const std::string& slotName);
    static void LogNullSignal();
    /// Looks up both entries by name; false when either does not exist,
    /// logged as a message of the caller, the operation that was asked for.
    bool FindSignalAndSlot(const std::string& signalName, const std::string& slotName,
                           SignalSlotEntry& signal, SignalSlotEntry& slot, const char* caller);

    Signals& mSignals;
    Slots& mSlots;
};

/// While one lives on a thread, an exception that a slot raises there is passed
/// on to whoever emitted the signal instead of being logged at the slot's
/// boundary: for a caller that reports the slot's failure itself.
class PassOnSlotExceptions
{
public:
    PassOnSlotExceptions() { ++Depth(); }
    ~PassOnSlotExceptions() { --Depth(); }
    PassOnSlotExceptions(const PassOnSlotExceptions&) = delete;
    PassOnSlotExceptions& operator=(const PassOnSlotExceptions&) = delete;

    static bool Active() { return Depth() > 0; }

private:
    static int& Depth();
};

namespace Detail
{

/// Calls a slot function and keeps its exceptions from the signal's caller.
template <class Sig> class GuardedSlot;
template <class... Args> class GuardedSlot<Signature<Args...>>
{
public:
    GuardedSlot(std::function<void(Args...)> function, std::string slotName)
        : mFunction(std::move(function)), mSlotName(std::move(slotName))
    {
    }

    void operator()(Args... args) const
    {
        try
        {
            mFunction(args...);
        }
        catch (const std::exception& error)
        {
            if (PassOnSlotExceptions::Active())
                throw;
            SignalConnector::LogSlotFailure(mSlotName, error.what());
        }
        catch (...)
        {
            if (PassOnSlotExceptions::Active())
                throw;
            SignalConnector::LogSlotFailure(mSlotName, "unknown exception");
        }
    }

private:
    std::function<void(Args...)> mFunction;
    std::string mSlotName;
};

} // namespace Detail

template <int SignalCode>
bool SignalConnector::ConnectTyped(Signals& signals, Slots& slots, const SignalSlotEntry& signal,
                                   const SignalSlotEntry& slot,
                                   typename SignalTypesOf<SignatureOfCode<SignalCode>>::Function function)
{
    using Types = SignalTypesOf<SignatureOfCode<SignalCode>>;
    using Signal = typename Types::Signal;
    Signal* const* signalObject = boost::any_cast<Signal*>(&signal.mValue);
    if (signalObject == nullptr || *signalObject == nullptr)
    {
        LogNullSignal();
        return false;
    }
    boost::signals2::connection* record = ReserveConnection(signals, signal.mName, slots, slot.mName);
    if (record == nullptr)
        return false;
    typename Signal::slot_type guarded(
        Detail::GuardedSlot<SignatureOfCode<SignalCode>>(std::move(function), slot.mName));
    guarded.track_foreign(slots.GetLifetimeToken());
    *record = (*signalObject)->connect(guarded);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
