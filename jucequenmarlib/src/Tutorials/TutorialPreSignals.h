#pragma once

#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "Tutorials/TutorialData.h"

#include <functional>
#include <memory>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The signals a tutorial step fires into named slots of the editor: one
/// signal per supported signature, made on first request and kept, in the
/// signal table of their owner (the tutorial action) under the name
/// "__Internal_PreAction" followed by the signature's type key. The owner's
/// CreateSignal hook hands such a request to CreateSignal here. Sending an
/// entry converts its argument text to the slot's signature, connects the
/// matching signal, fires it once and disconnects it.
///
/// Threads: message thread only (the slots run inside Send).
class TutorialPreSignals
{
public:
    /// The slot table of a component or action by name; raises CException
    /// when the editor holds no such object (or it takes no signals).
    using SlotsLookup = std::function<DeclarativeUI::Slots&(const std::string&)>;

    /// table: the owner's signal table (not owned), alive as long as this.
    TutorialPreSignals(DeclarativeUI::Signals& table, SlotsLookup lookup);
    /// Takes the signals made out of the owner's table.
    ~TutorialPreSignals();
    TutorialPreSignals(const TutorialPreSignals&) = delete;
    TutorialPreSignals& operator=(const TutorialPreSignals&) = delete;

    /// True when the slot was called, or exists with a signature no
    /// pre-signal has; false after a failure, which is logged ("gui", error).
    bool SendPreSignal(const PreSignal& entry);

    /// Makes the pre-signal of that name and registers it in the owner's
    /// table; false, changing nothing, for any other name.
    bool CreateSignal(const std::string& name);

private:
    struct Owned;
    /// Calls visit with the owned signal of the kind'th type key.
    template <class Visit> static void VisitSignal(Owned& owned, std::size_t kind, Visit visit);

    DeclarativeUI::Signals& mTable;
    SlotsLookup mLookup;
    std::unique_ptr<Owned> mOwned;
};

} // namespace Quenmar::JuceQuenmarLib
