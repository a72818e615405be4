// Longer than 600 lines: one short forward per operation of the façade, in
// the header's order. Each operation of the instance's interfaces goes to the
// collaborator that does the work; the bodies live here so that the header
// stays a readable list of what an instance offers.
#include "wrapperlib/src/VST3/BaseController.h"

#include "Preset/PresetManager.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"

namespace Quenmar::WrapperLib
{

Steinberg::tresult PLUGIN_API BaseController::initialize(Steinberg::FUnknown* context)
{
    return mLifecycle.initialize(context);
}

std::unique_ptr<BaseControllerMessageListener> BaseController::MakeMessageListener()
{
    return std::make_unique<BaseControllerMessageListener>(&mMessages);
}

Steinberg::tresult BaseController::InitializeBase(Steinberg::FUnknown* context)
{
    return SingleComponentEffect::initialize(context);
}

Steinberg::tresult BaseController::TerminateBase()
{
    return Steinberg::Vst::EditControllerEx1::terminate();
}

Steinberg::tresult PLUGIN_API BaseController::setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                                 Steinberg::int32 numIns,
                                                                 Steinberg::Vst::SpeakerArrangement* outputs,
                                                                 Steinberg::int32 numOuts)
{
    return mProcessing.setBusArrangements(inputs, numIns, outputs, numOuts);
}

Steinberg::tresult PLUGIN_API BaseController::setupProcessing(Steinberg::Vst::ProcessSetup& setup)
{
    return mProcessing.setupProcessing(setup);
}

Steinberg::tresult PLUGIN_API BaseController::setProcessing(Steinberg::TBool state)
{
    return mProcessing.setProcessing(state);
}

Steinberg::tresult PLUGIN_API BaseController::setActive(Steinberg::TBool state)
{
    return mProcessing.setActive(state);
}

Steinberg::tresult PLUGIN_API BaseController::process(Steinberg::Vst::ProcessData& data)
{
    return mProcessing.process(data);
}

Steinberg::tresult PLUGIN_API BaseController::setParamNormalized(Steinberg::Vst::ParamID tag,
                                                                 Steinberg::Vst::ParamValue value)
{
    return mMidiMapping.setParamNormalized(tag, value);
}

Steinberg::Vst::ParamValue PLUGIN_API BaseController::getParamNormalized(Steinberg::Vst::ParamID tag)
{
    return mParams.getParamNormalized(tag);
}

void BaseController::SetResourceFiles(const std::string& moduleName)
{
    mDescriptions.SetResourceFiles(moduleName);
}

const InstrumentParamDesc* BaseController::GetMainInstrumentParamDesc() const
{
    return mDescriptions.GetMainInstrumentParamDesc();
}

bool BaseController::HasMacroAssignedToInternalParam() const
{
    return mMacroMappings.HasMacroAssignedToInternalParam();
}

bool BaseController::ExportParamNames(const std::string& path, uint32_t slot)
{
    return mDescriptions.ExportParamNames(path, slot);
}

bool BaseController::GetVstParamInfo(ParamId id, uint8_t& flags, size_t& valueTextCount, std::string& title)
{
    return mParams.GetVstParamInfo(id, flags, valueTextCount, title);
}

bool BaseController::HasParam(const std::string& name, uint32_t instrumentId) const
{
    return mDescriptions.HasParam(name, instrumentId);
}

bool BaseController::GetParamFlag10(const std::string& name, float& defaultValue, uint32_t instrumentId) const
{
    return mDescriptions.GetParamFlag10(name, defaultValue, instrumentId);
}

bool BaseController::GetParamFlag0(const std::string& name, float& defaultValue, uint32_t instrumentId) const
{
    return mDescriptions.GetParamFlag0(name, defaultValue, instrumentId);
}

bool BaseController::GetParamFlag1Unless15(const std::string& name, float& defaultValue,
                                           uint32_t instrumentId) const
{
    return mDescriptions.GetParamFlag1Unless15(name, defaultValue, instrumentId);
}

bool BaseController::GetParamFlag8(const std::string& name, uint32_t instrumentId) const
{
    return mDescriptions.GetParamFlag8(name, instrumentId);
}

void BaseController::PrepareToSendToHardware(JuceQuenmarLib::PresetData& preset,
                                             std::vector<JuceQuenmarLib::SampleFileEntry>& files,
                                             bool needsConversion)
{
    mSampleExport.PrepareToSendToHardware(preset, files, needsConversion);
}

int BaseController::RegisterController(ParamId id, IParamListener* listener)
{
    return mParams.RegisterController(id, listener);
}

void BaseController::UnregisterController(ParamId id, IParamListener* listener)
{
    mParams.UnregisterController(id, listener);
}

const ParamInterface& BaseController::AddParamListener(ParamId id, IParamListener* listener, bool pending)
{
    return mParams.AddParamListener(id, listener, pending);
}

std::optional<ParamId> BaseController::GetMandatoryParamId(uint32_t index, uint32_t slot) const
{
    return mParams.GetMandatoryParamId(index, slot);
}

const ParamInterface& BaseController::GetParamInterface(ParamId id) const
{
    return mParams.GetParamInterface(id);
}

bool BaseController::SetParamValue(int origin, ParamId id, const ParamValue& value)
{
    return mParams.SetParamValue(origin, id, value);
}

void BaseController::SetParamDefaultValue(ParamId id, float normalized)
{
    mParams.SetParamDefaultValue(id, normalized);
}

void BaseController::SetParamMapping(ParamId id, const MappingTools::RangedPotardMapping& mapping)
{
    mParams.SetParamMapping(id, mapping);
}

std::string BaseController::GetInstrumentName(uint32_t instrumentId, bool withVersion) const
{
    return mDescriptions.GetInstrumentName(instrumentId, withVersion);
}

JuceQuenmarLib::IPresetManager* BaseController::GetFrontEndPresetManager() const
{
    return mPresetManager.get();
}

bool BaseController::GetSampleExportInfo(int32_t instrumentId, JuceQuenmarLib::SampleExportInfo& info)
{
    return mSampleExport.GetSampleExportInfo(instrumentId, info);
}

std::optional<ParamId> BaseController::GetReservedParamId(uint32_t index, uint32_t slot) const
{
    return mParams.GetReservedParamId(index, slot);
}

std::optional<ParamId> BaseController::GetReservedInternalParamId(uint32_t index, uint32_t slot) const
{
    return mParams.GetReservedInternalParamId(index, slot);
}

std::optional<ParamId> BaseController::GetReservedVstParamId(uint32_t index, uint32_t slot) const
{
    return mParams.GetReservedVstParamId(index, slot);
}

const ParamInterface* BaseController::GetReservedParamInterface(uint32_t index, uint32_t slot) const
{
    return mParams.GetReservedParamInterface(index, slot);
}

const ParamInterface& BaseController::GetReservedVstParamInterface(uint32_t index, uint32_t slot) const
{
    return mParams.GetReservedVstParamInterface(index, slot);
}

void BaseController::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    mMessages.ParamChangedNotification(id, value, origin);
}

std::optional<float> BaseController::GetParamFloatValueIn(ParamId id, const SlotData& slotData) const
{
    return mParams.GetParamFloatValueIn(id, slotData);
}

float BaseController::GetParamFloatValueAndFlag(ParamId id, bool& changed) const
{
    return mParams.GetParamFloatValueAndFlag(id, changed);
}

void BaseController::GetParamDataValue(ParamId id, size_t& length, const uint8_t*& data, bool& changed) const
{
    mParams.GetParamDataValue(id, length, data, changed);
}

int BaseController::GetParamDataValue(ParamId id, size_t& length, const uint8_t*& data) const
{
    return mParams.GetParamDataValue(id, length, data);
}

bool BaseController::GetParamValue(ParamId id, ParamValue& value) const
{
    return mParams.GetParamValue(id, value);
}

bool BaseController::GetSlotSetting(const std::string& key, std::string& value, uint32_t slot) const
{
    return mDescriptions.GetSlotSetting(key, value, slot);
}

BaseParameter* BaseController::FindParam(ParamId id, const SlotData& slotData) const
{
    return mParams.FindParam(id, slotData);
}

VstParam* BaseController::FindVstParam(ParamId id, const SlotData& slotData) const
{
    return mParams.FindVstParam(id, slotData);
}

bool BaseController::CreateParameters(const SlotData& slotData, ReservedIdTableSet& tables,
                                      uint32_t instrumentId)
{
    return mParamCreation.CreateParameters(slotData, tables, instrumentId);
}

void BaseController::LoadActions(const SlotData& slotData, const std::string& stem)
{
    mParamCreation.LoadActions(slotData, stem);
}

void BaseController::PostToMessageThread(int kind, int argument, float value)
{
    mMessages.PostToMessageThread(kind, argument, value);
}

void BaseController::RequestSlotRenotify(uint32_t slot, int kind, const std::function<int()>& completion)
{
    mMessages.RequestSlotRenotify(slot, kind, completion);
}

int BaseController::RenotifySlots(uint32_t slot, int kind, const std::function<int()>& completion)
{
    return mMessages.RenotifySlots(slot, kind, completion);
}

void BaseController::HandleMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value)
{
    mMessages.HandleMessage(kind, first, second, value);
}

JuceQuenmarLib::Performance::PerformanceManagerImpl& BaseController::GetPerformanceManager()
{
    return *mPerformanceManager;
}

Steinberg::int64 PLUGIN_API BaseController::OnHostRequest(Steinberg::int32 code, Steinberg::int64 size,
                                                          void* data)
{
    return mNksHostNotifier.AnswerHostRequest(code, size, data);
}

Steinberg::tresult PLUGIN_API BaseController::WriteMetadata(Steinberg::IBStream* stream)
{
    return mNks.WriteMetadata(stream);
}

void BaseController::SetStandaloneListener(IStandaloneApplication* listener)
{
    StandaloneHostNotifier::SetStandaloneListener(listener);
    if (listener)
        mStandalone.OnApplicationConnected(TakeCollectedValues(), GetSampleRateRange());
}

void BaseController::OnStandaloneHostNotification(int32_t type, const void* data, int32_t size)
{
    mStandalone.OnNotification(type, data, size);
}

Steinberg::tresult PLUGIN_API BaseController::getState(Steinberg::IBStream* state)
{
    return mState.getState(state);
}

Steinberg::tresult PLUGIN_API BaseController::setState(Steinberg::IBStream* state)
{
    return mState.setState(state);
}

Steinberg::tresult PLUGIN_API BaseController::setComponentState(Steinberg::IBStream* state)
{
    return mState.setComponentState(state);
}

Steinberg::tresult BaseController::readState(Steinberg::IBStream* state, JuceQuenmarLib::PresetData& target)
{
    return mState.readState(state, target);
}

bool BaseController::setStateFromPresetData(JuceQuenmarLib::PresetData& record, bool takeModifiedMark)
{
    return mState.setStateFromPresetData(record, takeModifiedMark);
}

bool BaseController::InitDefaultPreset(const std::string& pack)
{
    return mFrontEndServices.InitDefaultPreset(pack);
}

bool BaseController::GetMidiConfigStateText(std::string& text, bool& modified) const
{
    return mMidiMapping.GetMidiConfigStateText(text, modified);
}

bool BaseController::ImportMidiConfigStateText(const std::string& text)
{
    return mMidiMapping.ImportMidiConfigStateText(text);
}

void BaseController::ReportPresetParamChanged(ParamId id, uint32_t slot)
{
    mEdits.ReportPresetParamChanged(id, slot);
}

void BaseController::ShowCurrentPartOnHardware()
{
    if (OutputHWManager* hardware = GetOutputHWManager())
        hardware->UpdateControlledPart();
}

std::pair<int32_t, float> BaseController::ClampControllerStep(int32_t delta)
{
    return mEdits.ClampControllerStep(delta);
}

bool BaseController::IsHardwareBrowseChangeIgnored(int source) const
{
    return mHardwareBrowsing.IsHardwareBrowseChangeIgnored(source);
}

void BaseController::SetCurrentControllerName(const std::string& name)
{
    mFrontEndServices.SetCurrentControllerName(name);
}

SlotData BaseController::GetBankSlotData(uint32_t slot, uint32_t bank) const
{
    return mEdits.GetBankSlotData(slot, bank);
}

void BaseController::EnsureSlotParameters(uint32_t slot, uint32_t bank, uint32_t instrumentId)
{
    mEdits.EnsureSlotParameters(slot, bank, instrumentId);
}

void BaseController::AddUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener)
{
    mUndo.AddListener(listener);
}

void BaseController::RemoveUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener* listener)
{
    mUndo.RemoveListener(listener);
}

Steinberg::tresult PLUGIN_API BaseController::getUnitByBus(Steinberg::Vst::MediaType type,
                                                           Steinberg::Vst::BusDirection dir,
                                                           Steinberg::int32 busIndex,
                                                           Steinberg::int32 channel,
                                                           Steinberg::Vst::UnitID& unitId)
{
    return mUnits.getUnitByBus(type, dir, busIndex, channel, unitId);
}

std::vector<KnobAssignment> BaseController::GetSmallKeyboardKnobAssignments() const
{
    return mUnits.GetSmallKeyboardKnobAssignments();
}

int32_t BaseController::GetAssignedParamForController(const std::string& controllerName, int controller) const
{
    return mMidiSettings.GetAssignedParamForController(controllerName, controller);
}

Steinberg::tresult PLUGIN_API BaseController::getMidiControllerAssignment(
    Steinberg::int32 busIndex, Steinberg::int16 channel, Steinberg::Vst::CtrlNumber midiControllerNumber,
    Steinberg::Vst::ParamID& id)
{
    return mMidiMapping.getMidiControllerAssignment(busIndex, channel, midiControllerNumber, id);
}

Steinberg::tresult PLUGIN_API BaseController::queryInterface(const Steinberg::TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, Steinberg::Vst::IMidiMapping::iid, Steinberg::Vst::IMidiMapping)
    QUERY_INTERFACE(iid, obj, nks::INKS1Plugin::iid, nks::INKS1Plugin)
    QUERY_INTERFACE(iid, obj, nks::INKSMetadataPlugin::iid, nks::INKSMetadataPlugin)
    return SingleComponentEffect::queryInterface(iid, obj);
}

Steinberg::tresult BaseController::StoreProcessSetup(const Steinberg::Vst::ProcessSetup& setup)
{
    return SingleComponentEffect::StoreProcessSetup(setup);
}

void BaseController::AddAudioInput(const Steinberg::Vst::TChar* name,
                                   Steinberg::Vst::SpeakerArrangement arrangement,
                                   Steinberg::Vst::BusType busType)
{
    addAudioInput(name, arrangement, busType);
}

void BaseController::AddAudioOutput(const Steinberg::Vst::TChar* name,
                                    Steinberg::Vst::SpeakerArrangement arrangement)
{
    addAudioOutput(name, arrangement);
}

void BaseController::AddEventInput(const Steinberg::Vst::TChar* name, Steinberg::int32 channels)
{
    addEventInput(name, channels);
}

void BaseController::AddEventOutput(const Steinberg::Vst::TChar* name, Steinberg::int32 channels)
{
    addEventOutput(name, channels);
}

void BaseController::RestartComponent(Steinberg::int32 flags)
{
    if (getComponentHandler() != nullptr)
        getComponentHandler()->restartComponent(flags);
}

void BaseController::RestartMidiMapping()
{
    if (getComponentHandler() != nullptr)
        getComponentHandler()->restartComponent(Steinberg::Vst::kMidiCCAssignmentChanged);
}

void BaseController::PostHideSlotTooltips()
{
    PostToMessageThread(BaseControllerMessageListener::kHideSlotTooltips, 0, 0.0f);
}

WrapperLib::IEngineMidiAssignments* BaseController::GetEngineMidiAssignments()
{
    return mMidiMapping.GetEngineMidiAssignments();
}

int32_t BaseController::GetMidiConfigValue(int32_t controller, int32_t channel, bool fallback) const
{
    return mMidiMapping.GetMidiConfigValue(controller, channel, fallback);
}

void BaseController::SetLastSelectedParameterId(int32_t id, bool unassign, bool toggleMode)
{
    mMidiMapping.SetLastSelectedParameterId(id, unassign, toggleMode);
}

void BaseController::ReportUsageEvent(const std::string& category, const std::string& event, int revision)
{
    mMidiSettings.ReportUsageEvent(category, event, revision);
}

bool BaseController::IsChannelPressure(int32_t controller) const
{
    return mMidiMapping.IsChannelPressure(controller);
}

void BaseController::SetMidiLearnParamId(int32_t paramId, bool fallback)
{
    mMidiMapping.SetMidiLearnParamId(paramId, fallback);
}

int32_t BaseController::GetAssignmentNotificationParamId() const
{
    return mMidiMapping.GetAssignmentNotificationParamId();
}

void BaseController::DeleteMIDIConfig(const JuceQuenmarLib::MidiConfigKey& key)
{
    mMidiMapping.DeleteMIDIConfig(key);
}

void BaseController::SetRelative(bool relative, int32_t controller, int32_t channel, bool fallback)
{
    mMidiMapping.SetRelative(relative, controller, channel, fallback);
}

void BaseController::SetMinMax(float min, float max, int32_t controller, int32_t channel, bool fallback)
{
    mMidiMapping.SetMinMax(min, max, controller, channel, fallback);
}

void BaseController::SetEditable(bool value, int32_t controller, int32_t channel, bool fallback)
{
    mMidiMapping.SetEditable(value, controller, channel, fallback);
}

bool BaseController::SetMIDICCAssigned(int32_t paramId, int32_t controller, int32_t channel, bool fallback,
                                       bool notifyHost)
{
    return mMidiMapping.SetMIDICCAssigned(paramId, controller, channel, fallback, notifyHost);
}

void BaseController::NotifyMIDIConfigChanged()
{
    mMidiMapping.NotifyMIDIConfigChanged();
}

void BaseController::NotifyAssignmentChanged(int32_t paramId, int32_t controller, int32_t channel, float min,
                                             float max, bool fallback)
{
    mMidiMapping.NotifyAssignmentChanged(paramId, controller, channel, min, max, fallback);
}

void BaseController::NotifySlotParameters(uint32_t slot, int kind, const std::function<int()>& completion)
{
    mMessages.NotifySlotParameters(slot, kind, completion);
}

Slot& BaseController::GetSlot(uint32_t slot, uint32_t bank)
{
    return bank == 1 ? mAltSlots[slot] : mSlots[slot];
}

} // namespace Quenmar::WrapperLib
