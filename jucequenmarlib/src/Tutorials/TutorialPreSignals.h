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
/// signal per supported signature, made on first use and kept. Sending an
/// entry converts its argument text to the slot's signature, connects the
/// matching signal, fires it once and disconnects it.
///
/// Threads: message thread only (the slots run inside Send).
class TutorialPreSignals : public DeclarativeUI::Signals
{
public:
    /// The slot table of a component or action by name; raises CException
    /// when the editor holds no such object (or it takes no signals).
    using SlotsLookup = std::function<DeclarativeUI::Slots&(const std::string&)>;

    explicit TutorialPreSignals(SlotsLookup lookup);
    ~TutorialPreSignals() override;

    /// True when the slot was called, or exists with a signature no
    /// pre-signal has; false after a failure, which is logged ("gui", error).
    bool SendPreSignal(const PreSignal& entry);

    bool CreateSignal(const std::string& name) override;

private:
    struct Owned;
    SlotsLookup mLookup;
    std::unique_ptr<Owned> mOwned;
};

} // namespace Quenmar::JuceQuenmarLib
