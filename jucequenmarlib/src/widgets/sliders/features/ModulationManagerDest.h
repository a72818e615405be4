#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// What the GUI's modulation manager needs of a slider that shows a
/// modulation amount: the manager finds the destination component by name
/// and reaches this interface by a run-time cast, so only sliders that show
/// a modulation are destinations.
class ModulationManagerDest
{
public:
    virtual ~ModulationManagerDest() = default;

    /// The binding index of the amount parameter ("mod-amount").
    virtual int GetModAmountParamIndex() const = 0;
    /// The binding index of the switch parameter ("mod-activated"), or -1.
    virtual int GetModActivatedParamIndex() const = 0;
    /// The parameter id that the modulation is applied to (the slider's main one).
    virtual int GetModDestinationParamId() const = 0;
    /// Shows a new amount (normalized, 0.5 is none) and repaints.
    virtual void SetModAmount(float amount) = 0;
    /// The amount that means no modulation.
    virtual float GetModNeutralAmount() const = 0;
    /// Turns amount editing on or off, shows or hides the amount, repaints.
    virtual void SetModActive(bool active, bool shown) = 0;

protected:
    ModulationManagerDest() = default;
    ModulationManagerDest(const ModulationManagerDest&) = default;
    ModulationManagerDest& operator=(const ModulationManagerDest&) = default;
};

} // namespace Quenmar::JuceQuenmarLib
