#pragma once
// The input slots that the engine reads itself and the sources that it
// writes itself (the other slots and sources belong to the modules).

namespace Quenmar::Processor
{

/// Input slots the engine reads.
enum EngineSlot : int
{
    kSlotMixerReplacement = 32, ///< replaces a voice's mix when patched
    kSlotMixerAudio1 = 33,
    kSlotMixerAudio2 = 34,
    kSlotMixerLeft = 35,
    kSlotMixerRight = 36,
    kSlotVibrato = 37,
    kSlotReverbInput = 38,
    kSlotGateClock = 69,
    kSlotPortamentoTrigger = 75,
    kSlotKeyboardLatch = 76,
};

/// Sources the engine writes.
enum EngineSourceId : int
{
    kSourceMixerOut1 = 19,
    kSourceMixerOut2 = 20,
    kSourceRightCopy = 21,
    kSourceLeftCopy = 22,
    kSourceExternal = 24,
    kSourcePitch1 = 54,
    kSourcePitch2 = 55,
    kSourceTrigger = 56,
    kSourceGate = 57,
    kSourceVelocity = 58,
    kSourcePressure = 59,
    kSourceModWheel = 60,
    kSourceBend = 61,
    kSourceHold = 62,
};

} // namespace Quenmar::Processor
