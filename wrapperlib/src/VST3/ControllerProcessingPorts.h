#pragma once

// The narrow interfaces through which the audio path of an instance
// (ControllerProcessing) reaches what lies outside it. Each is implemented by
// the collaborator that owns what it offers: the VST3 processor side of the
// instance (BaseController), the parameters (ControllerParams), the slots'
// parameter contexts (ControllerDescriptions), the preset browser
// (ControllerServices) and the message thread (ControllerMessages). Tests give
// fakes.

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Quenmar::WrapperLib
{

class IEngineHost;
struct SlotData;

/// The instance's VST3 processor base: its buses, its stored set-up, the
/// host it runs in, the component handler and the product's hooks.
class IProcessingHost
{
public:
    /// The VST3 base keeps the set-up; kResultFalse for a sample size it cannot process.
    virtual Steinberg::tresult StoreProcessSetup(const Steinberg::Vst::ProcessSetup& setup) = 0;
    virtual void AddAudioInput(const Steinberg::Vst::TChar* name,
                               Steinberg::Vst::SpeakerArrangement arrangement,
                               Steinberg::Vst::BusType busType) = 0;
    virtual void AddAudioOutput(const Steinberg::Vst::TChar* name,
                                Steinberg::Vst::SpeakerArrangement arrangement) = 0;
    virtual void AddEventInput(const Steinberg::Vst::TChar* name, Steinberg::int32 channels) = 0;
    virtual void AddEventOutput(const Steinberg::Vst::TChar* name, Steinberg::int32 channels) = 0;
    /// The host-visible parameters' count (the block slicer's room for their changes).
    virtual Steinberg::int32 GetHostParameterCount() = 0;
    /// Any thread: initialize has finished (acquire).
    virtual bool IsInitialized() const = 0;
    virtual bool IsStandaloneHost() const = 0;
    virtual bool IsVst2WrapperHost() const = 0;
    virtual bool IsAAXShimHost() const = 0;
    /// The engine host initialize binds (the product's, or a test's double).
    virtual std::unique_ptr<IEngineHost> CreateEngineHost() = 0;
    /// Whether the product plays a demo-song stream.
    virtual bool UsesUrlAudioStreamer() const = 0;
    /// Asks the host, through the component handler, to read again what the flags name.
    virtual void RestartComponent(Steinberg::int32 flags) = 0;

protected:
    ~IProcessingHost() = default;
};

/// The parameters as the audio path reads and sets them.
class IProcessingParams
{
public:
    virtual std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const = 0;
    virtual std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const = 0;
    virtual float GetParamFloatValue(ParamId id) const = 0;
    virtual bool SetParamValue(int origin, ParamId id, const ParamValue& value) = 0;

protected:
    ~IProcessingParams() = default;
};

/// A slot's parameter context (in the selected bank).
class IProcessingSlotContexts
{
public:
    virtual SlotData GetSlotParamContext(uint32_t slot) = 0;

protected:
    ~IProcessingSlotContexts() = default;
};

/// The preset browser, started when the host activates the instance.
class IProcessingPresets
{
public:
    virtual void StartPresetBrowser() = 0;

protected:
    ~IProcessingPresets() = default;
};

/// The message thread: posted messages and the listener's timers.
class IProcessingMessages
{
public:
    /// Any thread.
    virtual void PostToMessageThread(int kind, int argument, float value) = 0;
    virtual void SwitchTimer(int timerId, bool start, int periodMs) = 0;

protected:
    ~IProcessingMessages() = default;
};

} // namespace Quenmar::WrapperLib
