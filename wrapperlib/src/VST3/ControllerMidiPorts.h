#pragma once

// The narrow interfaces through which the MIDI side of an instance
// (ControllerMidiMapping, ControllerMidiSettings) reaches what lies outside
// it. Each is implemented by the collaborator that owns what it offers: the
// parameters (ControllerParams), the description files (ControllerDescriptions),
// the preset manager and the output managers (ControllerServices), the VST3
// host's side of the instance (BaseController) and the learn parameters
// (ControllerMidiMapping), the standalone link (ControllerStandalone) and the
// hardware browsing's keys (ControllerHardwareBrowsing). Tests give fakes.

#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{
class PresetManager;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

class BaseParameter;
class IParamListener;
class InstrumentParamDesc;
class OutputHWManager;
class OutputMidiManager;
class ParamInterface;
class VstParam;

/// The instance's parameters as its collaborators find, read, set and listen to them.
class IParamAccess
{
public:
    virtual std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const = 0;
    virtual std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const = 0;
    virtual std::optional<ParamId> GetReservedVstParamId(uint32_t index, uint32_t slot) const = 0;
    /// Throws std::out_of_range when the instrument has no such parameter.
    virtual const ParamInterface& GetReservedInternalParamInterface(uint32_t index, uint32_t slot) const = 0;
    virtual const ParamDescriptor& GetDescriptor(ParamId id) const = 0;
    virtual BaseParameter* FindParamInterface(ParamId id) const = 0;
    virtual const ParamInterface& GetParamInterface(ParamId id) const = 0;
    /// The host-visible parameter of slot 0 in the live bank, or null.
    virtual VstParam* FindLiveVstParam(ParamId id) const = 0;
    virtual bool GetParamValue(ParamId id, ParamValue& value) const = 0;
    virtual float GetParamFloatValue(ParamId id) const = 0;
    virtual bool SetParamValue(int origin, ParamId id, const ParamValue& value) = 0;
    virtual const ParamInterface& AddParamListener(ParamId id, IParamListener* listener, bool pending) = 0;
    /// The parameter the host automates (-1: none).
    virtual int32_t GetAutomatedParamId() const = 0;
    /// The parameter under a host gesture (-1: none).
    virtual int32_t GetOpenHostGesture() const = 0;

protected:
    ~IParamAccess() = default;
};

/// The instruments, the description files and the first slot's settings the collaborators read.
class IInstrumentDescriptions
{
public:
    virtual const InstrumentParamDesc* GetMainInstrumentParamDesc() const = 0;
    virtual uint32_t GetMainInstrumentId() const = 0;
    /// The instrument slot 0 holds.
    virtual uint32_t GetFirstSlotInstrumentId() const = 0;
    virtual std::string GetInstrumentName(uint32_t instrumentId, bool withVersion) const = 0;
    /// A VST3 host that is not a wrapper of another format.
    virtual bool IsPlainVst3Host() const = 0;
    /// The instance's working folder ("" without one).
    virtual std::string WorkingFolder() const = 0;
    /// The parameter description file and the MIDI controllers file ("" without one).
    virtual const std::string& GetParamXML() const = 0;
    virtual const std::string& GetControllersPrefMidiXML() const = 0;
    virtual bool GetSlotSetting(const std::string& key, std::string& value, uint32_t slot) const = 0;
    virtual void SetFirstSlotSetting(const std::string& key, const std::string& value) = 0;

protected:
    ~IInstrumentDescriptions() = default;
};

/// The preset manager and the output managers (each may be missing).
class IMidiServices
{
public:
    virtual JuceQuenmarLib::PresetManager* GetMidiPresetManager() const = 0;
    virtual OutputMidiManager* GetMidiOutputManager() const = 0;
    virtual OutputHWManager* GetMidiHardwareManager() const = 0;
    /// The output MIDI manager selected the named controller.
    virtual void SetCurrentControllerName(const std::string& name) = 0;
    /// The leaving controller's screens say goodbye.
    virtual void SendDisplayReleaseText() = 0;
    /// The connected keyboard's port state (the "MIDI Controller Lock" shown).
    virtual void SetControllerLockState(int state) = 0;

protected:
    ~IMidiServices() = default;
};

/// The instance itself: its side towards the VST3 host, its editor and its usage statistics.
class IMidiHost
{
public:
    /// Asks the host to read the MIDI mapping again (nothing without a component handler).
    virtual void RestartMidiMapping() = 0;
    /// A HostKinds::HostKind.
    virtual int GetHostKind() const = 0;
    /// The slots' tooltips go (posted to the message thread).
    virtual void PostHideSlotTooltips() = 0;
    /// The editor offers another try at the named controller's port.
    virtual void OfferPortRetry(const std::string& controllerName) = 0;
    /// The editor opens its preset browser panel when it is closed (nothing without an editor).
    virtual void OpenPresetBrowser() = 0;
    /// Records the use of a MIDI feature (a product may count it its own way).
    virtual void ReportUsageEvent(const std::string& category, const std::string& event, int revision) = 0;

protected:
    ~IMidiHost() = default;
};

/// The standalone application's link.
class IMidiStandalone
{
public:
    /// With a standalone application listening, it opens the current controller's ports.
    virtual void OpenControllerPortsInStandalone() = 0;

protected:
    ~IMidiStandalone() = default;
};

/// The keyboard's modifier keys as the hardware browsing reads them.
class IMidiBrowsingKeys
{
public:
    virtual bool IsShiftHeld() const = 0;

protected:
    ~IMidiBrowsingKeys() = default;
};

/// The learn parameters' reactions ("MIDI Assign" and the selection for assignment).
class IMidiLearnParams
{
public:
    virtual void OnLearnParamChanged(ParamId id, const ParamValue& value) = 0;

protected:
    ~IMidiLearnParams() = default;
};

} // namespace Quenmar::WrapperLib
