#pragma once

// The MIDI assignment manager as the views and the plug-in front end see it:
// the configuration model (MidiConfigManager) plus the operations that only
// the plug-in controller can answer (learn mode, parameter names). The
// plug-in's controller derives from it, so one manager lives per instance.
// Message thread only, except where MidiConfigManager says otherwise.

#include "Midi/MidiConfigManager.h"

#include "singleton/CSingleton.h"

#include <string>

namespace Quenmar::JuceQuenmarLib
{

class IMidiAssignmentManager : public MidiConfigManager
{
public:
    ~IMidiAssignmentManager() override = default;

    virtual bool IsChannelPressure(int32_t controller) const = 0;
    virtual bool IsPitchBend(int32_t controller) const = 0;
    /// Whether the front end's helper-parameter layout matches the tables:
    /// true only for 16 channels of 130 controllers.
    virtual bool CheckAssignmentLimits(int32_t nbChannels, int32_t controllersPerChannel) const;
    virtual bool IsMidiLearnActive() const = 0;
    virtual void SetMidiLearnActive(bool active) = 0;
    /// The parameter waiting for MIDI learn, or -1.
    virtual int32_t GetMidiLearnParamId() const = 0;
    virtual void SetMidiLearnParamId(int32_t paramId, bool fallback) = 0;
    /// The parameter that holds the learn on/off state, or -1.
    virtual int32_t GetMidiLearnActiveParamId() const = 0;
    /// The data parameter that announces assignments, or -1.
    virtual int32_t GetAssignmentNotificationParamId() const = 0;
    virtual std::string GetParamName(int32_t paramId) const = 0;

    /// MIDI learn of one incoming controller (message thread, before the
    /// value is applied): while learn is active, the parameter waiting for it
    /// takes (controller, channel) in the current configuration, and the
    /// parameter that had the slot loses its controllers. True when an
    /// assignment was made.
    virtual bool LearnMidiController(int32_t controller, int32_t channel);
};

/// The host-side answers for user interfaces built without a plug-in
/// controller: nothing is learned and no parameter has a name. One per
/// loaded library.
class BasicMidiAssignmentManager : public IMidiAssignmentManager,
                                   public CSingleton<BasicMidiAssignmentManager>
{
public:
    bool IsChannelPressure(int32_t controller) const override { return false; }
    bool IsPitchBend(int32_t controller) const override { return false; }
    bool IsMidiLearnActive() const override { return false; }
    void SetMidiLearnActive(bool active) override {}
    int32_t GetMidiLearnParamId() const override { return -1; }
    void SetMidiLearnParamId(int32_t paramId, bool fallback) override {}
    int32_t GetMidiLearnActiveParamId() const override { return -1; }
    int32_t GetAssignmentNotificationParamId() const override { return -1; }
    std::string GetParamName(int32_t paramId) const override { return {}; }
};

} // namespace Quenmar::JuceQuenmarLib
