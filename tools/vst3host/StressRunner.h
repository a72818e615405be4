#pragma once

#include "HostOptions.h"

#include <ostream>

namespace Quenmar::Vst3Host
{

/// The stress mode: runs every seed of `options` (a StressSession each) on
/// the bundle's first class. Call on the JUCE message thread: it dispatches
/// messages while the seeds run on another thread. Prints one line per seed
/// (or its fault's report) to `out`; throws HostError(kExitStress) naming the
/// seeds that found a fault, HostError(kExitLoad) when the plug-in cannot load.
void RunStress(const HostOptions& options, std::ostream& out);

} // namespace Quenmar::Vst3Host
