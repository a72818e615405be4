#pragma once

#include "Midi/IMidiAssignmentManager.h"
#include "Midi/MidiLog.h"
#include "basictools/tests/ObservedLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <string>
#include <vector>

namespace MidiTest
{

using namespace Quenmar::JuceQuenmarLib;

/// Collects every message of the MIDI code while it lives.
using LogCapture = Quenmar::Testing::ObservedLogCapture<MidiLog::Channel>;

/// A fresh temporary folder, removed afterwards, that names the files in it.
class TempFolder : public Quenmar::Testing::TempFolder
{
public:
    std::string File(const std::string& name) const { return (Path() / name).string(); }
};

inline std::string ReadFile(const std::string& path)
{
    return Quenmar::Testing::ReadWholeFile(path);
}

/// Records every notification of the model.
class RecordingListener : public MidiConfigManager::IListener
{
public:
    struct Assignment
    {
        int32_t mParamId;
        int32_t mController;
        int32_t mChannel;
        float mMin;
        float mMax;
        bool mFallback;
    };

    void OnMIDIConfigChanged() override { ++mConfigChanged; }
    void OnLearnParamChanged(int32_t paramId, bool fallback) override { mLearnParams.push_back(paramId); }
    void OnAssignmentChanged(int32_t paramId, int32_t controller, int32_t channel, float min, float max,
                             bool fallback) override
    {
        mAssignments.push_back({paramId, controller, channel, min, max, fallback});
    }
    void OnMinMaxChanged(int32_t controller, int32_t channel, float min, float max, bool fallback) override
    {
        ++mMinMaxChanged;
    }
    void OnRelativeChanged(int32_t controller, bool fallback) override { ++mRelativeChanged; }
    void OnFallbackConfigChanged() override { ++mFallbackChanged; }

    int mConfigChanged = 0;
    int mMinMaxChanged = 0;
    int mRelativeChanged = 0;
    int mFallbackChanged = 0;
    std::vector<int32_t> mLearnParams;
    std::vector<Assignment> mAssignments;
};

/// A front end in miniature: learn mode and the parameter waiting for it,
/// kept in the model's learn state as the plug-in's controller keeps them.
class TestAssignmentManager : public IMidiAssignmentManager
{
public:
    bool IsChannelPressure(int32_t controller) const override { return controller == 128; }
    bool IsPitchBend(int32_t controller) const override { return controller == 129; }
    bool CheckAssignmentLimits(int32_t nbChannels, int32_t controllersPerChannel) const override
    {
        return nbChannels == 16 && controllersPerChannel == 130;
    }
    bool IsMidiLearnActive() const override { return GetLearnState().IsActive(); }
    void SetMidiLearnActive(bool active) override { SetLearnStateActive(active); }
    int32_t GetMidiLearnParamId() const override { return GetLearnState().GetParamId(); }
    void SetMidiLearnParamId(int32_t paramId, bool fallback) override
    {
        ArmLearnState(paramId);
        NotifyLearnParamChanged(paramId, fallback);
    }
    int32_t GetMidiLearnActiveParamId() const override { return -1; }
    int32_t GetAssignmentNotificationParamId() const override { return -1; }
    std::string GetParamName(int32_t paramId) const override { return "Param " + std::to_string(paramId); }

    bool SetMIDICCAssigned(int32_t paramId, int32_t controller, int32_t channel, bool fallback,
                           bool notifyHost) override
    {
        mHostNotices += notifyHost ? 1 : 0;
        return IMidiAssignmentManager::SetMIDICCAssigned(paramId, controller, channel, fallback, notifyHost);
    }

    /// Makes a user configuration with the given CC assignments current.
    void UseConfig(const MidiAssignmentConfig& config)
    {
        AddOrReplaceMIDIConfig(config.GetKey(), config, false);
        SetCurrentMidiConfigName(config.GetKey());
    }
    void UseFallback(const MidiAssignmentConfig& config)
    {
        MidiAssignmentConfig stored = config;
        stored.SetFactory(true);
        AddOrReplaceMIDIConfig(stored.GetKey(), stored, true);
        SetCurrentFallbackMidiConfigName(stored.GetName());
    }

    int mHostNotices = 0;
};

inline MidiAssignmentConfig NamedConfig(const std::string& name, bool factory = false, bool readonly = false)
{
    MidiAssignmentConfig config;
    config.SetName(name, factory);
    config.SetReadonly(readonly);
    return config;
}

} // namespace MidiTest
