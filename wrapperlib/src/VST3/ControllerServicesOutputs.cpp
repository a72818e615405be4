// The instance's output managers: the hardware controller's front end (what
// the keyboard's screens and knobs reach of the instance), the controller
// lock and the hardware output manager.
#include "wrapperlib/src/VST3/PresetManagerMessageThread.h"
#include "wrapperlib/src/VST3/ControllerServices.h"

#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "encoding/Accessibility.h"
#include "log/CLog.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "ModulePath.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/VST3/ControllerNks.h"
#include "wrapperlib/src/VST3/DefaultPreset.h"
#include "wrapperlib/src/VST3/HostRecognition.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/VST3/PresetBrowserSetup.h"
#include "wrapperlib/src/VST3/PresetParamWrapper.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "xml/xml_tools.h"
#include "Midi/MidiConfigManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "DeclarativeCore/SShared.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace Quenmar::WrapperLib
{

// ---- Output managers --------------------------------------------------------------------------------

HardwareFrontEnd ControllerServices::MakeHardwareFrontEnd()
{
    IParamAccess& params = mPorts.mPresetHost.mParams;
    const EngineSwapControl::SlotBank& slots = mPorts.mPresetHost.mSlots;
    const std::unique_ptr<OutputMidiManager>& outputs = mPorts.mOutputMidiManager;
    const std::unique_ptr<JuceQuenmarLib::PresetManager>& presets = mPorts.mPresetHost.mPresetManager;
    IMappingManagerSource& mappings = mPorts.mPresetHost.mMappings;
    IHardwareBrowsingActions& browsing = mPorts.mBrowsing;
    HardwareFrontEnd frontEnd;
    frontEnd.mFindParam = [&slots](const std::string& name) -> int32_t
    {
        const auto index = GetParamIdFromName(slots[0].mInstrumentId, name);
        return index ? static_cast<int32_t>(MakeParamId(0, *index)) : -1;
    };
    frontEnd.mValueTexts = [&params](int32_t id)
    { return params.GetDescriptor(static_cast<ParamId>(id)).GetItemList().mItems; };
    frontEnd.mParamValue = [&params](int32_t id)
    {
        ParamValue value;
        params.GetParamValue(static_cast<ParamId>(id), value);
        return value;
    };
    frontEnd.mSetParam = [&changes = mPorts.mPresetHost.mParamChanges](int32_t id, const ParamValue& value)
    { changes.SetParamValueIfChanged(OriginCode(ChangeOrigin::kProgram), static_cast<ParamId>(id), value); };
    frontEnd.mMaxDataLength = [&params](int32_t id)
    { return params.GetDescriptor(static_cast<ParamId>(id)).mDefaultValue.GetLength(); };
    frontEnd.mControllerName = [&outputs]
    { return outputs != nullptr ? outputs->GetCurrentControllerName() : std::string(); };
    frontEnd.mControllerFlags = [&outputs]() -> uint32_t
    { return outputs != nullptr ? outputs->FindController(outputs->GetCurrentControllerName()).mFlags : 0u; };
    frontEnd.mIsStandaloneHost = [&host = mPorts.mHost] { return host.IsStandaloneHost(); };
    frontEnd.mControllerConnected = [&outputs]
    {
        return outputs != nullptr &&
               (!outputs->GetInputDeviceName().empty() || !outputs->GetOutputDeviceName().empty());
    };
    frontEnd.mOutputPort = [&outputs]() -> IMidiOutputPort*
    { return outputs != nullptr ? outputs->GetPort() : nullptr; };
    frontEnd.mCanUndoOrRedo = [&undo = mPorts.mPresetHost.mUndoSystem](bool back)
    {
        const JuceQuenmarLib::IUndoSystem* history = undo.GetUndoSystem();
        return history != nullptr && (back ? history->CanUndo() : history->CanRedo());
    };
    frontEnd.mPresetManager = [&presets] { return presets.get(); };
    frontEnd.mPopupParam = [&params](int32_t id) -> std::optional<HardwareFrontEnd::PopupParam>
    {
        const auto paramId = static_cast<ParamId>(id);
        if (params.FindParamInterface(paramId) == nullptr)
            return std::nullopt;
        const ParamDescriptor& descriptor = params.GetDescriptor(paramId);
        HardwareFrontEnd::PopupParam param;
        param.mTitle = params.GetParamInterface(paramId).GetTitle();
        param.mValueTexts = descriptor.GetItemList().mItems;
        const ParamDescriptor::Mapping mapping = descriptor.mMapping;
        param.mToDisplay = [mapping](float v) { return mapping.NormalizedToValue(v); };
        param.mUnit = descriptor.mUnit;
        // The description's decimals: a coarse tune shows "12 st", not the automatic "12.0 st".
        param.mPrecision = mapping.GetPrecision();
        param.mHostVisible = !IsInternalParamId(paramId);
        param.mSlot = SlotOfParamId(paramId);
        return param;
    };
    // A control whose moves go to one target through the mapping manager (a keyboard knob): the
    // name the mapping gives it and the target. A loaded two-part multi names the part as well.
    frontEnd.mMacroControl = [&params, &presets,
                              &mappings](int32_t id) -> std::optional<HardwareFrontEnd::MacroControl>
    {
        const auto paramId = static_cast<ParamId>(id);
        if (params.FindParamInterface(paramId) == nullptr)
            return std::nullopt;
        const ParamDescriptor& descriptor = params.GetDescriptor(paramId);
        if ((descriptor.mMappingFlags & MappingFlags::kMappable) == 0 || descriptor.mNbMapping > 1)
            return std::nullopt;
        const bool twoParts = presets != nullptr && presets->GetCurrentPreset().mId.IsTwoPartMulti();
        ParamMappingMgr& manager = mappings.GetMappingManager();
        HardwareFrontEnd::MacroControl macro;
        macro.mDisplayName = manager.GetMappedParamDisplayName(id, twoParts);
        if (!manager.GetParamMapping(paramId, macro.mTarget))
            macro.mTarget = -1;
        return macro;
    };
    frontEnd.mFindSlotParam = [&slots](const std::string& name, uint32_t slot) -> int32_t
    {
        if (slot >= IParametersModifier::kSlotCount)
            return -1;
        const auto index = GetParamIdFromName(slots[slot].mInstrumentId, name);
        return index ? static_cast<int32_t>(MakeParamId(slot, *index)) : -1;
    };
    frontEnd.mFindResource = [](const std::string& relativePath)
    {
        std::string folder;
        if (!Resources::GetInstance().FindFile(relativePath, folder, false))
            return std::string();
        return folder + relativePath;
    };
    frontEnd.mListenToParam = [&params](int32_t id, IParamListener& listener)
    { params.AddParamListener(static_cast<ParamId>(id), &listener, false); };
    frontEnd.mDefaultValue = [&params](int32_t id)
    { return params.GetDescriptor(static_cast<ParamId>(id)).GetDefaultFloat(); };
    frontEnd.mApplyRelativeChange = [&edits = mPorts.mEdits](int32_t id, int32_t steps, float fraction) {
        edits.ApplyRelativeControllerChange(static_cast<ParamId>(id), {steps, fraction});
    };
    // The part the keyboard controls becomes the hardware's slot of the parameter mapping.
    frontEnd.mSelectHardwareSlot = [&mappings](int32_t part)
    { mappings.GetMappingManager().SelectSlotFromHardware(static_cast<uint32_t>(part), part); };
    frontEnd.mOpenPresetBrowser = [&browsing] { browsing.OpenPresetBrowser(); };
    // The editor mirrors the keyboard's parameter popup in its message overlay.
    frontEnd.mShowOverlay = [&editor = mPorts.mPresetHost.mEditor](const std::string& text)
    { editor.ShowMessageOverlay(text); };
    frontEnd.mSetSplitPointShortcut = [&mappings](bool held)
    { mappings.GetMappingManager().SetSplitPointMode(held); };
    frontEnd.mValidatePreset = [&browsing](int32_t pressed)
    { browsing.ValidatePresetFromHardware(pressed != 0); };
    // The compact keyboard's like button: the like of a long press, with the button already let go.
    frontEnd.mToggleCurrentPresetLike = [&browsing] { browsing.OnValidateLongPress(false); };
    frontEnd.mBrowseFilter = [&browsing](int32_t steps, float fraction, bool fromEncoder)
    { browsing.BrowseFilterFromHardware(steps, fraction, fromEncoder); };
    frontEnd.mValidateFilter = [&browsing](bool pressed) { browsing.ValidateFilterFromHardware(pressed); };
    frontEnd.mChangeMultiPartValue = [&browsing](int32_t steps) { browsing.StepPartKeyRange(steps); };
    frontEnd.mChangePartOctave = [&browsing](int32_t part, int32_t steps)
    { browsing.StepPartTransposeOrOctave(part, steps, false); };
    frontEnd.mChangePartMidiChannel = [&browsing](int32_t part, int32_t steps)
    { browsing.StepPartMidiChannel(part, steps); };
    return frontEnd;
}

void ControllerServices::OnControllerLockChanged(const ParamValue& value, int origin)
{
    OutputMidiManager* output = mPorts.mOutputMidiManager.get();
    if (origin == OriginCode(ChangeOrigin::kProgram) || output == nullptr || !value.IsFloat())
        return;
    if (mPortUnlock == nullptr)
        mPortUnlock = std::make_unique<DelayedPortUnlock>(
            [&outputs = mPorts.mOutputMidiManager]
            {
                if (OutputMidiManager* manager = outputs.get())
                    if (IMidiOutputPort* port = manager->GetPort())
                        port->UnlockPort();
            });
    if (value.GetFloat() <= 0.5f)
    {
        mPortUnlock->Start();
        return;
    }
    mPortUnlock->Cancel();
    mPorts.mStateHost.SelectControllerByName(output->GetCurrentControllerName());
    IMidiOutputPort* port = output->GetPort();
    SetControllerLockState(port != nullptr && port->LockPort() ? kLockedByThisInstance : kLockFailed);
    if (mOutputHWManager != nullptr)
    {
        mOutputHWManager->SendSoftConnect(true);
        mOutputHWManager->RefreshHardware(true);
    }
}

void ControllerServices::OnSoftConnectReceived(const ParamValue& value, int origin)
{
    // A keyboard announces itself through its learned controls, with the button let go.
    if (origin != OriginCode(ChangeOrigin::kMidiLearn) || mOutputHWManager == nullptr || !value.IsFloat() ||
        value.GetFloat() >= 0.5f)
        return;
    OutputMidiManager* output = mPorts.mOutputMidiManager.get();
    IMidiOutputPort* port = output != nullptr ? output->GetPort() : nullptr;
    if (port != nullptr && port->GetLockState() == kNotLocked)
        SetControllerLockState(port->LockPort() ? kLockedByThisInstance : kLockFailed);
    mOutputHWManager->OnSoftConnect();
}

void ControllerServices::SetControllerLockState(int state)
{
    // A keyboard can announce itself to an instance whose preset database would not open, so
    // that no browser shows the lock: the lock stands all the same and its parameter follows it.
    if (JuceQuenmarLib::PresetManager* presets = mPorts.mPresetHost.mPresetManager.get())
    {
        if (JuceQuenmarLib::PresetBrowserController* browser = presets->GetPresetBrowserController())
            browser->SetMidiFocusButtonState(static_cast<unsigned int>(state));
        else
            Log().Log("midi", LogLevel::Error, JuceQuenmarLib::IPresetManager::kNoBrowserControllerText);
    }
    if (state != kLockFailed && state != kNotLocked && state != kLockedByThisInstance)
        return;
    // The instance's own write: its reaction ignores the program origin.
    if (const auto lock =
            mPorts.mPresetHost.mParams.GetReservedParamId(ReservedParams::kMidiControllerLock, 0))
        mPorts.mPresetHost.mParamChanges.SetParamValueIfChanged(
            OriginCode(ChangeOrigin::kProgram), *lock,
            ParamValue(state == kLockedByThisInstance ? 1.0f : 0.0f));
}

void ControllerServices::SendDisplayReleaseText()
{
    static constexpr const char* kReleaseText = "_Q";
    if (mOutputHWManager != nullptr && mOutputHWManager->IsPocketra3Keyboard())
        mOutputHWManager->SendDisplayText(kReleaseText, true);
}

void ControllerServices::CreateOutputHWManager()
{
    JuceQuenmarLib::IUndoSystemGetter& undo = mPorts.mPresetHost.mUndoSystem;
    if (mOutputHWManager != nullptr)
        undo.RemoveUndoSystemListener(mOutputHWManager.get());
    mOutputHWManager = std::make_unique<OutputHWManager>(MakeHardwareFrontEnd());
    mOutputHWManager->UndoSystemChanged();
    undo.AddUndoSystemListener(mOutputHWManager.get());
    if (JuceQuenmarLib::PresetManager* presets = mPorts.mPresetHost.mPresetManager.get())
        if (JuceQuenmarLib::PresetBrowserController* browser = presets->GetPresetBrowserController())
            browser->SetBrowserHardware(mOutputHWManager.get());
}

} // namespace Quenmar::WrapperLib
