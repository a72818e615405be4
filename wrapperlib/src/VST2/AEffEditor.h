#pragma once

#include "wrapperlib/src/Vst3Hosting/Vst2Abi.h"

#include <cstdint>

namespace Quenmar::Vst2
{

class AudioEffectX;

/// The editor face of a VST2 effect: what the editor opcodes reach.
/// On Linux the window given to open is the host's X11 window id.
class AEffEditor
{
public:
    explicit AEffEditor(AudioEffectX* effect) : mEffect(effect) {}
    virtual ~AEffEditor() = default;

    virtual AudioEffectX* getEffect() { return mEffect; }
    virtual bool getRect(ERect** rect)
    {
        *rect = nullptr;
        return false;
    }
    virtual bool open(void* window)
    {
        mSystemWindow = window;
        return false;
    }
    virtual void close() { mSystemWindow = nullptr; }
    virtual bool isOpen() { return mSystemWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(VstKeyCode&) { return false; }
    virtual bool onKeyUp(VstKeyCode&) { return false; }
    virtual bool onWheel(float) { return false; }
    virtual bool setKnobMode(int32_t) { return false; }

    /// The effect goes away before its editor (teardown order).
    void DetachEffect() { mEffect = nullptr; }

protected:
    AudioEffectX* mEffect = nullptr;
    void* mSystemWindow = nullptr;
};

} // namespace Quenmar::Vst2
