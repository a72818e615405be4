#pragma once

#include "Preset/PresetData.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "wrapperlib/src/VST3/ParamsPeers.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

#include <atomic>
#include <memory>
#include <set>

namespace Quenmar::JuceQuenmarLib
{
class PresetManager;
}

namespace Quenmar::WrapperLib
{

/// The undo history of a plug-in instance and what it records: parameter
/// edits (grouped by host gestures and by the naming rules of some
/// instruments) and preset loads (the preset before and after).
///
/// Threads: the message thread (or a host thread holding its lock).
class ControllerUndo : public IParamsUndo, public IPresetLoadUndo, public JuceQuenmarLib::IUndoSystemGetter
{
public:
    /// What the history reads besides its own: the parameters, the mappings (a host's
    /// follow-up change), the instance's life and slot look-ups, the flag raised while a
    /// state is applied and the preset manager (made by initialize).
    struct Ports
    {
        IUndoParameters& mParams;
        IUndoMappings& mMappings;
        const IParametersModifier& mInstance;
        const std::atomic<bool>& mSettingState;
        const std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
    };

    explicit ControllerUndo(const Ports& ports);
    ~ControllerUndo();
    ControllerUndo(const ControllerUndo&) = delete;
    ControllerUndo& operator=(const ControllerUndo&) = delete;

    /// Whether an edit of that origin on the parameter makes an undo step.
    bool IsUndoableEdit(ChangeOrigin origin, ParamId id) const;
    bool IsUndoableEdit(ChangeOrigin origin, const ParamDescriptor& descriptor) const;
    /// Records a parameter's change (before its new value is stored); descriptor is the parameter's.
    void RecordParameterChange(ChangeOrigin origin, ParamId id, const ParamValue& newValue,
                               const ParamDescriptor& descriptor);
    /// A host gesture begins or ends on the parameter.
    void BeginGesture(ChangeOrigin origin, ParamId id);
    void EndGesture(ChangeOrigin origin, ParamId id);

    // IParamsUndo: the parameter manager's edits, with their origins' codes.
    void RecordParameterChange(int origin, ParamId id, const ParamValue& newValue,
                               const ParamDescriptor& descriptor) override;
    void BeginGesture(int origin, ParamId id) override;
    void EndGesture(int origin, ParamId id) override;
    bool IsReplaying() const override { return mUndoSystem.IsPerformingUndoRedo(); }

    /// A preset load of the part begins (the preset before it is kept) or ends (one undo step).
    void BeforePresetLoad(int part) override;
    void AfterPresetLoad() override;
    /// A load that was abandoned: recording returns to what it was.
    void CancelPresetLoad() override;
    /// Ends a load in progress without a step (terminate).
    void ForgetPresetLoad() override { mLoadInProgress = false; }

    void SetRecording(bool on, bool clearWhenOff);
    bool IsRecording() const { return mUndoRecording; }
    void AddListener(JuceQuenmarLib::IUndoSystem::Listener* listener);
    void RemoveListener(JuceQuenmarLib::IUndoSystem::Listener* listener);
    // IUndoSystemGetter: the history as the preset manager and the undo views reach it.
    void AddUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener) override
    {
        AddListener(listener);
    }
    void RemoveUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener) override
    {
        RemoveListener(listener);
    }
    JuceQuenmarLib::IUndoSystem* GetUndoSystem() override { return &mUndoSystem; }
    UndoSystem& GetHistory() { return mUndoSystem; }
    const UndoSystem& GetHistory() const { return mUndoSystem; }
    /// The preset as last loaded, kept current by the edits of reference-tracked parameters.
    JuceQuenmarLib::PresetData& GetReference() { return mUndoReference; }

private:
    bool IsSettingState() const { return mPorts.mSettingState.load(std::memory_order_acquire); }
    /// The follow-up change of a host-automated hardware control is not recorded (it marks the next one).
    bool IsSkippedFollowUp(ChangeOrigin origin, ParamId id);
    /// The transaction names some instruments give their own edits; false when the edit makes no step.
    bool ApplyInstrumentNamingRules(ChangeOrigin origin, ParamId id, const std::string& name,
                                    const ParamValue& newValue);
    void ApplyVoiceConversionRules(const std::string& name, const ParamValue& newValue);
    bool ApplySequencerRules(ChangeOrigin origin, const std::string& name, const ParamValue& newValue);
    /// The preset reference follows the edit; oldValue becomes the value it held.
    void UpdateReference(const std::string& name, const ParamValue& recorded, ParamValue& oldValue);

    Ports mPorts;
    UndoSystem mUndoSystem;
    bool mUndoRecording = true;
    JuceQuenmarLib::PresetData mUndoReference;
    JuceQuenmarLib::PresetData mBeforeLoad;
    bool mBeforeModified = false;
    bool mLoadInProgress = false;
    bool mSavedEnabled = true;
    int mLoadPart = 0;
    bool mVoiceConversionOpen = false;
    /// Parameters whose next change is not recorded.
    std::set<ParamId> mSkipNextChange;
};

} // namespace Quenmar::WrapperLib
