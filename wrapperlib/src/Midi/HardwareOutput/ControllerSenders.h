#pragma once

// The senders of the controller keyboards' output actions: each turns one
// action and one parameter value into system-exclusive messages and hands
// them, in order, to the output manager's SendMidiData. They keep no state.

#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <type_traits>

namespace Quenmar::WrapperLib::HardwareOutput
{

/// Every sender has the one signature of the manager's table.
using SenderSignature = std::remove_pointer_t<OutputMidiManager::Sender>;

SenderSignature SetValue;
SenderSignature SetLed;
SenderSignature SetLedColor;
SenderSignature DisplayString;
SenderSignature DisplayStringProperty;
SenderSignature SetValueWide;
SenderSignature SetLedColorString;
SenderSignature SendTrigger;
SenderSignature SetProperty;
SenderSignature SendRawValue;

/// Fills the manager's table with the senders above, by kind and protocol version.
void RegisterControllerSenders(OutputMidiManager& manager);

} // namespace Quenmar::WrapperLib::HardwareOutput
