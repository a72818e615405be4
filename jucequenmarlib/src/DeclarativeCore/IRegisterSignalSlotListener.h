#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class ISignalSlotHolder;

/// Builds signals and slots of a component on their first request by name,
/// for names the component does not know itself (its view binding answers).
/// What it builds it keeps for the component's lifetime.
class IRegisterSignalSlotListener
{
public:
    virtual ~IRegisterSignalSlotListener() = default;
    /// Creates the signal and registers it in the component's Signals table;
    /// true when it did.
    virtual bool OnSignalRequested(ISignalSlotHolder& component, const std::string& name) = 0;
    /// The same for a slot and the component's Slots table.
    virtual bool OnSlotRequested(ISignalSlotHolder& component, const std::string& name) = 0;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
