#include "wrapperlib/src/VST3/ControllerUndo.h"

#include "wrapperlib/src/Params/ChangeRoute.h"

#include "Preset/ParamWrapper/DescriptorPresetParamWrapper.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/VST3/UndoableChange.h"

#include <array>

namespace Quenmar::WrapperLib
{

using JuceQuenmarLib::PresetData;

namespace
{
/// Instruments whose edits name and group their own transactions.
constexpr uint32_t kVoiceConverterInstrument = 26;
constexpr uint32_t kSequencerInstrument = 22;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

float FloatOf(const ParamValue& value)
{
    return value.IsFloat() ? value.GetFloat() : 0.0f;
}
} // namespace

ControllerUndo::ControllerUndo(const Ports& ports) : mPorts(ports) {}

ControllerUndo::~ControllerUndo() = default;

bool ControllerUndo::IsUndoableEdit(ChangeOrigin origin, ParamId id) const
{
    return IsUndoableEdit(origin, mPorts.mParams.GetDescriptor(id));
}

bool ControllerUndo::IsUndoableEdit(ChangeOrigin origin, const ParamDescriptor& descriptor) const
{
    const UndoSystem& undo = mUndoSystem;
    if (!mUndoRecording || undo.IsPerformingUndoRedo() || !undo.IsEnabled() || IsSettingState())
        return false;
    if (descriptor.HasFlag(ParamFlags::kNotUndoable) || !(descriptor.HasFlag(ParamFlags::kSavedInPreset) ||
                                                          descriptor.HasFlag(ParamFlags::kAlwaysTransmitted)))
        return false;
    if (!RouteOf(OriginCode(origin)).undoStep)
        return false;
    if (origin == ChangeOrigin::kEngine)
        return !descriptor.HasFlag(ParamFlags::kHistoryIgnoreFromProcessor);
    if (origin >= ChangeOrigin::kMappingAssign)
        return !descriptor.HasFlag(ParamFlags::kHistoryIgnoreFromUI);
    return true;
}

void ControllerUndo::RecordParameterChange(ChangeOrigin origin, ParamId id, const ParamValue& newValue,
                                           const ParamDescriptor& descriptor)
{
    if (mPorts.mInstance.IsTerminating() || !mUndoRecording || origin == ChangeOrigin::kNotifyOnly)
        return;
    const std::string& name = descriptor.mName;
    if (name.empty() || IsSkippedFollowUp(origin, id))
        return;
    const bool allowed = ApplyInstrumentNamingRules(origin, id, name, newValue);

    const BaseParameter* parameter = mPorts.mParams.FindParamInterface(id);
    if (parameter == nullptr)
        return;
    ParamValue oldValue = parameter->GetValue();
    ParamValue recorded = newValue;
    if (oldValue.IsFloat() != recorded.IsFloat())
        return; // refused by the edit path: nothing changes
    if (descriptor.HasFlag(ParamFlags::kSavedInPreset))
        UpdateReference(name, recorded, oldValue);
    if (!allowed || !IsUndoableEdit(origin, descriptor) || recorded == oldValue)
        return;
    auto change = std::make_unique<ParameterUndoableChange>(id, std::move(oldValue), std::move(recorded),
                                                            mPorts.mParams, mPorts.mPresetManager);
    change->UpdateName(descriptor);
    mUndoSystem.AddChange(std::move(change));
}

bool ControllerUndo::IsSkippedFollowUp(ChangeOrigin origin, ParamId id)
{
    // A hardware control automated by the host moves its target too: that
    // follow-up change is the host's, not the user's.
    IUndoMappings& mappings = mPorts.mMappings;
    if (origin == ChangeOrigin::kHost && mappings.IsParamMappedToHardware(id))
    {
        int32_t target = -1;
        if (mappings.GetParamMapping(id, target) && target != -1)
            mSkipNextChange.insert(static_cast<ParamId>(target));
        return false;
    }
    return mSkipNextChange.erase(id) != 0;
}

bool ControllerUndo::ApplyInstrumentNamingRules(ChangeOrigin origin, ParamId id, const std::string& name,
                                                const ParamValue& newValue)
{
    // Naming rules of the instruments that group their own edits.
    uint32_t slot = 0;
    if (!mPorts.mInstance.GetParamDescProxy().GetSlotIdFromParamId(id, slot) ||
        slot >= IParametersModifier::kSlotCount)
        return true;
    const uint32_t instrument = mPorts.mInstance.GetSlotInstrument(slot);
    if (instrument == kVoiceConverterInstrument)
        ApplyVoiceConversionRules(name, newValue);
    else if (instrument == kSequencerInstrument && StartsWith(name, "ArpSeq_"))
        return ApplySequencerRules(origin, name, newValue);
    return true;
}

void ControllerUndo::ApplyVoiceConversionRules(const std::string& name, const ParamValue& newValue)
{
    UndoSystem& undo = mUndoSystem;
    bool analysed = false;
    for (int n = 1; n <= 10 && !analysed; ++n)
    {
        if (name != "Voice" + std::to_string(n) + "_Lumicor_Voice_Analyse")
            continue;
        analysed = true;
        if (newValue.IsFloat() && newValue.GetFloat() == 1.0f)
        {
            undo.BeginTransaction("Track " + std::to_string(n) + " Convert To Synthesis", false);
            mVoiceConversionOpen = true;
        }
    }
    if (analysed || !mVoiceConversionOpen)
        return;
    for (int n = 1; n <= 10; ++n)
    {
        if (name == "Voice" + std::to_string(n) + "_WavetableVoicePath")
        {
            undo.EndTransaction(true);
            mVoiceConversionOpen = false;
            break;
        }
    }
}

bool ControllerUndo::ApplySequencerRules(ChangeOrigin origin, const std::string& name,
                                         const ParamValue& newValue)
{
    static const std::array<std::pair<const char*, const char*>, 7> kCommands = {{
        {"ArpSeq_GeneratePitch", "Pitch Random Generation"},
        {"ArpSeq_GenerateOnOff", "OnOff Random Generation"},
        {"ArpSeq_GenerateOctave", "Octave Random Generation"},
        {"ArpSeq_GenerateVelocity", "Velocity Random Generation"},
        {"ArpSeq_GenerateGateLength", "Gate Length Random Generation"},
        {"ArpSeq_GenerateSlide", "Slide Random Generation"},
        {"ArpSeq_ClearPitch", "Sequencer Reset Pitch"},
    }};
    static const std::array<const char*, 7> kStepLanes = {
        "ArpSeq_Pitch", "ArpSeq_Octave",     "ArpSeq_Velocity", "ArpSeq_TrigProba",
        "ArpSeq_OnOff", "ArpSeq_GateLength", "ArpSeq_Slide"};
    UndoSystem& undo = mUndoSystem;
    if (name == "ArpSeq_Randomize" && FloatOf(newValue) > 0.5f)
    {
        undo.SetNextTransactionName("Sequencer Regen");
        return true;
    }
    if (name == "ArpSeq_Apply" && FloatOf(newValue) > 0.5f)
    {
        undo.SetNextTransactionName("Sequencer Apply Random Values");
        return true;
    }
    for (const auto& command : kCommands)
    {
        if (name == command.first)
        {
            undo.SetNextTransactionName(command.second);
            return true;
        }
    }
    for (const char* laneName : kStepLanes)
    {
        const std::string lane = laneName;
        // A step value that arrives alone is the engine's; after a command it
        // joins the command's transaction.
        if (name.size() > lane.size() && StartsWith(name, lane) && origin == ChangeOrigin::kEngine &&
            !undo.HasPendingTransactionName() && undo.WillStartNewTransaction())
            return false;
    }
    return true;
}

void ControllerUndo::UpdateReference(const std::string& name, const ParamValue& recorded,
                                     ParamValue& oldValue)
{
    PresetData& reference = mUndoReference;
    if (recorded.IsFloat())
    {
        auto stored = reference.mParams.find(name);
        if (stored != reference.mParams.end())
        {
            oldValue = ParamValue(stored->second);
            stored->second = recorded.GetFloat();
        }
        else
        {
            reference.mParams[name] = recorded.GetFloat();
        }
        return;
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    recorded.GetData(bytes, length);
    std::string newBytes(reinterpret_cast<const char*>(bytes), length);
    auto stored = reference.mData.find(name);
    if (stored != reference.mData.end())
    {
        oldValue = ParamValue(stored->second.data(), stored->second.size());
        stored->second = std::move(newBytes);
    }
    else
    {
        reference.mData[name] = std::move(newBytes);
    }
}

void ControllerUndo::BeginGesture(ChangeOrigin origin, ParamId id)
{
    // A host gesture that another parameter's gesture replaces ends in the history too.
    const int32_t hostId = static_cast<int32_t>(id);
    if (!IsInternalParamId(id) && hostId >= 0 && hostId < static_cast<int32_t>(kParamIdsPerSlot) &&
        mPorts.mParams.GetOpenHostGesture() != -1 && mPorts.mParams.GetOpenHostGesture() != hostId)
        mUndoSystem.EndGesture(mPorts.mParams.GetOpenHostGesture());
    if (IsUndoableEdit(origin, id))
        mUndoSystem.BeginGesture(static_cast<int32_t>(id));
}

void ControllerUndo::EndGesture(ChangeOrigin origin, ParamId id)
{
    if (IsUndoableEdit(origin, id))
        mUndoSystem.EndGesture(static_cast<int32_t>(id));
}

void ControllerUndo::RecordParameterChange(int origin, ParamId id, const ParamValue& newValue,
                                           const ParamDescriptor& descriptor)
{
    RecordParameterChange(ToChangeOrigin(origin), id, newValue, descriptor);
}

void ControllerUndo::BeginGesture(int origin, ParamId id)
{
    BeginGesture(ToChangeOrigin(origin), id);
}

void ControllerUndo::EndGesture(int origin, ParamId id)
{
    EndGesture(ToChangeOrigin(origin), id);
}

void ControllerUndo::BeforePresetLoad(int part)
{
    UndoSystem& undo = mUndoSystem;
    if (mLoadInProgress || undo.IsPerformingUndoRedo() || IsSettingState() ||
        !mPorts.mInstance.IsInitialized() || !mUndoRecording)
        return;
    JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get();
    if (manager == nullptr)
        return;
    manager->RequirePresetParamWrapper();
    mSavedEnabled = undo.IsEnabled();
    undo.SetEnabled(false);
    mLoadPart = part;
    auto* wrapper = manager->GetPresetParamWrapper();
    wrapper->BeginPresetSave(0, 0);
    mBeforeLoad = PresetData();
    wrapper->GetPresetData(mBeforeLoad, 0);
    wrapper->EndOperation();
    mBeforeModified = manager->IsCurrentPresetEdited();
    mLoadInProgress = true;
}

void ControllerUndo::AfterPresetLoad()
{
    UndoSystem& undo = mUndoSystem;
    if (!mUndoRecording)
        return;
    if (IsSettingState() || !mPorts.mInstance.IsInitialized())
    {
        undo.Clear();
        return;
    }
    JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get();
    if (manager == nullptr || !mLoadInProgress || undo.IsPerformingUndoRedo())
        return;
    mUndoReference = manager->GetCurrentPreset();
    undo.SetEnabled(mSavedEnabled);
    undo.AddChange(std::make_unique<PresetUndoableChange>(*manager, std::move(mBeforeLoad), mUndoReference,
                                                          mBeforeModified, mLoadPart));
    mBeforeLoad = PresetData();
    mLoadPart = 0;
    mLoadInProgress = false;
}

void ControllerUndo::CancelPresetLoad()
{
    if (!mUndoRecording || !mLoadInProgress)
        return;
    mUndoSystem.SetEnabled(mSavedEnabled);
    mLoadPart = 0;
    mLoadInProgress = false;
}

void ControllerUndo::SetRecording(bool on, bool clearWhenOff)
{
    mUndoRecording = on;
    if (!on && clearWhenOff)
        mUndoSystem.Clear();
}

void ControllerUndo::AddListener(JuceQuenmarLib::IUndoSystem::Listener* listener)
{
    mUndoSystem.AddListener(listener);
}

void ControllerUndo::RemoveListener(JuceQuenmarLib::IUndoSystem::Listener* listener)
{
    mUndoSystem.RemoveListener(listener);
}

} // namespace Quenmar::WrapperLib
