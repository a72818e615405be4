// Longer than 600 lines: reading, writing and applying the state share the state records and their lock.
// The plug-in state: getState and setState of the component and the edit
// controller (one code path for both), reading a state stream, and applying
// a state record to the instrument on the message thread.
#include "wrapperlib/src/VST3/ControllerState.h"
#include "wrapperlib/src/VST3/SlotPolyLimiters.h"
#include "wrapperlib/src/VST3/SlotSamplesManager.h"

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/VST3/Slot.h"

#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "encoding/Encoding.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "math/mapping/IPotardMapping.h"
#include "Preset/ParamWrapper/DescriptorPresetParamWrapper.h"
#include "Preset/PresetArchive.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/IPlaylistController.h"
#include "KnownFolders.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/VST3/PresetStateStream.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "wrapperlib/src/VST3/StateKeys.h"
#include "wrapperlib/src/VST3/Vst2BankReader.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;
using JuceQuenmarLib::PresetData;
namespace Stream = PresetStateStream;

namespace
{
void LogConditionFailed(int line, const char* detail)
{
    CLog::GetInstance().ConditionFailed("false", line, __FILE__, "state");
    if (detail != nullptr && *detail != '\0')
        CLog::GetInstance().Log("state", LogLevel::Error, detail);
}

/// LogConditionFailed for the exception in flight, with its text when it has one.
void LogCurrentException(int line)
{
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        LogConditionFailed(line, e.what());
    }
    catch (...)
    {
        LogConditionFailed(line, nullptr);
    }
}

/// Reads the archive of a VST2 bank's chunk. The chunk of this plug-in's
/// VST2 build starts with two 8-byte lengths before the archives, so the
/// archive is looked for as in a stream.
void ReadChunkArchive(const std::string& chunk, PresetData& target)
{
    std::string_view bytes(chunk);
    const auto start = Stream::FindArchiveStart(bytes);
    if (start != std::string_view::npos)
        bytes.remove_prefix(start);
    JuceQuenmarLib::ReadPresetArchiveText(target, bytes);
}
} // namespace

ControllerState::ControllerState(const StatePorts& ports) : mPorts(ports) {}

// ---- Saved controller names -----------------------------------------------------------------

std::string StateKeys::NormaliseControllerName(const std::string& name)
{
    if (name == "Tessark 25" || name == "Tessark 49" || name == "Tessark 61" || name == "Tessark 88")
        return "Tessark";
    if (name == "Tessark 3" || name == "Tessark mk3")
        return "Tessark mk3";
    if (name == "Tessark mkII 88")
        return "Tessark mkII";
    if (name == "Pocketra mkII" || name == "pocketra MKII")
        return "Pocketra mkII";
    if (name == "pocketra" || name == "Pocketra")
        return "Pocketra";
    if (name == "pocketra 3")
        return "Pocketra 3";
    return name;
}

// ---- getState ---------------------------------------------------------------------------------

tresult ControllerState::getState(IBStream* state)
{
    AssertNotAudioThread();
    ScopedMessageThreadAccess access;
    std::lock_guard<std::recursive_mutex> lock(mStateMutex);
    Log().Log("state", LogLevel::Debug, QUENMAR_HERE, this);
    if (state == nullptr)
        return kInvalidArgument;
    PresetData record;
    try
    {
        // The parameters and the identity are the state: without them nothing is written.
        JuceQuenmarLib::PresetManager* manager = mPorts.mServices.GetMidiPresetManager();
        if (manager == nullptr)
            throw std::runtime_error("getState before initialize");
        manager->RequirePresetParamWrapper();
        if (auto* wrapper =
                dynamic_cast<JuceQuenmarLib::DescriptorPresetParamWrapper*>(manager->GetPresetParamWrapper()))
            wrapper->SetFlagMask(1);

        manager->GetPresetParamWrapper()->GetPresetData(record, 0);
        const PresetData& current = manager->GetCurrentPreset();
        record.mId = current.mId;
        if (record.mId.mName.empty() || record.mId.mPack.empty())
        {
            record.mId.mName = JuceQuenmarLib::PresetManager::kUnnamedStateName;
            record.mId.mPack = JuceQuenmarLib::PresetManager::kUnnamedStateName;
        }
        record.mChildren = current.mChildren;
        record.mChildGroups = current.mChildGroups;
    }
    catch (...)
    {
        LogCurrentException(__LINE__);
        return kResultFalse;
    }

    // The reserved keys are extras: one that cannot be had is left out, and the state is still saved.
    AddReservedStateKeys(record);
    Log().Log("state", LogLevel::Info, "[getState] Bank:", record.mId.mPack, " Preset:", record.mId.mName);
    try
    {
        if (!Stream::WritePresetDataToStream(*state, record))
            return kResultFalse;
    }
    catch (const std::exception& e)
    {
        LogConditionFailed(__LINE__, e.what());
        return kResultFalse;
    }
    try
    {
        DumpPresetDataToFile(record, "debug_getStateController.bin");
    }
    catch (const std::exception& e)
    {
        Log().Log("state", LogLevel::Warning, "The state's debug dump could not be written: ", e.what());
    }
    return kResultOk;
}

namespace
{
/// Runs one optional part of a state's reserved keys; a failure is logged and leaves that part out.
template <class Part> void AddOptionalPart(const char* what, Part&& part)
{
    try
    {
        part();
    }
    catch (const std::exception& e)
    {
        CLog::GetInstance().Log("state", LogLevel::Error, "The state is saved without its ", what, ": ",
                                e.what());
    }
    catch (...)
    {
        CLog::GetInstance().Log("state", LogLevel::Error, "The state is saved without its ", what);
    }
}
} // namespace

void ControllerState::AddReservedStateKeys(PresetData& record)
{
    JuceQuenmarLib::PresetManager& manager = *mPorts.mServices.GetMidiPresetManager();
    auto& data = record.mData;
    AddOptionalPart("modified mark",
                    [&] { data[StateKeys::kModified] = manager.IsCurrentPresetEdited() ? "1" : "0"; });

    AddOptionalPart("browser view",
                    [&]
                    {
                        JuceQuenmarLib::PresetBrowserController& browser =
                            manager.RequirePresetBrowserController();
                        if (browser.GetBrowserMode() == JuceQuenmarLib::PresetBrowserController::kModeLiked &&
                            manager.GetCurrentPreset().mId.mIsFavorite)
                            data[StateKeys::kLiked] = "1";
                        if (const auto* playlists = browser.GetPlaylistController())
                        {
                            const std::string entry = playlists->GetCurrentEntryId();
                            if (!entry.empty())
                            {
                                // Both or neither: an entry without its playlist selects nothing.
                                std::string playlist = playlists->GetCurrentPlaylistName();
                                data[StateKeys::kPlaylistEntry] = entry;
                                data[StateKeys::kPlaylist] = std::move(playlist);
                            }
                        }
                        if (browser.IsStageViewShown())
                            data[StateKeys::kStageView] = "1";
                    });

    AddOptionalPart("MIDI configuration",
                    [&]
                    {
                        std::string midiConfig;
                        bool modified = false;
                        if (mPorts.mHost.GetMidiConfigStateText(midiConfig, modified))
                        {
                            if (!mPorts.mHost.IsStandaloneHost() || modified)
                                data[StateKeys::kMidiConfig] = std::move(midiConfig);
                            else
                                data.erase(StateKeys::kMidiConfig);
                        }
                    });
}

// ---- setState -------------------------------------------------------------------------------------

tresult ControllerState::setState(IBStream* state)
{
    AssertNotAudioThread();
    // Both the component's and the controller's setState arrive here, maybe on
    // two host threads: one at a time, and never beside the message thread.
    ScopedMessageThreadAccess access;
    std::lock_guard<std::recursive_mutex> lock(mStateMutex);
    Log().Log("state", LogLevel::Debug, QUENMAR_HERE, this);
    if (state == nullptr)
    {
        Log().Log("state", LogLevel::Notice, "Empty state");
        return kResultOk;
    }
    try
    {
        const int32_t number = ++mStateReadCounter;
        DumpStreamToFile(state, "debug_setStateControllerIBStream" + std::to_string(number) + ".bin");
        PresetData& record = mStateRecord;
        const tresult result = readState(state, record);
        Log().Log("state", LogLevel::Info, "[setState] Bank:", record.mId.mPack,
                  " Preset:", record.mId.mName);
        if (result != kResultOk)
        {
            Log().Log("state", LogLevel::Warning, "setState error", result);
            return result == kInvalidArgument ? kResultOk : result;
        }
        mPorts.mStateReceived = true;
        DumpPresetDataToFile(record, "debug_setStateController" + std::to_string(number) + ".bin");

        PresetData& component = mComponentStateRecord;
        if (component.mId.mIsReadFromState)
        {
            for (const auto& [name, value] : component.mParams)
                record.mParams[name] = value;
            component = PresetData();
        }

        if (!mPorts.mMessages.PostApplyRestoredState())
            ApplyRestoredState();
        return kResultOk;
    }
    catch (...)
    {
        LogCurrentException(__LINE__);
    }
    return kResultFalse;
}

tresult ControllerState::setComponentState(IBStream* state)
{
    AssertNotAudioThread();
    if (!mPorts.mHost.IsAuWrapperHost() || !mPorts.mHostApplication.IsFlStudioApplication())
        return kResultOk;
    ScopedMessageThreadAccess access;
    std::lock_guard<std::recursive_mutex> lock(mStateMutex);
    return readState(state, mComponentStateRecord);
}

tresult ControllerState::readState(IBStream* state, PresetData& target)
{
    Log().Log("state", LogLevel::Debug, QUENMAR_HERE, this);
    if (state == nullptr)
    {
        Log().Log("state", LogLevel::Notice, "Empty component state");
        return kInvalidArgument;
    }
    try
    {
        int64 start = 0;
        state->tell(&start);
        char first = 0;
        int32 read = 0;
        state->read(&first, 1, &read);
        if (read <= 0)
        {
            Log().Log("state", LogLevel::Notice, "Size null");
            return kInvalidArgument;
        }
        state->seek(start, IBStream::kIBSeekSet, nullptr);

        // The record is only replaced once the whole archive was read.
        PresetData parsed;
        Vst2BankReader::Bank bank;
        const std::string bytes = Stream::ReadRest(*state);
        if (Vst2BankReader::Read(bytes, bank))
        {
            if (bank.mChunk.empty())
            {
                Log().Log("state", LogLevel::Error, "VST2 bank without chunk");
                return kResultFalse;
            }
            ReadChunkArchive(bank.mChunk, parsed);
        }
        else
        {
            state->seek(start, IBStream::kIBSeekSet, nullptr);
            try
            {
                Stream::ReadPresetDataFromStream(*state, parsed);
            }
            catch (const std::exception& e)
            {
                state->seek(start, IBStream::kIBSeekSet, nullptr);
                if (Stream::StreamStartsWithArchiveSignature(*state))
                {
                    // A damaged archive is a failure: nothing of it is applied.
                    Log().Log("state", LogLevel::Error, "State archive could not be read: ", e.what());
                    return kResultFalse;
                }
                Stream::SeekToArchiveSignature(*state);
                parsed = PresetData();
                Stream::ReadPresetDataFromStream(*state, parsed);
            }
        }
        target = std::move(parsed);
        target.mId.mIsReadFromState = true;
        target.mId.mStateInstrumentVersion = target.mId.mInstrumentVersion;
        target.mId.mConvertedToMulti = false;
        target.mId.mPartsFlag = false;
        target.ApplyLegacyConversions();
        return kResultOk;
    }
    catch (...)
    {
        LogCurrentException(__LINE__);
    }
    return kResultFalse;
}

// ---- Applying a state ----------------------------------------------------------------------------

bool ControllerState::ApplyRestoredState()
{
    std::lock_guard<std::recursive_mutex> lock(mStateMutex);
    PresetData& record = mStateRecord;
    // The mappings are read once, after the whole state (MIDI controller included) is in.
    IStateMappings& mappings = mPorts.mMappings;
    struct Restoring
    {
        IStateMappings& mappings;
        explicit Restoring(IStateMappings& m) : mappings(m) { mappings.SetRestoringState(true); }
        ~Restoring() { mappings.SetRestoringState(false); }
    } restoring(mappings);
    const bool result = setStateFromPresetData(record, true);

    if (!mPorts.mHost.IsStandaloneHost())
    {
        if (const auto id = mPorts.mParams.GetReservedInternalParamId(ReservedParams::kMidiControllerName, 0))
        {
            const auto [bytes, length] = mPorts.mParams.GetParamData(*id);
            if (bytes != nullptr && length > 0)
            {
                std::string name(reinterpret_cast<const char*>(bytes), length);
                name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
                // The name is shown and compared as a text: bytes that are no UTF-8 are replaced.
                if (RepairUtf8InPlace(name))
                    Log().Log("state", LogLevel::Warning,
                              "The MIDI controller name of the state is no UTF-8 text");
                if (!name.empty())
                {
                    Log().Log("state", LogLevel::Notice, "Midi controller saved in state ", name);
                    mPorts.mHost.SelectControllerByName(StateKeys::NormaliseControllerName(name));
                }
            }
        }
    }
    const auto config = record.mData.find(StateKeys::kMidiConfig);
    if (config != record.mData.end())
        mPorts.mHost.ImportMidiConfigStateText(config->second);
    else if (!mPorts.mHost.IsStandaloneHost())
        mPorts.mHost.ReselectCurrentMidiConfig();
    mappings.SetRestoringState(false);
    mappings.LoadSlotMappings(0);
    return result;
}

namespace
{
/// Applies and consumes the state's keys of the browser's views (liked list,
/// playlist entry, stage view).
void RestoreBrowserViews(JuceQuenmarLib::PresetBrowserController* browser,
                         std::map<std::string, std::string>& data)
{
    bool restoredView = false;
    if (data.erase(StateKeys::kLiked) != 0)
    {
        browser->SetBrowserMode(JuceQuenmarLib::PresetBrowserController::kModeLiked, true);
        restoredView = true;
    }
    if (const auto playlist = data.find(StateKeys::kPlaylist); playlist != data.end())
    {
        restoredView = true;
        JuceQuenmarLib::IPlaylistController* playlists = browser->GetPlaylistController();
        if (!browser->GetModel().GetDatabase().IsReady())
        {
            // The playlists are known once the browser's worker has opened the database.
            const auto entry = data.find(StateKeys::kPlaylistEntry);
            browser->RestorePlaylistWhenReady(playlist->second,
                                              entry != data.end() ? std::optional<std::string>(entry->second)
                                                                  : std::nullopt);
        }
        else if (playlists != nullptr && playlists->HasPlaylistNamed(playlist->second))
        {
            playlists->SetCurrentPlaylist(playlist->second);
            if (const auto entry = data.find(StateKeys::kPlaylistEntry); entry != data.end())
            {
                if (!playlists->SelectEntryById(entry->second))
                    playlists->SelectSongPreset(0, 0, true);
            }
        }
        data.erase(StateKeys::kPlaylistEntry);
        data.erase(StateKeys::kPlaylist);
    }
    if (const auto stage = data.find(StateKeys::kStageView); stage != data.end())
    {
        browser->ShowStageView(stage->second == "1");
        data.erase(stage);
        restoredView = true;
    }
    browser->SetRestoredView(restoredView);
}
} // namespace

bool ControllerState::setStateFromPresetData(PresetData& record, bool takeModifiedMark)
{
    Log().Log("state", LogLevel::Info, "In : ", QUENMAR_HERE, this);
    JuceQuenmarLib::PresetManager* manager = mPorts.mServices.GetMidiPresetManager();
    if (manager == nullptr || manager->GetLoader().IncludesForbiddenInstrument(record))
        return false;

    struct SettingState
    {
        const ControllerState* state;
        std::atomic<bool>& flag;
        SettingState(const ControllerState* owner, std::atomic<bool>& setting) : state(owner), flag(setting)
        {
            flag.store(true, std::memory_order_seq_cst);
        }
        ~SettingState()
        {
            // Release: what the restore wrote is visible to the audio thread's next acquiring load.
            flag.store(false, std::memory_order_release);
            Log().Log("state", LogLevel::Info, "Out : ", QUENMAR_HERE, state);
        }
    } settingState(this, mPorts.mSettingState);

    auto& data = record.mData;
    // Without the browser (its database could not be opened) the sound is
    // still restored: only the browser's views the state names are dropped.
    if (JuceQuenmarLib::PresetBrowserController* browser = manager->GetPresetBrowserController())
        RestoreBrowserViews(browser, data);
    else
    {
        Log().Log("state", LogLevel::Error, JuceQuenmarLib::IPresetManager::kNoBrowserControllerText);
        for (const char* key :
             {StateKeys::kLiked, StateKeys::kPlaylist, StateKeys::kPlaylistEntry, StateKeys::kStageView})
            data.erase(key);
    }

    bool markModified = false;
    if (const auto modified = data.find(StateKeys::kModified);
        takeModifiedMark && modified != data.end() && modified->second == "1" && mPorts.mHost.IsInitialized())
    {
        data.erase(modified);
        markModified = true;
    }

    manager->CancelPendingLoad();
    const bool result = manager->LoadPresetData(record, JuceQuenmarLib::PresetLoadRequest());

    if (OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager())
        hardware->OnPresetLoaded(record, false, false);
    if (markModified)
    {
        manager->SetPresetModified(0, -1);
        if (OutputHWManager* hardware = mPorts.mServices.GetMidiHardwareManager())
            hardware->EmitRefreshFilters();
    }
    return result;
}

void ControllerState::OnPresetValuesApplied()
{
    // Controllers take over the new values afresh.
    mPorts.mHost.ResetControllerTakeover();
    // Only what the load changed goes to the engines, as edits would: the
    // values they already hold stay untouched.
    std::vector<ParamId> changed;
    changed.swap(mLoadChangedIds);
    for (const ParamId id : changed)
    {
        const BaseParameter* parameter = mPorts.mParams.FindParamInterface(id);
        if (parameter != nullptr && mPorts.mParams.GetDescriptor(id).IsTransmitted())
            mPorts.mParams.SendParamToProcessor(id, parameter->GetValue());
    }
    for (Slot& slot : mPorts.mSlots)
        slot.mRenotifyPending = 1;
    // Every processor path follows the sample records the preset brought.
    for (Slot& slot : mPorts.mSlots)
        if (const auto* samples = dynamic_cast<SlotSamplesManager*>(slot.mActionSet.mSamplesManager.get()))
            if (samples->GetManager() != nullptr)
                samples->GetManager()->RefreshSamples();
    mPorts.mMessages.RenotifySlots(0, 4, nullptr);
    ApplySlotPolyLimiters(mPorts.mSlots, mPorts.mServices.GetMidiPresetManager());
    // The loaded preset's mapping parameters name the targets (held back while a state is restored).
    mPorts.mMappings.LoadSlotMappings(0);
    if (mPorts.mHost.IsInitialized())
        mPorts.mHost.RestartComponent(Vst::kParamValuesChanged);
}

// ---- Developer dumps ------------------------------------------------------------------------------

void ControllerState::DumpStreamToFile(IBStream* stream, const std::string& name)
{
    if (stream == nullptr || !Log().IsEnabled("state", LogLevel::Debug))
        return;
    int64 start = 0;
    int64 end = 0;
    stream->tell(&start);
    stream->seek(0, IBStream::kIBSeekEnd, &end);
    stream->seek(start, IBStream::kIBSeekSet, nullptr);
    if (end == 0)
    {
        Log().Log("state", LogLevel::Error, "Error when writing file to stream");
        return;
    }
    const std::string folder = mPorts.mDescriptions.WorkingFolder() + "/tmp";
    std::string bytes;
    try
    {
        bytes = Stream::ReadRest(*stream);
    }
    catch (const std::exception&)
    {
        stream->seek(start, IBStream::kIBSeekSet, nullptr);
        return;
    }
    stream->seek(start, IBStream::kIBSeekSet, nullptr);
    std::ofstream file(folder + "/" + name, std::ios::binary);
    if (file)
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ControllerState::DumpPresetDataToFile(PresetData& record, const std::string& name)
{
    if (!Log().IsEnabled("state", LogLevel::Debug))
        return;
    const std::string folder = mPorts.mDescriptions.WorkingFolder() + "/tmp";
    std::ofstream file(folder + "/" + name, std::ios::binary);
    if (file)
        file << JuceQuenmarLib::WritePresetArchiveText(record);
}

// The MIDI configuration in the state: ControllerMidiMapping.

void ControllerState::SelectControllerByName(const std::string& name)
{
    const auto id = mPorts.mParams.GetReservedInternalParamId(ReservedParams::kMidiController, 0);
    if (!id)
        return;
    // The entry whose text is the name, both compared without a two-digit model size between
    // blanks ("Keys 49 Mk2") and whatever the case. A name that no entry has leaves the selection
    // as it is; the value is set once, so a controller that stays selected triggers no reaction.
    const BaseParameter* parameter = mPorts.mParams.FindParamInterface(*id);
    if (parameter == nullptr)
        return;
    static const std::regex modelSize("( [1-9][1-9] )", std::regex::ECMAScript);
    const auto key = [](const std::string& text)
    { return stlutils::ToUpperAscii(std::regex_replace(text, modelSize, " ")); };
    const std::string wanted = key(name);
    const auto& texts = parameter->GetValueStrings();
    const auto chosen = std::find_if(texts.begin(), texts.end(),
                                     [&](const std::string& text) { return key(text) == wanted; });
    if (chosen == texts.end())
        return;
    mPorts.mServices.SetCurrentControllerName(*chosen);
    const float value = MappingTools::IndexToNormalized(static_cast<int>(chosen - texts.begin()),
                                                        static_cast<int>(texts.size()));
    mPorts.mParams.SetParamValueIfChanged(OriginCode(ChangeOrigin::kProgram), *id, ParamValue(value));
    if (JuceQuenmarLib::PresetManager* manager = mPorts.mServices.GetMidiPresetManager())
    {
        if (JuceQuenmarLib::PresetBrowserController* browser = manager->GetPresetBrowserController())
            browser->ShowControllerName(name);
        else
            Log().Log("state", LogLevel::Error, JuceQuenmarLib::IPresetManager::kNoBrowserControllerText);
    }
}

} // namespace Quenmar::WrapperLib
