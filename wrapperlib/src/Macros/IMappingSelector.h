#pragma once

// What the mapping manager drives on a widget that shows the target of one
// mapping slot (the parameter selector). The manager keeps plain pointers to
// these per mapping-slot parameter; a widget unregisters before it goes.

#include <string>

namespace Quenmar::WrapperLib
{

class IMappingSelector
{
public:
    virtual ~IMappingSelector() = default;

    /// Which entry of a multi-mapping slot the widget shows; -1 the single
    /// mapping of a slot, or the whole macro.
    virtual int GetMappingIndex() const = 0;
    /// Whether the widget wants labels preceded by the target slot's prefix.
    virtual bool ShowsSlotPrefix() const = 0;
    /// Shows the label (repainting the widget).
    virtual void ShowMappedLabel(const std::string& label) = 0;
    /// Records whether the slot shows a mapped parameter and tells the GUI.
    virtual void SetDefinedState(bool defined) = 0;
    /// Whether the slot shows a mapped parameter, as last recorded.
    virtual bool IsDefined() const = 0;
    /// Tells the GUI a defined state without recording it (mapping mode shows
    /// every selector as defined while it lasts).
    virtual void SignalDefinedState(bool defined) = 0;
    /// Tells the GUI whether the macro behind the slot drives anything.
    virtual void SetAssociatedMacroState(bool defined) = 0;
    /// Clears both indicators of what a MIDI-assigned control finally drives.
    virtual void ResetMappingIndicators() = 0;
    /// The control finally drives a parameter that sweeps around its centre.
    virtual void SetBipolarIndicator(bool on) = 0;
    /// The control finally drives a parameter of that many discrete values.
    virtual void SetDiscretizationIndicator(int steps) = 0;
};

} // namespace Quenmar::WrapperLib
