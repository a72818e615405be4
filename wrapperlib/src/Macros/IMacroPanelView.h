#pragma once

// What the mapping manager asks of the editor's macro panel while it is open.

#include <cstdint>

namespace Quenmar::WrapperLib
{

class IMacroPanelView
{
public:
    virtual ~IMacroPanelView() = default;

    /// Whether the panel is shown now.
    virtual bool IsPanelOpen() const = 0;
    /// Redraws the rows of the selected macro from the mappings.
    virtual void RefreshRows() = 0;
    /// The macro knobs follow what the macros drive and MIDI learn.
    virtual void UpdateMacroKnobs() = 0;
    /// Turns the add-destination button off.
    virtual void ReleaseMappingButton() = 0;
    /// A slot's content went: widgets bound to that slot go back to the main slot's.
    virtual void OnSlotUnloaded(uint32_t slot) = 0;
};

} // namespace Quenmar::WrapperLib
