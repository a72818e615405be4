#include "wrapperlib/src/VST3/ControllerPresetHost.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/PresetParamWrapper.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/VST3/UrlAudioStreamer.h"

#include "Undo/IUndoSystemGetter.h"
#include "log/CLog.h"

namespace Quenmar::WrapperLib
{

namespace
{
constexpr uint32_t kSlotCount = IParametersModifier::kSlotCount;

bool IsSlot(int part)
{
    return part >= 0 && static_cast<uint32_t>(part) < kSlotCount;
}
} // namespace

ControllerPresetHost::ControllerPresetHost(const PresetHostPorts& ports, const IMidiServices& outputs)
    : mPorts(ports), mOutputs(outputs)
{
}

bool ControllerPresetHost::IsRestoringState() const
{
    return mPorts.mSettingState.load(std::memory_order_acquire);
}

void ControllerPresetHost::OnPresetValuesApplied()
{
    RestorePresetLocks();
    mPorts.mState.OnPresetValuesApplied();
}

void ControllerPresetHost::SelectMidiController(const std::string& name)
{
    mPorts.mControllerPorts.OpenControllerPort(name);
}

JuceQuenmarLib::IUndoSystem* ControllerPresetHost::GetUndoSystem() const
{
    return mPorts.mUndoSystem.GetUndoSystem();
}

void ControllerPresetHost::SetPresetLoadingParam(bool loading)
{
    SetReserved(ReservedParams::kPresetLoading, 0, loading ? 1.0f : 0.0f);
}

void ControllerPresetHost::SetPresetModeParam(int part, bool multi)
{
    if (part >= 0)
        SetReserved(ReservedParams::kPresetMode, static_cast<uint32_t>(part), multi ? 1.0f : 0.0f);
}

// ---- Built-in parameters ------------------------------------------------------------

ControllerPresetHost::BuiltInValue ControllerPresetHost::GetBuiltInParam(BuiltInParam param, int slot) const
{
    const auto id = FindBuiltIn(param, slot);
    if (!id)
        return {};
    BuiltInValue result;
    result.mKnown = true;
    if (const BaseParameter* parameter = mPorts.mParams.FindParamInterface(*id))
        if (const ParamValue value = parameter->GetValue(); value.IsFloat())
            result.mValue = value.GetFloat();
    return result;
}

int ControllerPresetHost::GetBuiltInParamValueCount(BuiltInParam param, int slot) const
{
    const auto id = FindBuiltIn(param, slot);
    const BaseParameter* parameter = id ? mPorts.mParams.FindParamInterface(*id) : nullptr;
    return parameter != nullptr ? static_cast<int>(parameter->GetValueStrings().size()) : 0;
}

void ControllerPresetHost::SetBuiltInParam(BuiltInParam param, int slot, float value)
{
    if (const auto id = FindBuiltIn(param, slot))
        mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), *id, ParamValue(value));
}

// ---- Store, hardware controller, audio streamer, descriptions -------------------------

bool ControllerPresetHost::GetProductDescription(std::int32_t instrument,
                                                 std::map<std::string, std::string>& result) const
{
    return mPorts.mStore.GetProductDescription(result, instrument);
}

void ControllerPresetHost::UpdatePurchasablePacks(bool convert, bool refresh)
{
    mPorts.mStore.UpdatePurchasablePacks(convert, refresh);
}

void ControllerPresetHost::ShowHardwareText(const std::string& text)
{
    if (OutputHWManager* hardware = Hardware())
        hardware->ShowText(text);
}

void ControllerPresetHost::SendPresetNameToHardware(const std::string& name)
{
    if (OutputHWManager* hardware = Hardware())
        hardware->SendPresetName(name);
}

JuceQuenmarLib::IOutputHWManager* ControllerPresetHost::GetOutputHWManager() const
{
    return Hardware();
}

void ControllerPresetHost::RefreshHardwareDisplay()
{
    if (OutputHWManager* hardware = Hardware())
        hardware->RefreshDisplay();
}

void ControllerPresetHost::SetAudioStreamerUrl(const std::string& url)
{
    UrlAudioStreamer* streamer = mPorts.mProcessing.GetAudioStreamer();
    // The streamer loads a new address at once when it is playing.
    if (streamer != nullptr && streamer->GetAddress() != url)
        streamer->SetAddress(url);
}

std::int32_t ControllerPresetHost::GetSlotInstrument(int part) const
{
    if (!IsSlot(part))
        return 0;
    return static_cast<std::int32_t>(mPorts.mSlotInstruments.GetSlotInstrument(static_cast<uint32_t>(part)));
}

std::optional<JuceQuenmarLib::ParamDisplayDescription>
ControllerPresetHost::FindParamDisplayDescription(std::int32_t instrument, const std::string& name) const
{
    if (instrument <= 0)
        return std::nullopt;
    const InstrumentParamDesc* description = GetInstrumentParamDesc(static_cast<uint32_t>(instrument));
    const auto index = description != nullptr ? description->GetParamIdFromName(name) : std::nullopt;
    if (!index)
        return std::nullopt;
    const ParamDescriptor& descriptor = description->GetDescriptor(*index);
    JuceQuenmarLib::ParamDisplayDescription result;
    result.mTitle = descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
    result.mDiscrete = descriptor.mIsDiscrete != 0;
    result.mMapping = descriptor.mMapping;
    result.mValueNames = descriptor.GetItemList().mItems;
    for (const auto& [version, list] : descriptor.mVersionedItemLists)
        result.mVersionedNames.push_back(
            {version, list != nullptr ? list->mItems : std::vector<std::string>()});
    return result;
}

// ---- Engine switch around a load ------------------------------------------------------

bool ControllerPresetHost::IsEngineSwapping() const
{
    const IEngineHost* engines = mPorts.mEngineHost.get();
    return engines != nullptr && engines->GetTransitionKind() != 0 && mPorts.mEngineSlotCount > 1;
}

void ControllerPresetHost::DiscardPendingProcessors()
{
    if (IEngineHost* engines = mPorts.mEngineHost.get())
        for (uint32_t slot = 0; slot < mPorts.mEngineSlotCount; ++slot)
            engines->DiscardStagedEngine(slot);
}

void ControllerPresetHost::WaitSlotTransition(int part)
{
    if (part >= 0 && IsEngineSwapping())
        mPorts.mEngineSwaps.MuteSlotAndWait(static_cast<uint32_t>(part), IsRestoringState());
}

void ControllerPresetHost::ClearSlotTransition(int part)
{
    if (IsSlot(part) && IsEngineSwapping())
        mPorts.mSlots[static_cast<uint32_t>(part)].mMuteState.exchange(0);
}

void ControllerPresetHost::FinishSlotSwap(int part, std::int32_t instrument, bool async)
{
    (void)async; // the audio side switches at its next block either way
    if (part > 0)
        mPorts.mEngineSwaps.RequestEngineSwap(static_cast<uint32_t>(part), instrument, mPorts.mSlots);
}

void ControllerPresetHost::FinishAllSlotSwaps(const std::array<std::int32_t, 3>& instruments, bool async)
{
    (void)async;
    std::array<int32_t, MixContext::kSlotCount> ids{};
    for (size_t slot = 0; slot < ids.size() && slot < instruments.size(); ++slot)
        ids[slot] = instruments[slot];
    mPorts.mEngineSwaps.RequestEngineSwaps(ids, mPorts.mSlots);
}

void ControllerPresetHost::LockSlots(int part, bool lock)
{
    // Slot 0 holds every slot's processing.
    if (part >= 0)
        mPorts.mProcessing.LockSlotProcessing(lock, static_cast<uint32_t>(part));
}

// ---- The live and loading banks ---------------------------------------------------------

void ControllerPresetHost::LoadSlotInstrument(int part, std::int32_t instrument)
{
    if (part >= 0 && instrument >= 0)
        mPorts.mSlotLoader.LoadInstrumentInSlot(static_cast<uint32_t>(part),
                                                static_cast<uint32_t>(instrument));
}

void ControllerPresetHost::ApplyLoadedSlot(int part, bool swap)
{
    if (part >= 0)
        mPorts.mSlotLoader.ApplyLoadedSlot(static_cast<uint32_t>(part), swap);
}

// ---- Editor and macros ----------------------------------------------------------------

JuceQuenmarLib::DeclarativeUI::UIBuilder* ControllerPresetHost::GetUIBuilder() const
{
    return mPorts.mEditor.FindSlotUIBuilder(0);
}

std::shared_ptr<JuceQuenmarLib::DeclarativeUI::UIBuilder>
ControllerPresetHost::CreateUIBuilder(unsigned slot, JuceQuenmarLib::DeclarativeUI::SmartComponent* root)
{
    if (slot >= kSlotCount)
        return nullptr;
    return mPorts.mEditor.MakeSharedUIBuilder(slot, root);
}

void ControllerPresetHost::BuildSlotGui(int part)
{
    if (part > 0)
        mPorts.mEditor.BuildSlotGui(static_cast<uint32_t>(part));
}

void ControllerPresetHost::SetMacroCurrentPart(int part)
{
    if (!IsSlot(part))
        return;
    ParamMappingMgr& mappings = mPorts.mMappings.GetMappingManager();
    mappings.ChangeControllerTab(mappings.GetCurrentSlot(), static_cast<uint32_t>(part));
}

bool ControllerPresetHost::IsMacroMappingActive() const
{
    return mPorts.mMappings.GetMappingManager().IsMappingActive();
}

void ControllerPresetHost::SetMacroMappingActive(bool on)
{
    mPorts.mMappings.GetMappingManager().SetMappingActive(on);
}

void ControllerPresetHost::LoadCurrentMappingSlot(int slot, const std::optional<int>& request)
{
    if (!IsSlot(slot))
        return;
    SlotLoadOptions options;
    options.mRequest = request;
    mPorts.mMappings.GetMappingManager().LoadCurrentSlot(OriginCode(ChangeOrigin::kProgram),
                                                         static_cast<uint32_t>(slot), options);
}

bool ControllerPresetHost::GenerateMacros(int which, const std::optional<int>& macro)
{
    return mPorts.mMappings.GetMappingManager().GenerateMacros(which, macro);
}

bool ControllerPresetHost::FixMacroMappings(int slot, unsigned macro)
{
    if (!IsSlot(slot))
        return false;
    return mPorts.mMappings.GetMappingManager().FixMacroMappings(static_cast<uint32_t>(slot), macro);
}

void ControllerPresetHost::SetProcessCachedValue(std::int32_t id, float value)
{
    // The value table is the audio side's: the value travels through its ring, and
    // nothing is queued while initialize binds the engines.
    IEngineHost* engines = mPorts.mEngineHost.get();
    if (engines != nullptr && !mPorts.mBindingEngines)
        engines->QueueCachedValue(static_cast<ParamId>(id), value);
}

bool ControllerPresetHost::HasMacroMapping(int table, int page) const
{
    return table >= 0 && page >= 0 &&
           mPorts.mMappings.GetMappingManager().IsMacroMappedInSlot(static_cast<uint32_t>(table),
                                                                    static_cast<uint32_t>(page));
}

ControllerPresetHost::ParamMappability ControllerPresetHost::GetParamMappability(std::int32_t instrument,
                                                                                 std::uint32_t paramId) const
{
    if (instrument <= 0)
        return {};
    const ParamDescriptor& descriptor =
        mPorts.mParamDescProxy.GetDescriptor(paramId, static_cast<uint32_t>(instrument));
    return {(descriptor.mMappingFlags & MappingFlags::kMappable) != 0, descriptor.mNbMapping};
}

// ---- The instrument's state, slot settings, NKS ------------------------------------------

bool ControllerPresetHost::ApplyPresetData(JuceQuenmarLib::PresetData& data, bool takeModifiedMark)
{
    return mPorts.mState.setStateFromPresetData(data, takeModifiedMark);
}

JuceQuenmarLib::PresetData ControllerPresetHost::GetCurrentPresetData() const
{
    return mPorts.mEditor.GetCurrentPresetData();
}

bool ControllerPresetHost::CanReadInstrument(std::int32_t instrument) const
{
    return instrument > 0 && mPorts.mSlotLoader.ParseParamXml(static_cast<uint32_t>(instrument)).first;
}

bool ControllerPresetHost::GetSlotTextSetting(const std::string& key, std::string& out, unsigned slot) const
{
    return mPorts.mDescriptions.GetSlotSetting(key, out, slot);
}

void ControllerPresetHost::SetSlotTextSetting(const std::string& key, const std::string& value, unsigned slot)
{
    if (slot < kSlotCount)
        mPorts.mSlots[slot].mSettings[key] = value;
}

std::optional<float> ControllerPresetHost::GetSlotValueSetting(const std::string& key, unsigned slot) const
{
    if (slot >= kSlotCount)
        return std::nullopt;
    const auto& settings = mPorts.mSlots[slot].mValueSettings;
    const auto found = settings.find(key);
    return found != settings.end() ? std::optional<float>(found->second) : std::nullopt;
}

void ControllerPresetHost::SetSlotValueSetting(const std::string& key, float value, unsigned slot)
{
    if (slot < kSlotCount)
        mPorts.mSlots[slot].mValueSettings[key] = value;
}

void ControllerPresetHost::SaveSlotPreferences(unsigned slot)
{
    if (slot < kSlotCount && !mPorts.mPreferences.SaveSlotPreferences(slot, std::nullopt))
        Log().Log("preset", LogLevel::Error, "The preferences of slot ", slot, " could not be saved");
}

// ---- Steps of its own -----------------------------------------------------------------------

void ControllerPresetHost::RestorePresetLocks()
{
    // A restored session keeps exactly the values it was saved with.
    const JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get();
    const auto* wrapper = manager != nullptr
                              ? dynamic_cast<const PresetParamWrapper*>(manager->GetPresetParamWrapper())
                              : nullptr;
    if (wrapper == nullptr || IsRestoringState())
        return;
    const int part = wrapper->GetLastAppliedPart();
    if (!IsSlot(part))
        return;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        if (part == 0 || slot == static_cast<uint32_t>(part))
            for (const auto& lock : mPorts.mSlots[slot].mActionSet.mPresetLocks)
                lock->RestoreLockedValues();
}

void ControllerPresetHost::SetReserved(uint32_t index, uint32_t slot, float value)
{
    if (const auto id = mPorts.mParams.GetReservedParamId(index, slot))
        mPorts.mParamChanges.SetParamValueIfChanged(OriginCode(ChangeOrigin::kMapping), *id,
                                                    ParamValue(value));
}

std::optional<ParamId> ControllerPresetHost::FindBuiltIn(BuiltInParam param, int slot) const
{
    if (slot < 0)
        return std::nullopt;
    const auto index = static_cast<uint32_t>(slot);
    switch (param)
    {
    case BuiltInParam::kMapControllerTab:
        return mPorts.mParams.GetReservedParamId(ReservedParams::kMapControllerTab, index);
    case BuiltInParam::kUrlAudioStreamerPlay:
        return mPorts.mParams.GetReservedParamId(ReservedParams::kUrlAudioStreamerPlay, index);
    case BuiltInParam::kHardwareFilterMode:
        return mPorts.mParams.GetReservedInternalParamId(ReservedParams::kHardwareFilterMode, index);
    case BuiltInParam::kHardwareFilterDisplay:
        return mPorts.mParams.GetReservedInternalParamId(ReservedParams::kHardwareFilterDisplay, index);
    }
    return std::nullopt;
}

} // namespace Quenmar::WrapperLib
