#pragma once

// Fakes of what the MIDI mapping and the MIDI settings reach outside them:
// the parameters, the descriptions, the services, the host, the standalone
// link and the keys, each recording what it is asked. The assignment model
// is a real one that answers the instance's part of the interface as the
// instance does: by asking the mapping.

#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/VST3/ControllerMidiMapping.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"

#include "Midi/IMidiAssignmentManager.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

/// The items of a MIDI channel parameter: "All" and the 16 channels.
inline std::vector<std::string> ChannelItems()
{
    std::vector<std::string> items{"All"};
    for (int channel = 1; channel <= 16; ++channel)
        items.push_back(std::to_string(channel));
    return items;
}

/// One SetParamValue the MIDI side made.
struct ParamEdit
{
    int mOrigin = 0;
    ParamId mId = 0;
    ParamValue mValue;
};

/// Parameters by id, with the reserved tables as index-to-id maps.
class FakeMidiParams : public IParamAccess
{
public:
    /// A parameter with its list of texts (none for a continuous one).
    ParamId Add(ParamId id, const std::vector<std::string>& items = {})
    {
        mItems[id] = items;
        mDescriptors[id].mName = "param " + std::to_string(id);
        mParams[id] = std::make_unique<InternalParam>(id, mDescriptors[id].mName, !items.empty(), &mItems[id],
                                                      "", 0.0f, &mNotifier);
        return id;
    }
    /// A reserved internal parameter of slot 0 (index of the internal table).
    ParamId AddInternal(uint32_t index, const std::vector<std::string>& items = {})
    {
        const ParamId id = kInternalParamBit | (0x100 + index);
        mInternal[index] = id;
        return Add(id, items);
    }
    /// A reserved parameter of the general table.
    ParamId AddGeneral(uint32_t index, ParamId id, const std::vector<std::string>& items = {})
    {
        mGeneral[index] = id;
        return Add(id, items);
    }

    std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t) const override
    {
        return Find(mGeneral, index);
    }
    std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t) const override
    {
        return Find(mInternal, index);
    }
    std::optional<ParamId> GetReservedVstParamId(uint32_t index, uint32_t) const override
    {
        return Find(mVst, index);
    }
    const ParamInterface& GetReservedInternalParamInterface(uint32_t index, uint32_t) const override
    {
        return *mParams.at(mInternal.at(index));
    }
    const ParamDescriptor& GetDescriptor(ParamId id) const override { return mDescriptors[id]; }
    BaseParameter* FindParamInterface(ParamId id) const override
    {
        const auto found = mParams.find(id);
        return found == mParams.end() ? nullptr : found->second.get();
    }
    const ParamInterface& GetParamInterface(ParamId id) const override { return *mParams.at(id); }
    VstParam* FindLiveVstParam(ParamId) const override { return nullptr; }
    bool GetParamValue(ParamId id, ParamValue& value) const override
    {
        const BaseParameter* parameter = FindParamInterface(id);
        if (parameter != nullptr)
            value = parameter->GetValue();
        return parameter != nullptr;
    }
    float GetParamFloatValue(ParamId id) const override { return mParams.at(id)->GetValue().GetFloat(); }
    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override
    {
        mEdits.push_back({origin, id, value});
        if (BaseParameter* parameter = FindParamInterface(id))
            parameter->SetValue(ParamValue(value), origin, NotifyMode::Never);
        return true;
    }
    const ParamInterface& AddParamListener(ParamId id, IParamListener*, bool) override
    {
        return *mParams.at(id);
    }
    int32_t GetAutomatedParamId() const override { return -1; }
    int32_t GetOpenHostGesture() const override { return -1; }

    /// The edits of one parameter, in order.
    std::vector<ParamEdit> EditsOf(ParamId id) const
    {
        std::vector<ParamEdit> edits;
        for (const ParamEdit& edit : mEdits)
            if (edit.mId == id)
                edits.push_back(edit);
        return edits;
    }

    std::vector<ParamEdit> mEdits;
    mutable std::map<ParamId, ParamDescriptor> mDescriptors;
    std::map<uint32_t, ParamId> mInternal;
    std::map<uint32_t, ParamId> mVst;
    std::map<uint32_t, ParamId> mGeneral;

private:
    static std::optional<ParamId> Find(const std::map<uint32_t, ParamId>& table, uint32_t index)
    {
        const auto found = table.find(index);
        return found == table.end() ? std::nullopt : std::optional<ParamId>(found->second);
    }

    ParameterNotifier mNotifier;
    std::map<ParamId, std::vector<std::string>> mItems;
    std::map<ParamId, std::unique_ptr<InternalParam>> mParams;
};

class FakeMidiDescriptions : public IInstrumentDescriptions
{
public:
    const InstrumentParamDesc* GetMainInstrumentParamDesc() const override { return nullptr; }
    uint32_t GetMainInstrumentId() const override { return 5; }
    uint32_t GetFirstSlotInstrumentId() const override { return 5; }
    std::string GetInstrumentName(uint32_t, bool) const override { return "Instrument"; }
    bool IsPlainVst3Host() const override { return mPlainVst3; }
    std::string WorkingFolder() const override { return {}; }
    const std::string& GetParamXML() const override { return mNoFile; }
    const std::string& GetControllersPrefMidiXML() const override { return mNoFile; }
    bool GetSlotSetting(const std::string& key, std::string& value, uint32_t) const override
    {
        const auto found = mSettings.find(key);
        if (found == mSettings.end())
            return false;
        value = found->second;
        return true;
    }
    void SetFirstSlotSetting(const std::string& key, const std::string& value) override
    {
        mSettings[key] = value;
    }

    bool mPlainVst3 = true;
    std::map<std::string, std::string> mSettings;

private:
    const std::string mNoFile;
};

/// No preset manager and no output managers: the MIDI side works without them.
class FakeMidiServices : public IMidiServices
{
public:
    JuceQuenmarLib::PresetManager* GetMidiPresetManager() const override { return nullptr; }
    OutputMidiManager* GetMidiOutputManager() const override { return nullptr; }
    OutputHWManager* GetMidiHardwareManager() const override { return nullptr; }
    void SetCurrentControllerName(const std::string& name) override { mControllerName = name; }
    void SendDisplayReleaseText() override {}
    void SetControllerLockState(int) override {}

    std::string mControllerName;
};

class FakeMidiHost : public IMidiHost
{
public:
    void RestartMidiMapping() override { ++mRestarts; }
    int GetHostKind() const override { return mHostKind; }
    void PostHideSlotTooltips() override { ++mTooltipHides; }
    void OfferPortRetry(const std::string& name) override { mRetries.push_back(name); }
    void OpenPresetBrowser() override { ++mBrowserOpenings; }
    void ReportUsageEvent(const std::string& category, const std::string& event, int) override
    {
        mUsageEvents.push_back(category + "/" + event);
    }

    int mHostKind = 0;
    int mBrowserOpenings = 0;
    int mRestarts = 0;
    int mTooltipHides = 0;
    std::vector<std::string> mRetries;
    std::vector<std::string> mUsageEvents;
};

class FakeMidiStandalone : public IMidiStandalone
{
public:
    void OpenControllerPortsInStandalone() override { ++mOpened; }

    int mOpened = 0;
};

class FakeMidiBrowsingKeys : public IMidiBrowsingKeys
{
public:
    bool IsShiftHeld() const override { return false; }
};

/// The assignment model, whose instance-side answers come from the mapping
/// (the instance forwards them to its mapping the same way).
class MappingModel : public JuceQuenmarLib::IMidiAssignmentManager
{
public:
    ControllerMidiMapping* mMapping = nullptr;

    bool IsChannelPressure(int32_t controller) const override
    {
        return mMapping->IsChannelPressure(controller);
    }
    bool IsPitchBend(int32_t controller) const override { return mMapping->IsPitchBend(controller); }
    bool IsMidiLearnActive() const override { return mMapping->IsMidiLearnActive(); }
    void SetMidiLearnActive(bool active) override { mMapping->SetMidiLearnActive(active); }
    int32_t GetMidiLearnParamId() const override { return mMapping->GetMidiLearnParamId(); }
    void SetMidiLearnParamId(int32_t paramId, bool fallback) override
    {
        mMapping->SetMidiLearnParamId(paramId, fallback);
    }
    int32_t GetMidiLearnActiveParamId() const override { return mMapping->GetMidiLearnActiveParamId(); }
    int32_t GetAssignmentNotificationParamId() const override
    {
        return mMapping->GetAssignmentNotificationParamId();
    }
    std::string GetParamName(int32_t paramId) const override { return mMapping->GetParamName(paramId); }
    bool SetMIDICCAssigned(int32_t paramId, int32_t controller, int32_t channel, bool fallback,
                           bool notifyHost) override
    {
        return mMapping->SetMIDICCAssigned(paramId, controller, channel, fallback, notifyHost);
    }
    void NotifyAssignmentChanged(int32_t paramId, int32_t controller, int32_t channel, float min, float max,
                                 bool fallback) override
    {
        mMapping->NotifyAssignmentChanged(paramId, controller, channel, min, max, fallback);
    }
};

} // namespace Quenmar::WrapperLib::Testing
