// The instance's MIDI settings: the configuration files and controller
// definitions read at initialize and the controller chosen among them, the
// reactions to "MIDI Controller", "MIDITakeOverMode", the MIDI channel and
// the MPE settings, the knobs of the small keyboard and the usage events of
// MIDI features.
#include "wrapperlib/src/VST3/ControllerMidiSettings.h"

#include "wrapperlib/src/VST3/HostRecognition.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "log/CLog.h"
#include "math/mapping/IPotardMapping.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "Midi/MidiControllerNames.h"
#include "Midi/MidiHostMapping.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Midi/ControllersFolder.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/HardwareOutput/RpnOutput.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Midi/MidiDeviceNames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;
using JuceQuenmarLib::MidiAssignmentConfig;
namespace MidiHelperIds = JuceQuenmarLib::MidiHelperIds;

namespace
{
constexpr const char* kMidi = "midi";

using ReservedParams::kMidiAssign;
using ReservedParams::kMidiControllerName;
using ReservedParams::kMidiTakeOverMode;
using ReservedParams::kMpeEnabled;
using ReservedParams::kMpeGlobalChannel;
using ReservedParams::kMpeNoteChannels;
using ReservedParams::kMpeSlideController;

/// The index a list parameter's value stands for: clamp(int(count x value), 0, count - 1); 0 without texts.
size_t ValueIndex(const BaseParameter& parameter, float value)
{
    return static_cast<size_t>(
        MappingTools::NormalizedToIndex(value, static_cast<int>(parameter.GetNbValueStrings())));
}

/// The reserved MPE parameters (general table) and the setting each holds.
constexpr std::pair<size_t, JuceQuenmarLib::MpeSetting> kMpeParams[] = {
    {kMpeEnabled, JuceQuenmarLib::MpeSetting::Enabled},
    {kMpeGlobalChannel, JuceQuenmarLib::MpeSetting::GlobalChannel},
    {kMpeNoteChannels, JuceQuenmarLib::MpeSetting::NoteChannels},
    {kMpeSlideController, JuceQuenmarLib::MpeSetting::SlideController},
};
} // namespace

ControllerMidiSettings::ControllerMidiSettings(const Ports& ports)
    : mPorts(ports), mModel(ports.mModel), mFrontEnd(ports.mFrontEnd), mParams(ports.mParams)
{
}

// ---- Initialize: the configuration files and the controller ---------------------------------------

std::string ControllerMidiSettings::SharedControllerFile() const
{
    try
    {
        return (std::filesystem::path(Resources::GetInstance().GetSharedFolder()) /
                GetControllersFolderPath() /
                (mPorts.mDescriptions.GetInstrumentName(mPorts.mDescriptions.GetMainInstrumentId(), true) +
                 ".xml"))
            .string();
    }
    catch (const std::exception& e)
    {
        // No shared folder on this machine: there is no shared controller file either.
        Log().Log(kMidi, LogLevel::Info, "No shared controller file: ", e.what());
    }
    return {};
}

std::vector<std::string> ControllerMidiSettings::ReadMidiControllerNames() const
{
    if (mPorts.mDescriptions.GetControllersPrefMidiXML().empty())
        return {};
    return OutputMidiManager::ParseControllerNames(mPorts.mDescriptions.GetControllersPrefMidiXML(),
                                                   SharedControllerFile());
}

void ControllerMidiSettings::LoadOutputControllers()
{
    OutputMidiManager* const manager = mPorts.mServices.GetMidiOutputManager();
    if (manager == nullptr)
        return;
    OutputMidiManager& output = *manager;
    OutputMidiManager::FrontEnd frontEnd;
    frontEnd.mControllerSetting = [this]
    {
        std::string setting;
        mPorts.mDescriptions.GetSlotSetting("MidiController", setting, 0);
        return setting;
    };
    frontEnd.mOutputDevices = &MidiOutputDeviceNames;
    frontEnd.mControllerSelected = [this](const ControllerDefinition& definition)
    {
        mPorts.mDescriptions.SetFirstSlotSetting("MidiController", definition.mName);
        mPorts.mServices.SetCurrentControllerName(definition.mName);
    };
    frontEnd.mControllerLeaving = [this] { mPorts.mServices.SendDisplayReleaseText(); };
    // The connected keyboard's port state is the lock state the browser and "MIDI Controller Lock"
    // show. An instance whose database could not open has no browser: that is logged, not thrown
    // into the host's initialize or a controller change.
    frontEnd.mConnectedControllerType = [this](int32_t type)
    {
        try
        {
            mPorts.mServices.SetControllerLockState(type);
        }
        catch (const std::exception& e)
        {
            Log().Log(kMidi, LogLevel::Error, e.what());
        }
    };
    // The controls the keyboard's definition answers (its screen shows their values) take over by knob.
    frontEnd.mSetTakeover = [this](int32_t controller, int32_t channel, JuceQuenmarLib::TakeoverMode mode)
    { mModel.SetTakeoverMode(mode, controller, channel, false); };
    frontEnd.mAutomatedParamId = [this] { return mParams.GetAutomatedParamId(); };
    frontEnd.mParamValue = [this](int32_t id)
    {
        ParamValue value;
        mParams.GetParamValue(static_cast<ParamId>(id), value);
        return value;
    };
    frontEnd.mParamDescriptor = [this](int32_t id) -> const ParamDescriptor*
    { return &mParams.GetDescriptor(static_cast<ParamId>(id)); };
    frontEnd.mListenToParam = [this, &output](int32_t id)
    { mParams.AddParamListener(static_cast<ParamId>(id), &output, false); };
    output.SetFrontEnd(std::move(frontEnd));
    output.SetSharedControllerFile(SharedControllerFile());

    const uint32_t instrument = mPorts.mDescriptions.GetFirstSlotInstrumentId();
    OutputMidiManager::ParamResolver resolver;
    resolver.mFindParam = [instrument](const std::string& name) -> int32_t
    {
        const auto index = GetParamIdFromName(instrument, name);
        return index ? static_cast<int32_t>(MakeParamId(0, *index)) : -1;
    };
    resolver.mValueCount = [this](int32_t id) -> size_t
    { return mParams.GetDescriptor(static_cast<ParamId>(id)).GetItemList().mItems.size(); };
    output.LoadMIDIControllers(mPorts.mDescriptions.GetControllersPrefMidiXML(), resolver);

    // The controller configuration's RPN/NRPN assignments that ask to be sent back to the
    // keyboard become actions of its definition, before the listened parameters are collected.
    const JuceQuenmarLib::MidiAssignmentConfig& controllerConfig = mModel.GetCurrentMIDIConfig(true);
    if (ControllerDefinition* definition = output.FindControllerToExtend(controllerConfig.GetName()))
    {
        HardwareOutput::AddRpnOutputActions(*definition, controllerConfig.GetRPNTable(), false);
        HardwareOutput::AddRpnOutputActions(*definition, controllerConfig.GetNRPNTable(), true);
    }

    // The parameters the controllers' displays follow.
    std::set<int32_t>& listened = output.GetListenedParamIds();
    for (const ControllerDefinition& definition : output.GetControllers())
        for (const auto& [id, action] : definition.mParamActions)
            listened.insert(id);
    for (const int32_t id : listened)
        mParams.AddParamListener(static_cast<ParamId>(id), &output, false);
    // The controller-number actions send what the current configuration assigns.
    output.UpdateCCActionsFromAssignments(mModel.GetCurrentMIDIConfig(false), -1);
}

bool ControllerMidiSettings::SyncMidiSettingsFromParams()
{
    bool changed = false;
    for (const auto& [index, setting] : kMpeParams)
        if (const auto id = mParams.GetReservedParamId(index, 0))
            changed =
                JuceQuenmarLib::UpdateMpeSetting(mFrontEnd.mMpe, setting, mParams.GetParamFloatValue(*id)) ||
                changed;
    return changed;
}

void ControllerMidiSettings::InitializeMidiAssignment()
{
    const std::string working = mPorts.mDescriptions.WorkingFolder();
    JuceQuenmarLib::MidiConfigFiles files =
        JuceQuenmarLib::MidiConfigFiles::InFolders(GetFolderFromPath(mPorts.mDescriptions.GetParamXML()),
                                                   working.empty() ? std::string() : working + "/tmp");
    files.mSharedControllerFile = SharedControllerFile();
    mModel.SetConfigFiles(files);

    mFrontEnd.mFirstHelper = -1;
    if (const InstrumentParamDesc* description = mPorts.mDescriptions.GetMainInstrumentParamDesc())
    {
        const uint32_t first = description->GetFirstMIDICCHelperVstIndex();
        if (first != ~0u && first + MidiHelperIds::kCount <= description->GetVstParamDescriptors().size())
            mFrontEnd.mFirstHelper = static_cast<int32_t>(first);
    }
    // The MPE settings the preferences gave before this instance listened to them.
    SyncMidiSettingsFromParams();

    mModel.LoadAllMIDIConfigs(true);
    mFrontEnd.mConfigReady = true;
    mModel.SetCurrentFirst(true);

    if (mPorts.mDescriptions.GetControllersPrefMidiXML().empty())
        return;
    const uint32_t instrument = mPorts.mDescriptions.GetFirstSlotInstrumentId();
    const JuceQuenmarLib::MidiConfigManager::ParamNameResolver resolver =
        [instrument](const std::string& name) -> int32_t
    {
        const auto index = GetParamIdFromName(instrument, name);
        return index ? static_cast<int32_t>(MakeParamId(0, *index)) : -1;
    };
    mModel.LoadFallbackMIDIConfigs(mPorts.mDescriptions.GetControllersPrefMidiXML(), resolver, false);
    if (IsExistingFile(files.mUserControllersFile))
        mModel.LoadFallbackMIDIConfigs(files.mUserControllersFile, resolver, true);

    LoadOutputControllers();

    // The controller: a connected one, else the generic controller of the
    // slot's settings, else the plain generic one.
    std::string setting;
    mPorts.mDescriptions.GetSlotSetting("MidiController", setting, 0);
    OutputMidiManager* const output = mPorts.mServices.GetMidiOutputManager();
    const std::vector<std::string> connected =
        output != nullptr ? output->FindControllersWithConnectedOutput() : std::vector<std::string>();
    std::string name = JuceQuenmarLib::MidiControllerNames::kGenericMidiController;
    if (connected.empty())
    {
        // Without a connected keyboard a user may choose only a generic controller.
        if (JuceQuenmarLib::MidiControllerNames::IsGenericController(setting))
            name = setting;
    }
    else if (connected.size() > 1 && !setting.empty())
    {
        name = output->GetCurrentControllerName();
    }
    else
    {
        name = connected.front();
    }
    mFrontEnd.mSelectedController = name;

    if (const auto id = mParams.GetReservedInternalParamId(ReservedParams::kMidiController, 0))
    {
        if (const BaseParameter* parameter = mParams.FindParamInterface(*id))
        {
            const auto& texts = parameter->GetValueStrings();
            const auto found = std::find(texts.begin(), texts.end(), name);
            if (found != texts.end())
            {
                const size_t index = static_cast<size_t>(found - texts.begin());
                const float value =
                    MappingTools::IndexToNormalized(static_cast<int>(index), static_cast<int>(texts.size()));
                mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), *id, ParamValue(value));
            }
        }
    }
    // The controller's configurations are selected even when the controller
    // list of "MIDI Controller" does not name it (a description read before
    // the controller names were known): the assignments must work.
    mModel.SetCurrentFallbackMidiConfigName(name);
    mModel.SelectConfigForController(name);
}

int32_t ControllerMidiSettings::GetAssignedParamForController(const std::string& controllerName,
                                                              int controller) const
{
    // The knobs of a keyboard send on its first channel.
    if (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel)
        return -1;
    return mModel.GetConfigForController(controllerName).GetParamId(controller, 0);
}

// ---- Reactions to the MIDI settings --------------------------------------------------------------

bool ControllerMidiSettings::OnMidiReservedParamChanged(ParamId id, const ParamValue& value, int origin)
{
    mPorts.mLearn.OnLearnParamChanged(id, value);
    if (const auto controller = mParams.GetReservedInternalParamId(ReservedParams::kMidiController, 0);
        controller && id == *controller)
    {
        OnMidiControllerChanged(id, value, origin);
        return true;
    }
    // While a control is being learned, moving the keyboard's controls only teaches.
    const auto assign = mParams.GetReservedInternalParamId(kMidiAssign, 0);
    if (mModel.GetLearnState().IsActive() && !(assign && id == *assign))
        return false;
    if (!value.IsFloat())
        return true;
    const BaseParameter* parameter = mParams.FindParamInterface(id);
    if (parameter == nullptr)
        return true;

    // The user's pick-up mode: None, Hook or Scale; other indexes change nothing.
    if (const auto takeover = mParams.GetReservedInternalParamId(kMidiTakeOverMode, 0);
        takeover && id == *takeover)
    {
        const size_t index = ValueIndex(*parameter, value.GetFloat());
        if (index <= 2)
            mModel.SetGlobalTakeoverMode(static_cast<JuceQuenmarLib::TakeoverMode>(index));
        return true;
    }

    // The MPE settings change what the host's MIDI mapping is told.
    for (const auto& [index, setting] : kMpeParams)
    {
        const auto mpe = mParams.GetReservedParamId(index, 0);
        if (!mpe || id != *mpe)
            continue;
        if (JuceQuenmarLib::UpdateMpeSetting(mFrontEnd.mMpe, setting, value.GetFloat()))
            mPorts.mHost.RestartMidiMapping();
        return true;
    }

    // The MIDI channel filter changes the mapping the host must ask for again.
    const auto channel = mParams.GetReservedInternalParamId(ReservedParams::kMidiChannel, 0);
    if (!channel || id != *channel || parameter->GetNbValueStrings() == 0)
        return true;
    const int index = static_cast<int>(ValueIndex(*parameter, value.GetFloat()));
    if (index == mPorts.mMidiChannelIndex)
        return true;
    mPorts.mMidiChannelIndex = index;
    mPorts.mHost.RestartMidiMapping();
    return true;
}

void ControllerMidiSettings::OnMidiControllerChanged(ParamId id, const ParamValue& value, int origin)
{
    const BaseParameter* parameter = mParams.FindParamInterface(id);
    if (parameter == nullptr || !value.IsFloat() || parameter->GetNbValueStrings() == 0)
        return;
    const std::string name = parameter->GetValueStrings()[ValueIndex(*parameter, value.GetFloat())];

    // The controller's own configurations: its controller configuration, and
    // for a choice the host made, its default configuration unless the user
    // is working on a configuration of their own.
    if (mFrontEnd.mConfigReady && name != mModel.GetCurrentFallbackMidiConfigName())
        mModel.SetCurrentFallbackMidiConfigName(name);
    OpenControllerPort(name);

    if (const auto nameId = mParams.GetReservedInternalParamId(kMidiControllerName, 0))
    {
        const size_t capacity = mParams.GetDescriptor(*nameId).mDefaultValue.GetLength();
        const size_t length = std::min(name.size(), capacity);
        mParams.SetParamValue(origin, *nameId, ParamValue(name.data(), length));
    }

    if (origin == OriginCode(ChangeOrigin::kHost) && mFrontEnd.mConfigReady)
    {
        const JuceQuenmarLib::MidiAssignmentConfig& current = mModel.GetCurrentMIDIConfig(false);
        if (current.IsFactory() && !current.IsModified())
            mModel.SelectConfigForController(name);
    }

    // A controller chosen in the instance (not by the host) opens its ports in the standalone application.
    if (origin != OriginCode(ChangeOrigin::kHost))
        mPorts.mStandalone.OpenControllerPortsInStandalone();
    ApplyBrowsingFlags(name);
}

void ControllerMidiSettings::ApplyBrowsingFlags(const std::string& name)
{
    JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager();
    if (presets == nullptr)
        return;
    // A preset manager whose database could not open has no browser; the choice of controller
    // stands all the same, so the missing browser is logged rather than raised.
    JuceQuenmarLib::PresetBrowserController* browser = presets->GetPresetBrowserController();
    if (browser == nullptr)
    {
        Log().Log(kMidi, LogLevel::Error, JuceQuenmarLib::IPresetManager::kNoBrowserControllerText);
        return;
    }
    const OutputMidiManager* output = mPorts.mServices.GetMidiOutputManager();
    if (output == nullptr)
        return;
    // The keyboard's definition says how its encoder walks the browser's categories.
    const uint32_t flags = output->FindController(name).mFlags;
    const auto has = [flags](uint32_t bit) { return (flags & bit) != 0; };
    JuceQuenmarLib::HardwareBrowseOptions& options = browser->GetHardwareBrowseOptions();
    options.BrowsePresetList = has(ControllerFlags::kCanSelectFilteringMode);
    options.StopAtTypes = has(ControllerFlags::kLockInCategory);
    options.SubtypeBackEntry = has(ControllerFlags::kAddBackButtonInCategory);
    options.LoadFirstOnPush = has(ControllerFlags::kSelectFirstPresetOnCategoryChange);
    options.StayInSubtypes = has(ControllerFlags::kIncludeAllTypeSubtypeOnlyOnController);
    options.ShowLinkButton = has(ControllerFlags::kSingleInstanceLink);
    // The subtypes offer "All" to a keyboard that asks for it; only its own screen shows it when
    // the entry is for the controller alone.
    browser->GetSubtypesFilter().SetAllEntry(has(ControllerFlags::kIncludeAllTypeSubtype),
                                             has(ControllerFlags::kIncludeAllTypeSubtypeOnlyOnController));
    // A keyboard that chooses its filtering mode shows it: filters while shift is held, else presets.
    if ((flags & ControllerFlags::kCanSelectFilteringMode) != 0)
        presets->SetHardwareFilterMode(mPorts.mBrowsingKeys.IsShiftHeld() ? 0.0f : 1.0f);
    browser->SetMidiControllerName(name);
}

void ControllerMidiSettings::OpenControllerPort(const std::string& name)
{
    OutputMidiManager* const output = mPorts.mServices.GetMidiOutputManager();
    if (output == nullptr)
        return;
    if (!output->SelectControllerByName(name))
    {
        Log().Log(kMidi, LogLevel::Error, "The MIDI port of the controller ", name, " could not be opened");
        // A keyboard that links to one instance at a time is worth another try; the hosts that
        // scan their plug-ins without a user get no dialog.
        const int host = mPorts.mHost.GetHostKind();
        if ((output->FindController(name).mFlags & ControllerFlags::kSingleInstanceLink) != 0 &&
            host != HostKinds::kHostProTools && host != HostKinds::kHostDigitalPerformer)
            mPorts.mHost.OfferPortRetry(name);
    }
    // The new controller's screens, when its description exists, then what they show.
    if (OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager())
        if (hardware->BuildSysexBrowser(output->GetCurrentControllerName(), false))
            hardware->RefreshHardware(true);
}

void ControllerMidiSettings::ReportUsageEvent(const std::string& category, const std::string& event,
                                              int revision)
{
    if (JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager())
        presets->AddUsageEvent(category, event, revision);
}

} // namespace Quenmar::WrapperLib
