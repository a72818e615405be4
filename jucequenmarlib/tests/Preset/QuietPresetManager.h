#pragma once

// A preset manager with no instrument behind it. The tests' managers derive
// from it and override only what they record or answer.

#include "Preset/NoInstrumentPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

using QuietPresetManager = NoInstrumentPresetManager;

} // namespace Quenmar::JuceQuenmarLib::Testing
