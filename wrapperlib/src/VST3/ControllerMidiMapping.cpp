// MIDI controllers from the host: the answer to the host's MIDI mapping, the
// controller helper parameters and what their values do (learn, RPN/NRPN,
// assignments with takeover, bank select), program changes, the
// configuration kept in the plug-in state, and the controller's side of the
// assignment model. The files and controllers read at initialize and the
// reactions to the MIDI settings: ControllerMidiSettings.
#include "wrapperlib/src/VST3/ControllerMidiMapping.h"

#include "Midi/MidiAssignmentNotice.h"

#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"
#include "wrapperlib/src/VST3/HostRecognition.h"

#include "error/Assert.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "Midi/MidiHostMapping.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/Params/VstParam.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;
using JuceQuenmarLib::MidiAssignmentConfig;
using JuceQuenmarLib::MidiConfigKey;
using JuceQuenmarLib::MidiConfigManager;
using JuceQuenmarLib::MidiRPN;
using JuceQuenmarLib::RpnMessage;
namespace MidiHelperIds = JuceQuenmarLib::MidiHelperIds;

namespace
{
constexpr const char* kMidi = "midi";

using ReservedParams::kAssignmentChanged;
using ReservedParams::kBrowseFilter;
using ReservedParams::kBrowsePreset;
using ReservedParams::kMidiAssign;
using ReservedParams::kSelectedForAssignment;
using ReservedParams::kVstProgramChange0;

constexpr int32_t kBankSelectMsb = 0;
constexpr int32_t kBankSelectLsb = 32;

/// The controller bindings that the instrument's description declares.
class DescriptionMappingSource : public JuceQuenmarLib::IMidiHostMappingSource
{
public:
    explicit DescriptionMappingSource(uint32_t instrumentId) : mInstrumentId(instrumentId) {}

    std::optional<int32_t> FindMpeParam(int32_t channel, int32_t controller) const override
    {
        uint32_t index = 0;
        if (GetChannelControllerParam(mInstrumentId, channel, static_cast<uint32_t>(controller), index) != 0)
            return std::nullopt;
        return static_cast<int32_t>(MakeParamId(0, index));
    }

    std::optional<int32_t> FindDeclaredControllerParam(int32_t controller, int32_t channel) const override
    {
        const auto index = GetMidiControllerParam(mInstrumentId, static_cast<uint32_t>(controller),
                                                  static_cast<uint32_t>(channel));
        if (!index)
            return std::nullopt;
        return static_cast<int32_t>(MakeParamId(0, *index));
    }

private:
    const uint32_t mInstrumentId;
};

} // namespace

ControllerMidiMapping::ControllerMidiMapping(const Ports& ports)
    : mPorts(ports), mModel(ports.mModel), mFrontEnd(ports.mFrontEnd), mParams(ports.mParams)
{
}

// ---- The engine host's view -------------------------------------------------------------------------

WrapperLib::IEngineMidiAssignments* ControllerMidiMapping::GetEngineMidiAssignments()
{
    return &mFrontEnd.mAdapter;
}

// ---- IMidiMapping ----------------------------------------------------------------------------------

JuceQuenmarLib::MidiHostMappingSettings ControllerMidiMapping::GetMidiHostMappingSettings() const
{
    JuceQuenmarLib::MidiHostMappingSettings settings = mFrontEnd.mMpe;
    settings.mMidiChannelIndex = mPorts.mMidiChannelIndex;
    return settings;
}

bool ControllerMidiMapping::IsRefusedByMultiInstrumentHost(int32_t controller, int32_t channel) const
{
    // Products that host instruments in parts keep a controller that their
    // MIDI configuration gives to one of their own preset parameters away
    // from the host's mapping while a single preset is loaded.
    const JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager();
    if (presets == nullptr ||
        !JuceQuenmarLib::IsMultiInstrumentHost(mPorts.mDescriptions.GetFirstSlotInstrumentId()) ||
        presets->GetCurrentPreset().mId.mMode != JuceQuenmarLib::PresetDataId::eMode_Single)
        return false;
    const JuceQuenmarLib::MidiAssignmentInfo info =
        mModel.GetAssignmentWithFallback(controller, channel, true, MidiConfigManager::kMessageSide);
    if (!info.mFound || info.mParamId < 0 || SlotOfParamId(static_cast<ParamId>(info.mParamId)) != 0 ||
        IsMidiLearnActive())
        return false;
    const ParamDescriptor& descriptor = mParams.GetDescriptor(static_cast<ParamId>(info.mParamId));
    return (descriptor.mMappingFlags & MappingFlags::kMappable) == 0 &&
           descriptor.HasFlag(ParamFlags::kSavedInPreset);
}

tresult ControllerMidiMapping::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                           Vst::CtrlNumber midiControllerNumber,
                                                           Vst::ParamID& id)
{
    ScopedMessageThreadAccess access;
    try
    {
        std::optional<DescriptionMappingSource> source;
        if (mPorts.mDescriptions.GetMainInstrumentParamDesc() != nullptr)
            source.emplace(mPorts.mDescriptions.GetMainInstrumentId());
        const auto mapped = JuceQuenmarLib::ResolveHostControllerMapping(
            busIndex, channel, midiControllerNumber, GetMidiHostMappingSettings(), mFrontEnd.mFirstHelper,
            source ? &*source : nullptr);
        if (!mapped)
            return kResultFalse;
        id = static_cast<Vst::ParamID>(*mapped);
        int32_t controller = 0;
        int32_t helperChannel = 0;
        if (MidiHelperIds::FromHelperId(mFrontEnd.mFirstHelper, *mapped, controller, helperChannel) &&
            IsRefusedByMultiInstrumentHost(controller, helperChannel))
            return kResultFalse;
        return kResultOk;
    }
    catch (const std::exception& e)
    {
        AssertFailedNoThrow("false", __LINE__, __FILE__, e.what());
    }
    catch (...)
    {
        AssertFailedNoThrow("false", __LINE__, __FILE__);
    }
    return kResultFalse;
}

void ControllerMidiMapping::StoreHelperValue(ParamId tag, float value)
{
    if (VstParam* helper = mParams.FindLiveVstParam(tag))
        helper->SetValue(ParamValue(value), OriginCode(ChangeOrigin::kSilent), NotifyMode::Never);
}

tresult ControllerMidiMapping::SetHelperParamFromHost(ParamId tag, int32_t controller, int32_t channel,
                                                      float value)
{
    // A keyboard event may come before the preset browser exists: the event is handled without
    // it (it has no reaction of the browser yet), never refused with an error.
    StoreHelperValue(tag, value);

    const bool rpnController = MidiRPN::IsRpnController(controller);
    Log().Log(kMidi, rpnController ? LogLevel::Debug : LogLevel::Info, "setParamNormalized: midi cc ",
              controller, " chan ", channel, " val ", value);

    // Feed answers a message only for one of the six controllers, once the message is complete.
    if (const std::optional<RpnMessage> rpn = mFrontEnd.mRpn.Feed(controller, channel, value))
    {
        int32_t id = -1;
        float normalized = 0.0f;
        if (!HandleRpnNrpn(id, normalized, *rpn) || id == -1)
            return kResultFalse;
        mParams.SetParamValue(OriginCode(ChangeOrigin::kRpn), static_cast<ParamId>(id),
                              ParamValue(normalized));
        return kResultOk;
    }

    if (controller == kBankSelectMsb || controller == kBankSelectLsb)
    {
        const bool msb = controller == kBankSelectMsb;
        Log().Log(kMidi, LogLevel::Notice,
                  msb ? "Midi message catch to select a playlist " : "Midi message catch to select a song ",
                  controller, " chan ", channel, " val ", value);
        if (mPorts.mMidiChannelIndex != 0 && mPorts.mMidiChannelIndex != channel + 1)
            return kResultOk;
        RequestPresetBrowser(msb ? MidiFrontEnd::BrowserRequest::kPlaylist
                                 : MidiFrontEnd::BrowserRequest::kSong,
                             MidiRPN::ToByte(value));
        return kResultOk;
    }

    mModel.LearnMidiController(controller, channel);
    if (IsMidiLearnActive())
        return kResultOk;

    const JuceQuenmarLib::MidiAssignmentInfo info =
        mModel.GetAssignmentWithFallback(controller, channel, true, MidiConfigManager::kMessageSide);
    if (!info.mFound)
    {
        if (!rpnController)
            Log().Log(kMidi, LogLevel::Info, " Param midi ", tag, " not assigned");
        return kResultOk;
    }
    const auto target = static_cast<ParamId>(info.mParamId);
    // Browsing controllers are read against the centre: the next value is a step.
    const auto browsePreset = mParams.GetReservedVstParamId(kBrowsePreset, 0);
    const auto browseFilter = mParams.GetReservedVstParamId(kBrowseFilter, 0);
    if ((browsePreset && target == *browsePreset) || (browseFilter && target == *browseFilter))
        StoreHelperValue(tag, 0.5f);

    const ParamInterface& parameter = mParams.GetParamInterface(target);
    if (!parameter.GetValue().IsFloat())
        return kResultFalse;
    const float current = parameter.GetValue().GetFloat();
    const JuceQuenmarLib::MidiControllerOutcome outcome = mModel.ComputeControllerValue(
        MidiConfigManager::kMessageSide, controller, channel, info, value, current);
    if (outcome.mSendPosition)
        mParams.SetParamValue(OriginCode(ChangeOrigin::kNotifyOnly), target, ParamValue(outcome.mScaled));
    if (outcome.mApply)
        mParams.SetParamValue(OriginCode(ChangeOrigin::kMidiLearn), target, ParamValue(outcome.mValue));
    // A controller that shows the values itself: the editor's tooltips would only repeat them.
    if (const OutputMidiManager* output = mPorts.mServices.GetMidiOutputManager();
        output != nullptr && output->CurrentControllerHasFlag(ControllerFlags::kDisplayValues))
    {
        mPorts.mHost.PostHideSlotTooltips();
        if (OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager())
            hardware->ShowParameterValue(
                static_cast<int32_t>(target), outcome.mApply ? outcome.mValue : current,
                static_cast<int32_t>(controller), info.mTakeover == JuceQuenmarLib::TakeoverMode::Knob,
                outcome.mApply);
    }
    return kResultOk;
}

void ControllerMidiMapping::RequestPresetBrowser(MidiFrontEnd::BrowserRequest request, int32_t index)
{
    JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager();
    if (presets == nullptr)
        return;
    switch (request)
    {
    case MidiFrontEnd::BrowserRequest::kPlaylist:
        mPorts.mHost.ReportUsageEvent("Preset", "CC MSB", 1);
        break;
    case MidiFrontEnd::BrowserRequest::kSong:
        mPorts.mHost.ReportUsageEvent("Preset", "CC LSB", 1);
        break;
    case MidiFrontEnd::BrowserRequest::kPreset:
        mPorts.mHost.ReportUsageEvent("Preset", "CC Program Change", 1);
        break;
    }
    // Before the preset browser exists a browsing request has nothing to move.
    if (presets->GetPresetBrowserController() == nullptr)
        return;
    if (mFrontEnd.mBrowserHandler)
        mFrontEnd.mBrowserHandler(request, index);
    else
        Log().Log(kMidi, LogLevel::Info, "The preset browser does not select presets from MIDI messages yet");
}

// ---- Program changes, RPN/NRPN ---------------------------------------------------------------------

bool ControllerMidiMapping::SelectPresetFromProgramChange(ParamId id, float value, int32_t channelIndex)
{
    const auto first = mParams.GetReservedVstParamId(kVstProgramChange0, 0);
    if (!first || (mParams.GetDescriptor(id).mVstFlags & VstFlags::kProgramChange) == 0)
        return false;
    Log().Log(kMidi, LogLevel::Notice, "Program Change message catch to select a preset chan ",
              static_cast<int64_t>(id) - static_cast<int64_t>(*first), " val ", value);
    const auto change = JuceQuenmarLib::DecodeProgramChange(static_cast<int32_t>(*first),
                                                            static_cast<int32_t>(id), value, channelIndex);
    if (!change)
        return false;
    RequestPresetBrowser(MidiFrontEnd::BrowserRequest::kPreset, change->mProgram);
    return true;
}

bool ControllerMidiMapping::HandleRpnNrpn(int32_t& id, float& value, const RpnMessage& message)
{
    // Only the controller configuration maps RPN and NRPN numbers.
    if (mModel.GetCurrentMIDIConfig(true).GetName().empty())
        return false;
    const int32_t assigned = mModel.FindRpnNrpnAssignment(message);
    if (assigned == -1)
        return false;
    const OutputMidiManager* output = mPorts.mServices.GetMidiOutputManager();
    const int32_t format = output != nullptr ? output->GetRpnValueMode() : 1;
    if (format == 1)
    {
        value = MidiRPN::DataToNormalized(message.mValue);
    }
    else if (format == 0)
    {
        // A signed value in the parameter's own units, scaled by its description.
        const ParamDescriptor& descriptor = mParams.GetDescriptor(static_cast<ParamId>(assigned));
        if (descriptor.mRpnScaleFactor == 0.0f)
            return false;
        const float plain = MidiRPN::DataToSigned(message.mValue) / descriptor.mRpnScaleFactor;
        const auto& mapping = descriptor.mMapping;
        const float low = std::min(mapping.GetMinimum(), mapping.GetMaximum());
        const float high = std::max(mapping.GetMinimum(), mapping.GetMaximum());
        // A value outside the parameter's range is refused, not held at its end.
        if (!(plain >= low && plain <= high))
            return false;
        value = mapping.ValueToNormalized(plain);
    }
    else
    {
        return false;
    }
    id = assigned;
    Log().Log(kMidi, LogLevel::Notice, "midi ", message.mNrpn ? "NRPN " : "RPN ", message.mNumber, " val ",
              value);
    return true;
}

int32_t ControllerMidiMapping::GetMidiConfigValue(int32_t controller, int32_t channel, bool fallback) const
{
    return mModel.GetCurrentMIDIConfig(fallback).GetParamId(controller, channel);
}

// ---- Learn selection ---------------------------------------------------------------------------------

int32_t ControllerMidiMapping::MIDICCAssignmentParamChanged() const
{
    const ParamInterface& parameter = mParams.GetReservedInternalParamInterface(kSelectedForAssignment, 0);
    const ParamValue& value = parameter.GetValue();
    if (!value.IsFloat())
    {
        if (value.GetLength() != 4)
        {
            Log().Log(
                kMidi, LogLevel::Debug,
                "MIDICCAssignmentParamChanged - current id selected has a size which is different of 4");
            return -1;
        }
        return 0;
    }
    return static_cast<int32_t>(value.GetFloat());
}

void ControllerMidiMapping::OnLearnParamChanged(ParamId id, const ParamValue& value)
{
    if (const auto assign = mParams.GetReservedInternalParamId(kMidiAssign, 0); assign && id == *assign)
        mModel.SetLearnStateActive(value.IsFloat() && value.GetFloat() >= 0.5f);
    else if (const auto selected = mParams.GetReservedInternalParamId(kSelectedForAssignment, 0);
             selected && id == *selected)
        mModel.ArmLearnState(MIDICCAssignmentParamChanged());
}

void ControllerMidiMapping::ClearSelectedParameterForMidiLearn()
{
    SetMidiLearnParamId(-1, false);
}

void ControllerMidiMapping::SetLastSelectedParameterId(int32_t id, bool unassign, bool toggleMode)
{
    const auto assign = mParams.GetReservedInternalParamId(kMidiAssign, 0);
    if (assign && id == static_cast<int32_t>(*assign) && IsMidiLearnActive())
    {
        ClearSelectedParameterForMidiLearn();
        // The learn selection ended: the keyboard's displays show the current values again.
        if (OutputMidiManager* output = mPorts.mServices.GetMidiOutputManager())
            output->RefreshControllerOutput();
        return;
    }
    if (id < 0)
        return;
    const ParamDescriptor& descriptor = mParams.GetDescriptor(static_cast<ParamId>(id));
    if (!descriptor.HasFlag(ParamFlags::kMidiAssignable))
        return;
    if (IsInternalParamId(static_cast<ParamId>(id)))
    {
        Log().Log(
            kMidi, LogLevel::Error,
            "SetLastSelectedParameterId::Framework does not allow to perform MIDI assignment on a internal "
            "parameter ",
            descriptor.mName);
        return;
    }
    if (toggleMode)
    {
        const bool on = IsMidiLearnActive();
        if (unassign && on)
            SetMidiLearnActive(false);
        else if (!unassign && !on)
            SetMidiLearnActive(true);
    }
    if (!IsMidiLearnActive())
        return;
    if (unassign)
        SetMIDICCAssigned(id, -1, -1, false, true);
    else
        SetMidiLearnParamId(id, false);
}

// ---- IMidiAssignmentManager: the host-side operations -------------------------------------------------

bool ControllerMidiMapping::IsChannelPressure(int32_t controller) const
{
    return controller == MidiAssignmentConfig::kChannelPressure;
}

bool ControllerMidiMapping::IsPitchBend(int32_t controller) const
{
    return controller == MidiAssignmentConfig::kPitchBend;
}

bool ControllerMidiMapping::IsMidiLearnActive() const
{
    return mModel.GetLearnState().IsActive();
}

void ControllerMidiMapping::SetMidiLearnActive(bool active)
{
    // The parameter's notification moves the state too; setting it here keeps
    // the answer right before that notification has run.
    const auto id = mParams.GetReservedInternalParamId(kMidiAssign, 0);
    if (!id)
        return;
    mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), *id, ParamValue(active ? 1.0f : 0.0f));
    mModel.SetLearnStateActive(active);
}

int32_t ControllerMidiMapping::GetMidiLearnParamId() const
{
    // An instrument without the selection parameter never arms one.
    return mModel.GetLearnState().GetParamId();
}

void ControllerMidiMapping::SetMidiLearnParamId(int32_t paramId, bool fallback)
{
    if (const auto id = mParams.GetReservedInternalParamId(kSelectedForAssignment, 0))
        mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), *id,
                              ParamValue(paramId == -1 ? -1.0f : static_cast<float>(paramId)));
    mModel.ArmLearnState(paramId);
    mModel.NotifyLearnParamChanged(paramId, fallback);
}

int32_t ControllerMidiMapping::GetMidiLearnActiveParamId() const
{
    const auto id = mParams.GetReservedInternalParamId(kMidiAssign, 0);
    return id ? static_cast<int32_t>(*id) : -1;
}

int32_t ControllerMidiMapping::GetAssignmentNotificationParamId() const
{
    const auto id = mParams.GetReservedInternalParamId(kAssignmentChanged, 0);
    return id ? static_cast<int32_t>(*id) : -1;
}

std::string ControllerMidiMapping::GetParamName(int32_t paramId) const
{
    if (paramId < 0)
        return {};
    return mParams.GetDescriptor(static_cast<ParamId>(paramId)).mName;
}

// ---- IMidiAssignmentManager: the model's operations this controller extends -------------------------

void ControllerMidiMapping::DeleteMIDIConfig(const MidiConfigKey& key)
{
    ClearSelectedParameterForMidiLearn();
    mModel.JuceQuenmarLib::MidiConfigManager::DeleteMIDIConfig(key);
}

void ControllerMidiMapping::NotifyMIDIConfigChanged()
{
    mModel.JuceQuenmarLib::MidiConfigManager::NotifyMIDIConfigChanged();
    RefreshControllerNumberActions(kAllControllers);
}

void ControllerMidiMapping::NotifyAssignmentChanged(int32_t paramId, int32_t controller, int32_t channel,
                                                    float min, float max, bool fallback)
{
    mModel.JuceQuenmarLib::MidiConfigManager::NotifyAssignmentChanged(paramId, controller, channel, min, max,
                                                                      fallback);
    RefreshControllerNumberActions(controller);
}

void ControllerMidiMapping::RefreshControllerNumberActions(int32_t controller)
{
    // The keyboard's displays of what its knobs move follow the assignments, whoever changed them
    // (learn, the assignment list, a configuration switch).
    if (OutputMidiManager* output = mPorts.mServices.GetMidiOutputManager())
        output->UpdateCCActionsFromAssignments(mModel.GetCurrentMIDIConfig(false), controller);
}

void ControllerMidiMapping::SetRelative(bool relative, int32_t controller, int32_t channel, bool fallback)
{
    mModel.MarkCurrentConfigModified(fallback);
    mModel.JuceQuenmarLib::MidiConfigManager::SetRelative(relative, controller, channel, fallback);
}

void ControllerMidiMapping::SetMinMax(float min, float max, int32_t controller, int32_t channel,
                                      bool fallback)
{
    mModel.MarkCurrentConfigModified(fallback);
    mModel.JuceQuenmarLib::MidiConfigManager::SetMinMax(min, max, controller, channel, fallback);
}

void ControllerMidiMapping::SetEditable(bool value, int32_t controller, int32_t channel, bool fallback)
{
    mModel.MarkCurrentConfigModified(fallback);
    mModel.JuceQuenmarLib::MidiConfigManager::SetEditable(value, controller, channel, fallback);
}

bool ControllerMidiMapping::SetMIDICCAssigned(int32_t paramId, int32_t controller, int32_t channel,
                                              bool fallback, bool notifyHost)
{
    mModel.MarkCurrentConfigModified(fallback);
    if (!mModel.JuceQuenmarLib::MidiConfigManager::SetMIDICCAssigned(paramId, controller, channel, fallback,
                                                                     notifyHost))
        return false;

    // The assignment-changed notice: who, where, range, relative, which configuration.
    const bool removing = controller == -1;
    const MidiAssignmentConfig& config = mModel.GetCurrentMIDIConfig(fallback);
    JuceQuenmarLib::MidiAssignmentNotice notice = removing
                                                      ? JuceQuenmarLib::MidiAssignmentNotice::Removal(paramId)
                                                      : JuceQuenmarLib::MidiAssignmentNotice{};
    if (!removing)
    {
        notice.mParamId = paramId;
        notice.mController = controller;
        notice.mChannel = channel;
        notice.mMin = config.GetMin(controller, channel);
        notice.mMax = config.GetMax(controller, channel);
        notice.mRelative = config.IsRelative(controller, channel);
    }
    notice.mFallback = fallback;
    const JuceQuenmarLib::MidiAssignmentNotice::Bytes record = notice.Encode();
    if (const auto id = mParams.GetReservedInternalParamId(kAssignmentChanged, 0))
        mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), *id,
                              ParamValue(record.data(), record.size()));

    // A plain VST3 Live is never asked to read the mapping again.
    const bool hostRereads =
        mPorts.mHost.GetHostKind() == HostKinds::kHostLive && mPorts.mDescriptions.IsPlainVst3Host();
    if (notifyHost && !hostRereads)
        mPorts.mHost.RestartMidiMapping();
    return true;
}

// ---- The MIDI configuration in the plug-in state ------------------------------------------------------

bool ControllerMidiMapping::GetMidiConfigStateText(std::string& text, bool& modified) const
{
    if (!mFrontEnd.mConfigReady)
        return false;
    text = mModel.GetCurrentMIDIConfigXml();
    modified = mModel.GetCurrentMIDIConfig(false).IsModified();
    return true;
}

bool ControllerMidiMapping::ImportMidiConfigStateText(const std::string& text)
{
    try
    {
        if (mModel.SetCurrentMIDIConfigFromXml(text))
            return true;
        Log().Log(kMidi, LogLevel::Error, "The MIDI configuration of the state holds no configuration");
    }
    catch (const std::exception& e)
    {
        // A damaged state keeps the current configuration.
        Log().Log(kMidi, LogLevel::Error,
                  "The MIDI configuration of the state could not be read: ", e.what());
    }
    return false;
}

void ControllerMidiMapping::ReselectCurrentMidiConfig()
{
    // A configuration that is not in the list (edited and never stored)
    // stays as it is rather than giving way to another one.
    const MidiConfigKey key = mModel.GetCurrentMIDIConfig(false).GetKey();
    if (!key.mName.empty() && mModel.HasMIDIConfig(key))
        mModel.SetCurrentMidiConfigName(key);
}

} // namespace Quenmar::WrapperLib
