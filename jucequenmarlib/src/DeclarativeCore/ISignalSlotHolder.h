#pragma once

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class Signals;
class Slots;

/// An object that can be wired by name from a GUI description: a component
/// or an action. Either part may be missing (null) for an object that only
/// sends or only receives.
class ISignalSlotHolder
{
public:
    virtual ~ISignalSlotHolder() = default;
    virtual Signals* GetSignalsPart() = 0;
    virtual Slots* GetSlotsPart() = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
