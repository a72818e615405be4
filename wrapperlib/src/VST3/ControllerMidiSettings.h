#pragma once

#include "wrapperlib/src/VST3/ControllerLifecyclePorts.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/ControllerMessagesPorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"

namespace Quenmar::WrapperLib
{

/// The MIDI settings of the instance: the MPE settings and the host's MIDI
/// mapping, the MIDI channel, the controllers file and the controller selection.
///
/// Threads: the message thread (or a host thread holding its lock).
class ControllerMidiSettings : public ILifecycleMidiSettings,
                               public IControllerPortOpening,
                               public IMessagesMidiSettings
{
public:
    /// What the settings work on and with: the assignment model (the
    /// instance), the instance's MIDI state beside it, the learn parameters'
    /// reactions and the MIDI channel filter they set ("MIDI Channel": 0 for
    /// every channel, else channel + 1).
    struct Ports
    {
        JuceQuenmarLib::MidiConfigManager& mModel;
        MidiFrontEnd& mFrontEnd;
        IParamAccess& mParams;
        IInstrumentDescriptions& mDescriptions;
        IMidiServices& mServices;
        IMidiHost& mHost;
        IMidiStandalone& mStandalone;
        IMidiBrowsingKeys& mBrowsingKeys;
        IMidiLearnParams& mLearn;
        int& mMidiChannelIndex;
    };

    explicit ControllerMidiSettings(const Ports& ports);
    ControllerMidiSettings(const ControllerMidiSettings&) = delete;
    ControllerMidiSettings& operator=(const ControllerMidiSettings&) = delete;

    std::string SharedControllerFile() const;
    /// The controller names of the controllers file (with its included and shared files).
    std::vector<std::string> ReadMidiControllerNames() const override;
    void LoadOutputControllers();
    /// Reads the MPE settings from their parameters; true when one changed.
    bool SyncMidiSettingsFromParams();
    void InitializeMidiAssignment() override;
    /// The parameter a MIDI configuration of the controller assigns to a controller number; -1 for none.
    int32_t GetAssignedParamForController(const std::string& controllerName, int controller) const;
    /// The reactions to "MIDI Assign", "MIDI Controller", the pick-up mode, the MPE settings and the
    /// MIDI channel. False while learn mode holds every other reaction back: only "MIDI Assign" and
    /// "MIDI Controller" act then.
    bool OnMidiReservedParamChanged(ParamId id, const ParamValue& value, int origin) override;
    void OnMidiControllerChanged(ParamId id, const ParamValue& value, int origin);
    /// The output MIDI manager selects the named controller (its port, when it has one to open).
    void OpenControllerPort(const std::string& name) override;
    /// The named controller's definition flags that steer the preset browser's walk.
    void ApplyBrowsingFlags(const std::string& name);
    /// Records the use of a MIDI feature in the preset manager's usage statistics (nothing without one).
    void ReportUsageEvent(const std::string& category, const std::string& event, int revision);

private:
    Ports mPorts;
    JuceQuenmarLib::MidiConfigManager& mModel;
    MidiFrontEnd& mFrontEnd;
    IParamAccess& mParams;
};

} // namespace Quenmar::WrapperLib
