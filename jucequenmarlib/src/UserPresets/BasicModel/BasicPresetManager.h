#pragma once

#include "Preset/NoInstrumentPresetManager.h"

namespace Quenmar::JuceQuenmarLib
{

/// The developer tools' preset manager: the preset state of PresetManagerCore,
/// the parameters through a BasicPresetParamWrapper (installed at
/// construction). The tools run no instrument.
class BasicPresetManager : public NoInstrumentPresetManager
{
public:
    BasicPresetManager();
};

} // namespace Quenmar::JuceQuenmarLib
