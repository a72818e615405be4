#pragma once

#include "wrapperlib/src/VST3/ControllerSlotsPorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/ControllerMessagesPorts.h"
#include "wrapperlib/src/VST3/ControllerStatePorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"

namespace Quenmar::WrapperLib
{

/// The plug-in state: reading and writing the host's state streams, applying a
/// preset record as the instrument's state and the default preset.
///
/// Threads: host threads take the message thread's lock; the state records
/// are shared under the state mutex.
class ControllerState : public ISlotLoadChanges, public IPresetStateRecord, public IMessagesState
{
public:
    explicit ControllerState(const StatePorts& ports);
    ControllerState(const ControllerState&) = delete;
    ControllerState& operator=(const ControllerState&) = delete;

    Steinberg::tresult getState(Steinberg::IBStream* state);
    void AddReservedStateKeys(JuceQuenmarLib::PresetData& record);
    Steinberg::tresult setState(Steinberg::IBStream* state);
    Steinberg::tresult setComponentState(Steinberg::IBStream* state);
    /// Reads a state stream (an archive, possibly behind foreign bytes, or a VST2 bank) into target.
    Steinberg::tresult readState(Steinberg::IBStream* state, JuceQuenmarLib::PresetData& target);
    /// Message thread: applies the last state read.
    bool ApplyRestoredState() override;
    /// Applies a record to the instrument; false when it could not be loaded.
    bool setStateFromPresetData(JuceQuenmarLib::PresetData& record, bool takeModifiedMark) override;
    /// After a preset's values went into the parameters: engines, listeners, host.
    void OnPresetValuesApplied() override;
    JuceQuenmarLib::PresetData& GetDefaultPresetData() override { return mDefaultPresetData; }
    void DumpStreamToFile(Steinberg::IBStream* stream, const std::string& name);
    void DumpPresetDataToFile(JuceQuenmarLib::PresetData& record, const std::string& name);
    /// Selects the MIDI controller of that name (the output MIDI manager's current controller).
    void SelectControllerByName(const std::string& name);
    /// A parameter the load in progress changed: OnPresetValuesApplied sends its value.
    void NoteLoadChangedParam(ParamId id) override { mLoadChangedIds.push_back(id); }

    friend class BaseController;

private:
    /// The record setState reads into; it keeps the last state read.
    JuceQuenmarLib::PresetData mStateRecord;
    /// Filled only by setComponentState in one wrapper host; merged into the next state.
    JuceQuenmarLib::PresetData mComponentStateRecord;
    /// The default preset read by InitDefaultPreset.
    JuceQuenmarLib::PresetData mDefaultPresetData;
    /// Numbers the debug dumps of setState.
    int32_t mStateReadCounter = 0;
    /// Parameters a load changed; their values go to the engines once the load is applied.
    std::vector<ParamId> mLoadChangedIds;
    /// Serialises the host's state calls (component and controller) and the state application.
    std::recursive_mutex mStateMutex;
    const StatePorts mPorts;
};

} // namespace Quenmar::WrapperLib
