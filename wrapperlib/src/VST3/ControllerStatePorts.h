#pragma once

// What the plug-in state (ControllerState) reaches outside itself: the
// parameters, the macro mappings, the messages and the services through
// interfaces their owners implement, the descriptions and the services
// through the ones they already offer the MIDI side, and the instance for its
// host family, the VST3 base's component handler, its MIDI configuration
// base and the hooks products and tests override. Tests give fakes.

#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/EngineSwapControl.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Quenmar::WrapperLib
{

class BaseParameter;

/// The instance's side the state uses.
class IStateHost
{
public:
    virtual bool IsStandaloneHost() const = 0;
    /// The host wraps the plug-in as an Audio Unit.
    virtual bool IsAuWrapperHost() const = 0;
    /// initialize ran and terminate did not.
    virtual bool IsInitialized() const = 0;
    /// Asks the host (through the VST3 base's component handler, when it has one) to reread what flags name.
    virtual void RestartComponent(Steinberg::int32 flags) = 0;
    /// Controllers take the next values over afresh (the instance's MIDI configuration).
    virtual void ResetControllerTakeover() = 0;
    // The hooks a product or a test overrides.
    virtual bool GetMidiConfigStateText(std::string& text, bool& modified) const = 0;
    virtual bool ImportMidiConfigStateText(const std::string& text) = 0;
    virtual void ReselectCurrentMidiConfig() = 0;
    virtual void SelectControllerByName(const std::string& name) = 0;

protected:
    ~IStateHost() = default;
};

/// The parameters as the state reads and sends them.
class IStateParams
{
public:
    virtual std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const = 0;
    /// A data parameter's bytes (null and 0 for none).
    virtual ParamBytes GetParamData(ParamId id) const = 0;
    virtual BaseParameter* FindParamInterface(ParamId id) const = 0;
    virtual const ParamDescriptor& GetDescriptor(ParamId id) const = 0;
    /// Sends a value to the engines as an edit would.
    virtual void SendParamToProcessor(ParamId id, const ParamValue& value) = 0;
    virtual bool SetParamValueIfChanged(int origin, ParamId id, const ParamValue& value) = 0;

protected:
    ~IStateParams() = default;
};

/// The macro mappings' part in a restore: held back while a state is applied, then read.
class IStateMappings
{
public:
    virtual void SetRestoringState(bool on) = 0;
    virtual void LoadSlotMappings(uint32_t part) = 0;

protected:
    ~IStateMappings() = default;
};

/// The messages the state hands to the message thread.
class IStateMessages
{
public:
    /// Off the message thread, posts the application of the last state read; false when it must
    /// be applied here (on the message thread, or before the listener exists).
    virtual bool PostApplyRestoredState() = 0;
    /// Tells the slots' listeners again of their values (kind: which listeners).
    virtual int RenotifySlots(uint32_t slot, int kind, const std::function<int()>& completion) = 0;

protected:
    ~IStateMessages() = default;
};

/// The service the state asks which host application runs it.
class IStateServices
{
public:
    /// The host application is FL Studio (whose wrapper sends a component state of its own).
    virtual bool IsFlStudioApplication() const = 0;

protected:
    ~IStateServices() = default;
};

/// What ControllerState is given at construction.
struct StatePorts
{
    IStateHost& mHost;
    IStateParams& mParams;
    IStateMappings& mMappings;
    IStateMessages& mMessages;
    /// The preset manager, the hardware manager and the selected controller's name.
    IMidiServices& mServices;
    IStateServices& mHostApplication;
    /// The working folder of the debug dumps.
    const IInstrumentDescriptions& mDescriptions;
    EngineSwapControl::SlotBank& mSlots;
    /// Raised once a host's state was read.
    std::atomic<bool>& mStateReceived;
    /// Raised while a state is applied.
    std::atomic<bool>& mSettingState;
};

} // namespace Quenmar::WrapperLib
