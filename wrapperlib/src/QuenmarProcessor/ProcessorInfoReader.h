#pragma once

// Turns the information record of a processor of any interface level into one
// full Info_V6 record. Each level exposes a different part of the record
// through a different getter; the fields a level does not know keep neutral
// values (integers 0, flag false, sample rates 44100 and 384000).
//
// Threads: the caller's; one getter call on the processor per reading.

#include "processor/ProcessorInterface.h"

#include <cstdint>

namespace Quenmar
{

/// Fills *destination from the processor's record of the given level (the
/// processor's mInterfaceVersion, or 1 for a processor treated as level 1).
/// Levels 6 to 9 read the heap record through GetInfoV5 / GetInfoV6; every
/// other level goes to ReadLegacyProcessorInfo.
void ReadProcessorInfo(Processor::IProcessor& processor, int32_t level, Processor::Info_V6*& destination);

/// The levels that read through GetInfo (0 to 5, and any unknown level).
void ReadLegacyProcessorInfo(Processor::IProcessor& processor, int32_t level,
                             Processor::Info_V6*& destination);

/// Overwrites every field of the record with the neutral values.
void ResetProcessorInfo(Processor::Info_V6& record);

} // namespace Quenmar
