// What the undo history records: parameter edits (grouped by gestures and
// by the naming rules of some instruments) and preset loads.
#include "wrapperlib/src/VST3/BaseController.h"

#include "jucequenmarlib/src/Preset/ParamWrapper/DescriptorPresetParamWrapper.h"
#include "jucequenmarlib/src/Preset/PresetManager.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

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

bool BaseController::IsUndoableEdit(int source, ParamId id) const
{
    const UndoSystem& undo = mServices.mUndoSystem;
    if (!mServices.mUndoRecording || undo.IsPerformingUndoRedo() || !undo.IsEnabled() || mSettingState)
        return false;
    const uint32_t flags = GetDescriptor(id).mFlags;
    if ((flags & 0x20u) != 0 || (flags & (0x02u | 0x80u)) == 0)
        return false;
    if (source == OriginCode(ChangeOrigin::kEngine))
        return (flags & 0x4000u) == 0;
    if (source >= OriginCode(ChangeOrigin::kMappingAssign))
        return (flags & 0x2000u) == 0;
    return source == OriginCode(ChangeOrigin::kMidiLearn) ||
           source == OriginCode(ChangeOrigin::kMappingFollow) || source == OriginCode(ChangeOrigin::kOneShot);
}

void BaseController::RecordParameterChange(int source, ParamId id, const ParamValue& newValue)
{
    FrontEndServices& services = mServices;
    if (mTerminating || !services.mUndoRecording || source == OriginCode(ChangeOrigin::kNotifyOnly))
        return;
    const ParamDescriptor& descriptor = GetDescriptor(id);
    const std::string& name = descriptor.mName;
    if (name.empty())
        return;
    // A hardware control automated by the host moves its target too: that
    // follow-up change is the host's, not the user's.
    const ParamMappingMgr& mappings = GetMappingManager();
    if (source == OriginCode(ChangeOrigin::kHost) && mappings.IsParamMappedToHardware(id))
    {
        int32_t target = -1;
        if (mappings.GetParamMapping(id, target) && target != -1)
            services.mSkipNextChange.insert(static_cast<ParamId>(target));
    }
    else if (services.mSkipNextChange.erase(id) != 0)
    {
        return;
    }

    // Naming rules of the instruments that group their own edits.
    bool allowed = true;
    uint32_t slot = 0;
    UndoSystem& undo = services.mUndoSystem;
    if (mParamDescProxy.GetSlotIdFromParamId(id, slot) && slot < kSlotCount)
    {
        const uint32_t instrument = GetSlotInstrument(slot);
        if (instrument == kVoiceConverterInstrument)
        {
            bool analysed = false;
            for (int n = 1; n <= 10 && !analysed; ++n)
            {
                if (name != "Voice" + std::to_string(n) + "_Lumicor_Voice_Analyse")
                    continue;
                analysed = true;
                if (newValue.IsFloat() && newValue.GetFloat() == 1.0f)
                {
                    undo.BeginTransaction("Track " + std::to_string(n) + " Convert To Synthesis", false);
                    services.mVoiceConversionOpen = true;
                }
            }
            if (!analysed && services.mVoiceConversionOpen)
            {
                for (int n = 1; n <= 10; ++n)
                {
                    if (name == "Voice" + std::to_string(n) + "_WavetableVoicePath")
                    {
                        undo.EndTransaction(true);
                        services.mVoiceConversionOpen = false;
                        break;
                    }
                }
            }
        }
        else if (instrument == kSequencerInstrument && StartsWith(name, "ArpSeq_"))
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
            bool matched = false;
            if (name == "ArpSeq_Randomize" && FloatOf(newValue) > 0.5f)
            {
                undo.SetNextTransactionName("Sequencer Regen");
                matched = true;
            }
            else if (name == "ArpSeq_Apply" && FloatOf(newValue) > 0.5f)
            {
                undo.SetNextTransactionName("Sequencer Apply Random Values");
                matched = true;
            }
            for (size_t i = 0; i < kCommands.size() && !matched; ++i)
            {
                if (name == kCommands[i].first)
                {
                    undo.SetNextTransactionName(kCommands[i].second);
                    matched = true;
                }
            }
            for (size_t i = 0; i < kStepLanes.size() && !matched; ++i)
            {
                const std::string lane = kStepLanes[i];
                if (name.size() > lane.size() && StartsWith(name, lane) &&
                    source == OriginCode(ChangeOrigin::kEngine) && !undo.HasPendingTransactionName() &&
                    undo.WillStartNewTransaction())
                {
                    // A step value that arrives alone is the engine's; after a
                    // command it joins the command's transaction.
                    allowed = false;
                    matched = true;
                }
            }
        }
    }

    const BaseParameter* parameter = FindParamInterface(id);
    if (parameter == nullptr)
        return;
    ParamValue oldValue = parameter->GetValue();
    ParamValue recorded = newValue;
    if (oldValue.IsFloat() != recorded.IsFloat())
        return; // refused by the edit path: nothing changes
    if ((descriptor.mFlags & 0x02u) != 0)
    {
        PresetData& reference = services.mUndoReference;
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
        }
        else
        {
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
    }
    if (!allowed || !IsUndoableEdit(source, id) || recorded == oldValue)
        return;
    auto change =
        std::make_unique<ParameterUndoableChange>(id, std::move(oldValue), std::move(recorded), *this);
    change->UpdateName();
    undo.AddChange(std::move(change));
}

void BaseController::BeginUndoGesture(int origin, ParamId id)
{
    // A host gesture that another parameter's gesture replaces ends in the history too.
    const int32_t hostId = static_cast<int32_t>(id);
    if (!IsInternalParamId(id) && hostId >= 0 && hostId < static_cast<int32_t>(kParamIdsPerSlot) &&
        mBeginEditHostId != -1 && mBeginEditHostId != hostId)
        mServices.mUndoSystem.EndGesture(mBeginEditHostId);
    if (IsUndoableEdit(origin, id))
        mServices.mUndoSystem.BeginGesture(static_cast<int32_t>(id));
}

void BaseController::EndUndoGesture(int origin, ParamId id)
{
    if (IsUndoableEdit(origin, id))
        mServices.mUndoSystem.EndGesture(static_cast<int32_t>(id));
}

void BaseController::BeforePresetLoad(int part)
{
    FrontEndServices& services = mServices;
    UndoSystem& undo = services.mUndoSystem;
    if (services.mLoadInProgress || undo.IsPerformingUndoRedo() || mSettingState || !mInitialized ||
        !services.mUndoRecording)
        return;
    JuceQuenmarLib::PresetManager* manager = mPresetManager.get();
    if (manager == nullptr)
        return;
    manager->RequirePresetParamWrapper();
    services.mSavedEnabled = undo.IsEnabled();
    undo.SetEnabled(false);
    services.mLoadPart = part;
    auto* wrapper = manager->GetPresetParamWrapper();
    wrapper->BeginPresetSave(0, 0);
    services.mBeforeLoad = PresetData();
    wrapper->GetPresetData(services.mBeforeLoad, 0);
    wrapper->EndOperation();
    services.mBeforeModified = manager->IsCurrentPresetEdited();
    services.mLoadInProgress = true;
}

void BaseController::AfterPresetLoad()
{
    FrontEndServices& services = mServices;
    UndoSystem& undo = services.mUndoSystem;
    if (!services.mUndoRecording)
        return;
    if (mSettingState || !mInitialized)
    {
        undo.Clear();
        return;
    }
    JuceQuenmarLib::PresetManager* manager = mPresetManager.get();
    if (manager == nullptr || !services.mLoadInProgress || undo.IsPerformingUndoRedo())
        return;
    services.mUndoReference = manager->GetCurrentPreset();
    undo.SetEnabled(services.mSavedEnabled);
    undo.AddChange(std::make_unique<PresetUndoableChange>(*manager, std::move(services.mBeforeLoad),
                                                          services.mUndoReference, services.mBeforeModified,
                                                          services.mLoadPart));
    services.mBeforeLoad = PresetData();
    services.mLoadPart = 0;
    services.mLoadInProgress = false;
}

void BaseController::CancelPresetLoadUndo()
{
    FrontEndServices& services = mServices;
    if (!services.mUndoRecording || !services.mLoadInProgress)
        return;
    services.mUndoSystem.SetEnabled(services.mSavedEnabled);
    services.mLoadPart = 0;
    services.mLoadInProgress = false;
}

void BaseController::SetUndoRecording(bool on, bool clearWhenOff)
{
    mServices.mUndoRecording = on;
    if (!on && clearWhenOff)
        mServices.mUndoSystem.Clear();
}

void BaseController::AddUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener)
{
    mServices.mUndoSystem.AddListener(listener);
}

void BaseController::RemoveUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener)
{
    mServices.mUndoSystem.RemoveListener(listener);
}

} // namespace Quenmar::WrapperLib
