#pragma once

// Parameter values sent to a keyboard as RPN or NRPN data: the sender of the
// "rpn" and "nrpn" output actions, and the actions that a MIDI-learn
// configuration's RPN/NRPN assignments marked "sendrpnbyaction" add to a
// controller definition.

#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "Midi/MidiAssignmentConfig.h"

namespace Quenmar::WrapperLib::HardwareOutput
{

/// Four control changes on MIDI channel 1: parameter number LSB and MSB (100/101 for an RPN,
/// 98/99 for an NRPN), then data LSB (38) and MSB (6). The data value follows the manager's RPN
/// mode: 0 the parameter's signed value (ConvertParamToRpnValue; nothing when it is refused or the
/// parameter has no descriptor), 1 the normalized value on 0..16383, any other mode 0.
void SendRpnData(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                 OutputMidiManager& manager);

/// Installs SendRpnData for "rpn" and "nrpn" at every protocol version.
void RegisterRpnSenders(OutputMidiManager& manager);

/// For each assignment with "sendrpnbyaction" whose parameter has no action in the definition
/// yet, an "rpn" (or with nrpn "nrpn") action of protocol 1 on that parameter whose item id is
/// the assignment's key (number + 16384 x channel).
void AddRpnOutputActions(ControllerDefinition& definition,
                         const JuceQuenmarLib::MidiAssignmentConfig::RPNTable& table, bool nrpn);

} // namespace Quenmar::WrapperLib::HardwareOutput
