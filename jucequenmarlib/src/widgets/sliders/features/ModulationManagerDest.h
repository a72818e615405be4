#pragma once

#include <cstdint>

namespace Quenmar::JuceQuenmarLib
{

/// What the modulation manager needs of a slider that shows a modulation
/// amount. The manager registers every destination component that is one,
/// gives it its destination index, and on a change of the selected source
/// rebinds its amount (and activation) bindings to the (source,
/// destination) pair and switches its amount display on or off.
class ModulationManagerDest
{
public:
    virtual ~ModulationManagerDest() = default;

    /// The binding index of the amount parameter ("mod-amount").
    virtual int GetAmountParamIndex() = 0;
    /// The binding index of the activation parameter ("mod-activated"), or -1.
    virtual int GetActivatedParamIndex() = 0;
    /// The binding index of the "assigned" parameter, or -1.
    virtual int GetAssignedParamIndex() = 0;
    /// The destination's index in the modulation matrix; given once.
    virtual void SetDestinationIndex(std::uint64_t index) = 0;
    /// The amount of an unmodulated pair.
    virtual float GetNeutralAmount() = 0;
    /// Switches the amount display, and amount editing, on or off.
    virtual void SetModulationActive(bool active) = 0;

protected:
    ModulationManagerDest() = default;
    ModulationManagerDest(const ModulationManagerDest&) = default;
    ModulationManagerDest& operator=(const ModulationManagerDest&) = default;
};

} // namespace Quenmar::JuceQuenmarLib
