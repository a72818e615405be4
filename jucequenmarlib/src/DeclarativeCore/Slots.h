#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "DeclarativeCore/SignalSlotEntry.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

/// The named incoming operations of a GUI object: copies of std::functions
/// keyed by name. The table owns a lifetime token; every connection the signal
/// connector makes into this table tracks it, so once the token is ended (by
/// EndConnections or by the destructor) no connected signal calls a slot of
/// this table again and those connections are dropped. Message thread only.
class Slots
{
public:
    Slots();
    virtual ~Slots();
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;

    /// Registers a slot under name. A taken name keeps its first entry and
    /// logs a warning (category "internal").
    template <class... Args> void RegisterSlot(std::string_view name, std::function<void(Args...)> slot)
    {
        Register(name, SignatureCodeOf<Args...>(), boost::any(std::move(slot)));
    }

    /// Copies the entry of name into out; on a miss asks CreateSlot once.
    /// False, with out untouched and a warning logged, when there is none.
    bool GetSlot(const std::string& name, SignalSlotEntry& out);

    /// Creation hook for slots made on first request (see Signals::CreateSignal).
    virtual bool CreateSlot(const std::string& name);

    /// Ends every connection into this table: no signal calls these slots any
    /// more. An owner whose slots use its own members calls it first thing in
    /// its destructor, before those members go. Later connections into an
    /// ended table are refused.
    void EndConnections() { mLifetime.reset(); }
    bool AcceptsConnections() const { return mLifetime != nullptr; }

    /// What a connection into this table tracks.
    std::weak_ptr<void> GetLifetimeToken() const { return mLifetime; }

private:
    void Register(std::string_view name, SignatureType type, boost::any value);

    SignalSlotEntryMap mSlots;
    std::shared_ptr<void> mLifetime;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
