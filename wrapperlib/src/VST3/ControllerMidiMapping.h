#pragma once

#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"

namespace Quenmar::WrapperLib
{

/// MIDI from the host: the host's MIDI mapping to controller helper
/// parameters, host values of regular and helper parameters, program changes
/// and RPN/NRPN messages, MIDI learn and the assignment model's operations.
///
/// Threads: the message thread (or a host thread holding its lock), except
/// the assignment view the engine host reads on the audio thread.
class ControllerMidiMapping : public IMidiLearnParams
{
public:
    /// What the mapping works on and with: the assignment model (the
    /// instance), the instance's MIDI state beside it and the MIDI channel
    /// filter ("MIDI Channel": 0 for every channel, else channel + 1).
    struct Ports
    {
        JuceQuenmarLib::IMidiAssignmentManager& mModel;
        MidiFrontEnd& mFrontEnd;
        IParamAccess& mParams;
        IInstrumentDescriptions& mDescriptions;
        IMidiServices& mServices;
        IMidiHost& mHost;
        const int& mMidiChannelIndex;
    };

    explicit ControllerMidiMapping(const Ports& ports);
    ControllerMidiMapping(const ControllerMidiMapping&) = delete;
    ControllerMidiMapping& operator=(const ControllerMidiMapping&) = delete;

    /// The engine host's view of the assignments (audio thread).
    WrapperLib::IEngineMidiAssignments* GetEngineMidiAssignments();
    JuceQuenmarLib::MidiHostMappingSettings GetMidiHostMappingSettings() const;
    bool IsRefusedByMultiInstrumentHost(int32_t controller, int32_t channel) const;
    /// IMidiMapping: the controller helper (or declared parameter) of a host controller. Host UI thread.
    Steinberg::tresult getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                   Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                   Steinberg::Vst::ParamID& id);
    void StoreHelperValue(ParamId tag, float value);
    /// IEditController: a value from the host (automation, the host's generic editor); MIDI controller
    /// helpers go on to SetHelperParamFromHost. The message thread or a host thread (takes the access lock).
    Steinberg::tresult setParamNormalized(Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue value);
    Steinberg::tresult SetRegularParamFromHost(ParamId tag, float value);
    /// A host value of a MIDI controller helper parameter (from setParamNormalized).
    Steinberg::tresult SetHelperParamFromHost(ParamId tag, int32_t controller, int32_t channel, float value);
    void RequestPresetBrowser(MidiFrontEnd::BrowserRequest request, int32_t index);
    /// True when id is a program-change parameter whose change was taken (channel filter passed).
    bool SelectPresetFromProgramChange(ParamId id, float value, int32_t channelIndex);
    /// The parameter and normalized value of a complete RPN/NRPN message; false when none is assigned.
    bool HandleRpnNrpn(int32_t& id, float& value, const JuceQuenmarLib::RpnMessage& message);
    /// The parameter assigned to (controller, channel) in the current or controller configuration; -1 for
    /// none.
    int32_t GetMidiConfigValue(int32_t controller, int32_t channel, bool fallback) const;
    /// The parameter selected for learning (-1: none). Throws std::out_of_range without the selection
    /// parameter.
    int32_t MIDICCAssignmentParamChanged() const;
    void ClearSelectedParameterForMidiLearn();
    /// The learn parameters are the learn state's face to the host and the
    /// views: a change of either (from the host, a preset, the mapping mode or
    /// this controller) moves the state.
    void OnLearnParamChanged(ParamId id, const ParamValue& value) override;
    /// The editor's choice of a parameter to learn (or unlearn, or toggle learn mode with).
    void SetLastSelectedParameterId(int32_t id, bool unassign, bool toggleMode);
    bool IsChannelPressure(int32_t controller) const;
    bool IsPitchBend(int32_t controller) const;
    bool IsMidiLearnActive() const;
    void SetMidiLearnActive(bool active);
    int32_t GetMidiLearnParamId() const;
    void SetMidiLearnParamId(int32_t paramId, bool fallback);
    int32_t GetMidiLearnActiveParamId() const;
    int32_t GetAssignmentNotificationParamId() const;
    std::string GetParamName(int32_t paramId) const;
    void DeleteMIDIConfig(const JuceQuenmarLib::MidiConfigKey& key);
    /// After the listeners, the controller-number actions of the current controller definition
    /// take the changed assignments (all of them, or the one controller number).
    void NotifyMIDIConfigChanged();
    void NotifyAssignmentChanged(int32_t paramId, int32_t controller, int32_t channel, float min, float max,
                                 bool fallback);
    void SetRelative(bool relative, int32_t controller, int32_t channel, bool fallback);
    void SetMinMax(float min, float max, int32_t controller, int32_t channel, bool fallback);
    void SetEditable(bool value, int32_t controller, int32_t channel, bool fallback);
    /// Also announces the change ("ParamIdMidiAssignmentChanged") and, with notifyHost, asks the host to
    /// read the MIDI mapping again.
    bool SetMIDICCAssigned(int32_t paramId, int32_t controller, int32_t channel, bool fallback,
                           bool notifyHost);
    /// The MIDI configuration as the state keeps it (none until the MIDI model is attached).
    bool GetMidiConfigStateText(std::string& text, bool& modified) const;
    bool ImportMidiConfigStateText(const std::string& text);
    void ReselectCurrentMidiConfig();

private:
    /// Every controller number (UpdateCCActionsFromAssignments' -1).
    static constexpr int32_t kAllControllers = -1;
    void RefreshControllerNumberActions(int32_t controller);

    Ports mPorts;
    JuceQuenmarLib::IMidiAssignmentManager& mModel;
    MidiFrontEnd& mFrontEnd;
    IParamAccess& mParams;
};

} // namespace Quenmar::WrapperLib
