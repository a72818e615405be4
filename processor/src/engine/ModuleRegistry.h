#pragma once
// How modules plug into SynthEngine without the engine naming their classes:
// each module's .cpp registers a factory for its kind at library load
//
//     TARVEX_REGISTER_MODULE(ModuleKind::Noise, NoiseGenerator);
//
// and the engine's build creates one instance per slot from it. A kind with no
// factory gets a silent null module, so the engine runs before every module exists.
//
// Threads: registration runs during static initialisation (or at library load);
// lookup runs at engine build.

#include "engine/IModule.h"

#include <memory>

namespace Quenmar::Processor
{

/// The module kinds and the interface each must implement.
enum class ModuleKind : int
{
    Oscillator,       ///< IOscillatorModule, instances 1..3
    Filter,           ///< IFilterModule
    Envelope,         ///< IEnvelopeModule, instances 1 (ADSR) and 2 (AR)
    Amplifier,        ///< IVoiceModule
    VoltageProcessor, ///< IVoiceModule
    Noise,            ///< IVoiceModule
    Lfo,              ///< ILfoModule
    EnvelopeFollower, ///< IVoiceModule
    RingModulator,    ///< IVoiceModule
    SampleHold,       ///< IVoiceModule
    ElectronicSwitch, ///< IVoiceModule
    Tracking,         ///< ITrackingModule, instances 1..4
    Delay,            ///< IDelayModule
    Chorus,           ///< IChorusModule
    Reverb,           ///< IReverbModule
    Sequencer,        ///< ISequencerModule
    Count
};

using ModuleFactory = std::unique_ptr<IModule> (*)();

class ModuleRegistry
{
public:
    /// Stores the factory of a kind (the last registration wins). Returns true.
    static bool Register(ModuleKind kind, ModuleFactory factory);
    /// The factory of a kind, or null when none is registered.
    static ModuleFactory Find(ModuleKind kind);
};

} // namespace Quenmar::Processor

/// Registers `Class` (default-constructible, implementing the kind's interface) for `kind`.
#define TARVEX_REGISTER_MODULE(kind, Class)                                                                  \
    namespace                                                                                                \
    {                                                                                                        \
    [[maybe_unused]] const bool kTarvexModuleRegistered_##Class =                                            \
        ::Quenmar::Processor::ModuleRegistry::Register(                                                      \
            kind,                                                                                            \
            []() -> std::unique_ptr<::Quenmar::Processor::IModule> { return std::make_unique<Class>(); });   \
    }
