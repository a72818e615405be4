#pragma once

// The senders of the controller keyboards' output actions: each turns one
// action and one parameter value into system-exclusive messages and hands
// them, in order, to the output manager's SendMidiData. They keep no state.

#include "wrapperlib/src/Midi/OutputMidiManager.h"

namespace Quenmar::WrapperLib::HardwareOutput
{

void SetValue(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
              OutputMidiManager& manager);
void SetLed(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
            OutputMidiManager& manager);
void SetLedColor(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                 OutputMidiManager& manager);
void DisplayString(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                   OutputMidiManager& manager);
void DisplayStringProperty(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                           OutputMidiManager& manager);
void SetValueWide(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                  OutputMidiManager& manager);
void SetLedColorString(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                       OutputMidiManager& manager);
void SendTrigger(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                 OutputMidiManager& manager);
void SetProperty(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                 OutputMidiManager& manager);
void SendRawValue(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                  OutputMidiManager& manager);

/// Fills the manager's table with the senders above, by kind and protocol version.
void RegisterControllerSenders(OutputMidiManager& manager);

} // namespace Quenmar::WrapperLib::HardwareOutput
