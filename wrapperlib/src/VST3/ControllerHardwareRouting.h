#pragma once

// The keyboard's screen buttons and preset encoder reach the instance as
// reserved parameters set through the controller's MIDI configuration. Here
// they become what the keyboard shows: a controller-screen browser gets them
// as controller events, the compact keyboard's own state machine as button
// presses and encoder steps.

#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/ControllerHardwareRoutingPorts.h"
#include "wrapperlib/src/VST3/ControllerMessagesPorts.h"

namespace Quenmar::WrapperLib
{

/// Routes the reserved controls of the maker's keyboards. "HardwareDisplayControl1" to 8 (pressed from
/// the keyboard only) and the preset encoder ("Browse Preset" turns, "Validate Preset" clicks) go
/// to the controller browser, else to the compact keyboard's state; a turn nobody takes browses the
/// presets, a click nobody takes is the manager's validation. The filter encoder ("Browse Filter",
/// "Validate Filter") walks the preset browser's filters; a definition that fixes its browsing
/// controls swaps the two encoders by the shift button. Previous/next, shift, clear filters, save,
/// undo, redo, back and resend follow. Browsing answers only the changes the keyboard browsing
/// does not veto (IsHardwareBrowseChangeIgnored); the keyboard's buttons only its learned assignment.
///
/// Threads: the message thread.
class ControllerHardwareRouting : public IMessagesHardwareRouting
{
public:
    explicit ControllerHardwareRouting(const HardwareRoutingPorts& ports);
    ControllerHardwareRouting(const ControllerHardwareRouting&) = delete;
    ControllerHardwareRouting& operator=(const ControllerHardwareRouting&) = delete;

    /// True when the parameter was one of the reserved controls; the screen buttons are none
    /// without a hardware output manager, and the other reactions skip what needs one.
    bool RouteHardwareControl(ParamId id, const ParamValue& value, int origin) override;

private:
    HardwareRoutingPorts mPorts;
};

} // namespace Quenmar::WrapperLib
