#pragma once

#include <map>
#include <string>
#include <string_view>

#include <boost/signals2/connection.hpp>

#include "DeclarativeCore/ConnectionKey.h"
#include "DeclarativeCore/SignalSlotEntry.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The named outgoing events of a GUI object. Each entry points at a
/// boost::signals2::signal that the object owns and must keep alive as long as
/// this table. The table also records the connections that the signal
/// connector made from its signals, so that a repeated connection is refused
/// and a connection can be undone by name. Message thread only.
class Signals
{
public:
    using ConnectionMap = std::map<ConnectionKey, boost::signals2::connection>;

    Signals() = default;
    virtual ~Signals() = default;
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;

    /// Registers a signal under name. A taken name keeps its first entry and
    /// logs a warning (category "internal").
    template <class... Args>
    void RegisterSignal(std::string_view name, boost::signals2::signal<void(Args...)>* signal)
    {
        Register(name, SignatureCodeOf<Args...>(), boost::any(signal));
    }

    /// Makes the signal a holder (unique or shared pointer) owns once and
    /// registers it. A signal that exists already stays: the table keeps the
    /// first object registered under a name, so replacing it would leave the
    /// table pointing at a destroyed signal.
    template <class Holder> void RegisterSignalOnce(std::string_view name, Holder& signal)
    {
        if (signal != nullptr)
            return;
        signal.reset(new typename Holder::element_type());
        RegisterSignal(name, signal.get());
    }

    /// Removes the entry of name when it is that signal: an owner that
    /// destroys a registered signal before this table calls it first, so the
    /// table never hands out the destroyed object.
    template <class... Args>
    void UnregisterSignal(std::string_view name, const boost::signals2::signal<void(Args...)>* signal)
    {
        using Pointer = boost::signals2::signal<void(Args...)>*;
        const auto found = mSignals.find(name);
        if (found == mSignals.end())
            return;
        const Pointer* stored = boost::any_cast<Pointer>(&found->second.mValue);
        if (stored != nullptr && *stored == signal)
            mSignals.erase(found);
    }

    /// Copies the entry of name into out; on a miss asks CreateSignal once.
    /// False, with out untouched and a warning logged, when there is none.
    bool GetSignal(const std::string& name, SignalSlotEntry& out);

    /// Creation hook for signals made on first request. An override registers
    /// exactly that name and returns true, or returns false and changes nothing.
    virtual bool CreateSignal(const std::string& name);

    /// The connections made from this table's signals. Forgotten, not ended,
    /// when the table is destroyed.
    ConnectionMap& GetConnections() { return mConnections; }
    const ConnectionMap& GetConnections() const { return mConnections; }

private:
    void Register(std::string_view name, SignatureType type, boost::any value);

    SignalSlotEntryMap mSignals;
    ConnectionMap mConnections;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
