#pragma once
// The interfaces through which SynthEngine drives its modules. Every module
// is an IModule; a module of the voice section is an IVoiceModule (with the
// port handling of IModulePorts), a module of the effects section an
// IEffectModule; the modules the engine calls in a special way implement
// one of the extensions below. README-modules.md explains the life of a
// module inside the engine.
//
// Threads: Construct runs at engine build (it may allocate). Everything else
// runs on the processor's calling thread, one call at a time, and must not
// allocate, lock or log (except where a method says otherwise).

#include "engine/EngineContext.h"
#include "engine/EngineEvent.h"
#include "engine/SignalPort.h"

namespace Quenmar::Processor
{

/// What every module offers: build, rate, reset, events and settling.
class IModule
{
public:
    virtual ~IModule() = default;

    /// Build: allocate every buffer for context.mVoiceCount (32) voices and set the
    /// values of the given rate. May allocate; called once.
    virtual void Construct(const EngineContext& context) = 0;
    /// Sample-rate event: rate-dependent values only (voices are stopped by the
    /// engine before). The delay and chorus may re-create their lines here.
    virtual void SetSampleRate(float rate) = 0;
    /// Engine reset after all notes off: zero buffers and states (modules
    /// without a reset keep the default).
    virtual void Reset() {}
    /// Engine events addressed to this module (see README-modules.md for the codes each module gets).
    virtual void HandleEvent(int code, const EngineEvent& event) = 0;

    /// Smoothed settings jump to their targets: the engine calls it before
    /// the first block after a build, restore, rate change or state load, so
    /// a new instance starts at its settings instead of gliding from the
    /// construction values. Modules without smoothed settings keep the default.
    virtual void SettleSmoothing() {}
};

/// Port handling of a module that a patch cable can reach: outputs that
/// consumers acquire and release, and inputs that are patched. A module
/// computes its outputs only while one of them is in use.
class IModulePorts
{
public:
    virtual ~IModulePorts() = default;

    /// Whether a patched input currently reads one of this module's outputs.
    virtual bool IsInUse() const = 0;
    /// One block for all voices. Called when in use (and once for every voice module on a
    /// rate change, so a module that is not in use must only do its pending clear then).
    virtual void Process() = 0;
    /// Patching: a consumer takes voice `voice`'s port of output `output`
    /// (single outputs return their one port for every voice). Counts one consumer;
    /// the module becomes in use with a clear pending. Null for an unknown output.
    virtual SignalPort* AcquireOutput(int output, int voice) = 0;
    /// The reverse: one consumer fewer; at 0 the module stops and clears its outputs once.
    virtual void ReleaseOutput(int output, int voice) = 0;
    /// A source's port is patched into input `input` of voice `voice` (modules
    /// without inputs keep the defaults).
    virtual void SetInputPort(int, int, SignalPort*) {}
    virtual void ClearInputPort(int, int) {}
};

/// A module of the voice section: it computes every active voice and keeps
/// each voice's run state.
class IVoiceModule : public IModule, public IModulePorts
{
public:
    /// Active voice count, 1..32: voices from the new count up to the old one stop
    /// (run state 18) and their outputs are zeroed.
    virtual void SetVoiceCount(int count) = 0;
    /// The render loop hands each voice's run state (16 running, 18 stopped)
    /// before the module's block; the module keeps it for that voice (clamped to its count).
    virtual void SetVoiceState(int voice, int runState) = 0;
};

/// A module of the effects section: it works on the mixed stereo signal
/// after the voices, through its own entry (IDelayModule, IChorusModule,
/// IReverbModule), and has no voices.
class IEffectModule : public IModule
{
};

/// Envelope stages that the engine reads.
enum EnvelopeStage : int
{
    kStageAttack = 66,
    kStageDecay = 67,
    kStageSustain = 68,
    kStageRelease = 70,
    kStageIdle = 72,
    kStageStopped = 73,
};

/// The control record shared by both envelopes (message "set parameters").
struct EnvelopeSettings
{
    int mMode = 1;
    float mAttackMs = 0.0f;
    float mSecondStageMs = 0.0f;
    float mDecayMs = 0.0f;
    float mReleaseMs = 0.0f;
    float mPeak = 1.0f;
    float mSustain = 1.0f;
};

class IEnvelopeModule : public IVoiceModule
{
public:
    /// Recompute the coefficients and store the sustain level.
    virtual void SetParameters(const EnvelopeSettings& settings) = 0;
    /// The voice becomes Stopped and its remembered gate is cleared.
    virtual void StopVoice(int voice) = 0;
    /// Invert the voice's remembered gate so that the next block sees an edge.
    virtual void RetriggerVoice(int voice) = 0;
    /// Current stage of a voice (EnvelopeStage).
    virtual int GetStage(int voice) const = 0;
    /// Every voice's stage in one array (kEngineMaxVoices of them, alive as
    /// long as the module), for a caller that reads them all each block; null
    /// when the module has no such array and GetStage must be asked.
    virtual const int* Stages() const { return nullptr; }
    /// The voice's level in the block just rendered (0 for a module without outputs).
    virtual float GetLevel(int) const { return 0.0f; }
};

class IOscillatorModule : public IVoiceModule
{
public:
    /// Per block for every running voice, before Process: base frequency in Hz
    /// (detune × frequency factor × master tune), target width, sync mode and the
    /// control-rate flag of the four audio outputs (the Low-range flag).
    virtual void SetVoiceControl(int voice, float frequency, float width, int syncMode, int controlRate) = 0;
    /// Low-range flag from the pitch event: when it differs, the triangle gain states are zeroed.
    virtual void SetLowRange(int low) = 0;
    /// Saw inversion (0.0 or 1.0), stored when it differs.
    virtual void SetSawInvert(float invert) = 0;
};

class IFilterModule : public IVoiceModule
{
public:
    /// Per block for every running voice, before Process.
    virtual void SetVoiceControl(int voice, float cutoff, float resonance, float notchRatio, int typeCode,
                                 float extra) = 0;
};

class ILfoModule : public IVoiceModule
{
public:
    /// A note starts on the voice: block count and fade level back to 0 (voice clamped to 0..31).
    virtual void RestartVibratoDelay(int voice) = 0;
};

class ISequencerModule : public IVoiceModule
{
public:
    /// All notes off / voice-mode or voice-count change: running flag, clock phase and
    /// the further run flag cleared, clock-high flag set.
    virtual void Stop() = 0;
    /// Current step 0..15 (for the step LEDs).
    virtual int GetCurrentStep() const = 0;
    virtual bool IsSixteenStepMode() const = 0;
    /// The tick flag (set while the gate is on), returned and reset to 0.
    virtual int TakeTickFlag() = 0;
};

class ITrackingModule : public IVoiceModule
{
public:
    /// Stores the unit's 255-point curve (allocates its storage on the first call only).
    virtual void SetCurve(const float* points) = 0;
    virtual float GetPosition() const = 0;
    virtual int IsActive() const = 0;
};

class IDelayModule : public IEffectModule
{
public:
    /// Mono form (chorus off): the input feeds both lines; the echoes are added to left/right.
    virtual void ProcessMono(const float* input, float* left, float* right) = 0;
    /// Stereo form (chorus on): left and right are processed in place.
    virtual void ProcessStereo(float* left, float* right) = 0;
};

class IChorusModule : public IEffectModule
{
public:
    /// Adds the chorus of the mono input to left/right (which hold the dry signal).
    virtual void ProcessInto(float* input, float* left, float* right) = 0;
};

/// The reverb also has an output that a cable can take (source 23).
class IReverbModule : public IEffectModule, public IModulePorts
{
public:
    /// One block of the input into both outputs (output 0 and output 1 = source 23).
    virtual void ProcessInput(const float* input) = 0;
};

} // namespace Quenmar::Processor
