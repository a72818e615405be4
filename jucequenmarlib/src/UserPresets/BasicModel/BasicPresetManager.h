#pragma once

#include "Preset/IPresetManager.h"

namespace Quenmar::JuceQuenmarLib
{

/// The developer tools' preset manager: every operation keeps the
/// interface's plain behaviour, the parameters go through a
/// BasicPresetParamWrapper (installed at construction), and the sound-design
/// mode is the fixed one of the tools, off. Message thread only.
class BasicPresetManager : public IPresetManager
{
public:
    BasicPresetManager();

    /// The tools never switch it: the mode stays 0 (off).
    bool IsSoundDesignMode() const override { return mSoundDesignMode != 0; }

private:
    int mSoundDesignMode = 0;
};

} // namespace Quenmar::JuceQuenmarLib
